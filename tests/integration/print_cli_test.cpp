// rv38-cli print run as a user runs it, the PDF read back with the poppler tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/document_files.h"
#include "core/model/channel_store.h"
#include "core/model/frequency_text.h"
#include "core/model/radio_settings.h"
#include "support/app_fixture.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

using test::ProcessResult;

ProcessResult run(const std::string& program, const std::vector<std::string>& args, const test::TempDir& dir,
                  const std::vector<test::EnvironmentSetting>& environment = {}) {
    return test::RunProgram(program, args, dir.path(), environment);
}

// The PDF's text, in reading order with the rows kept on their lines.
std::string pdfText(const std::filesystem::path& pdf, const test::TempDir& dir, int page = 0) {
    std::vector<std::string> args = {"-layout"};
    if (page > 0) args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    args.insert(args.end(), {pdf.string(), "-"});
    const ProcessResult text = run("pdftotext", args, dir);
    EXPECT_EQ(text.status, 0) << "pdftotext (poppler-utils) is needed: " << text.err;
    return text.out;
}

std::string pdfInfo(const std::filesystem::path& pdf, const test::TempDir& dir) {
    const ProcessResult info = run("pdfinfo", {pdf.string()}, dir);
    EXPECT_EQ(info.status, 0) << "pdfinfo (poppler-utils) is needed: " << info.err;
    return info.out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The start-up document, as rv38-cli new writes it, with HF group A channel 1 moved to
// 27.1235 MHz with a DCS tone and one weather channel in use: six groups of seven channels
// in each bank and more, five pages of A4.
struct PrintCli : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path known = dir / "known.dat";

    PrintCli() {
        EXPECT_EQ(run(RV38_CLI, {"new", known.string()}, dir).status, 0);
        test::AppFixture f;
        EXPECT_EQ(OpenDataFile(*f.app, known.string()), OpenResult::Loaded);
        ChannelData& ch = f.app->Live.Store(kHfBank, 1, 1);
        ch.RxFreq = FrequencyToStored("27.123500");
        ch.TxFreq = FrequencyToStored("27.123500");
        ch.ToneOn = 1;
        ch.RxTone = 39;  // the first DCS code
        ch.TxTone = 8;   // 88.5 Hz
        f.app->Live.Settings.Broadcast[4] = {.Used = 1, .Freq = 162.55, .Flag12 = 0, .Bandwidth = 1, .ScanAdd = 1};
        EXPECT_TRUE(SaveDataFile(*f.app));
    }
};

TEST_F(PrintCli, WritesTheChannelSheetOnA4UnlessToldLetter) {
    const auto a4 = dir / "a4.pdf";
    // Run as under cron or sudo, with no runtime folder: Qt's notice about it is no
    // message of the command's.
    const ProcessResult printed =
        run("env", {"-u", "XDG_RUNTIME_DIR", RV38_CLI, "print", known.string(), a4.string()}, dir);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(printed.out.empty());
    EXPECT_EQ(printed.err, "");

    const std::string info = pdfInfo(a4, dir);
    EXPECT_TRUE(has(info, "Page size:       595 x 842 pts (A4)")) << info;
    EXPECT_TRUE(has(info, "Pages:           5")) << info;

    const std::string text = pdfText(a4, dir);
    for (const char* expected : {"Channel Sheet", "File: known.dat", "Model: ZB7171K", "HF · Group A · 7 channels",
                                 "HAM · Group MEM · 7 channels", "28.1450", "Weather Channels", "162.55000",
                                 "Optional Features", "Start Char", "7171M", "Page 1 of 5", "Page 5 of 5"}) {
        EXPECT_TRUE(has(text, expected)) << expected;
    }
    // Channel 1 of HF group A on its row, as the channel window shows it.
    EXPECT_TRUE(has(text, "27.1235")) << text;
    const std::size_t row = text.find("27.1235");
    const std::string line = text.substr(row, text.find('\n', row) - row);
    // A public channel works in the public channel's mode, AM in the start-up document.
    for (const char* cell : {"AM", "D023N", "88.5", "Add", "Public, NbAnl"}) EXPECT_TRUE(has(line, cell)) << line;

    // Every table that runs over a page starts the next one with its title and heading row.
    int carried = 0;
    for (int page = 2; page <= 5; ++page) {
        const std::string pageText = pdfText(a4, dir, page);
        const std::size_t continued = pageText.find("(continued)");
        if (continued == std::string::npos) continue;
        ++carried;
        const std::size_t heading = pageText.find("Rx MHz", continued);
        EXPECT_NE(heading, std::string::npos) << pageText;
        EXPECT_EQ(pageText.substr(continued, heading - continued).find("28."), std::string::npos) << pageText;
    }
    EXPECT_GT(carried, 0);

    const auto letter = dir / "letter.pdf";
    ASSERT_EQ(run(RV38_CLI, {"print", "--page", "letter", known.string(), letter.string()}, dir).status, 0);
    const std::string letterInfo = pdfInfo(letter, dir);
    EXPECT_TRUE(has(letterInfo, "Page size:       612 x 792 pts (letter)")) << letterInfo;
    EXPECT_TRUE(has(pdfText(letter, dir), "27.1235"));
}

// The sheet is in the interface language of the user's settings, as the program would
// start, unless --language says otherwise.
TEST_F(PrintCli, TheSheetIsInTheInterfaceLanguageUnlessTold) {
    const auto config = dir / "config";
    std::filesystem::create_directories(config / "RV38" / "RV38");
    std::ofstream(config / "RV38" / "RV38" / "mysetup.ini")
        << "[language]\nIsFirstRun=0\nSingleLanguage=0\nCurrentLanguage=2\n";
    const std::vector<test::EnvironmentSetting> chineseUser = {{"XDG_CONFIG_HOME", config.string()}};
    struct Case {
        std::vector<std::string> options;
        const char* title;
    };
    const Case cases[] = {{{}, "信道表"}, {{"--language", "en"}, "Channel Sheet"}, {{"--language", "zh"}, "信道表"}};
    for (const Case& c : cases) {
        const auto pdf = dir / "sheet.pdf";
        std::vector<std::string> args = {"print"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {known.string(), pdf.string()});
        const ProcessResult printed = run(RV38_CLI, args, dir, chineseUser);
        ASSERT_EQ(printed.status, 0) << printed.err;
        const std::string text = pdfText(pdf, dir, 1);
        EXPECT_TRUE(has(text, c.title)) << c.title << "\n" << text;
    }
}

TEST_F(PrintCli, ALongFileNameGivesWayToThePageNumber) {
    const std::string name = "club-" + std::string(160, 'x') + "-end.dat";
    std::filesystem::copy_file(known, dir / name);
    std::filesystem::copy_file(dir / "known.fre", dir / (name.substr(0, name.size() - 4) + ".fre"));
    const auto pdf = dir / "long.pdf";
    ASSERT_EQ(run(RV38_CLI, {"print", (dir / name).string(), pdf.string()}, dir).status, 0);
    const std::string text = pdfText(pdf, dir, 1);
    const std::size_t page = text.find("Page 1 of 5");
    ASSERT_NE(page, std::string::npos) << text;
    const std::size_t start = text.rfind('\n', page) + 1;
    const std::string footer = text.substr(start, text.find('\n', page) - start);
    EXPECT_TRUE(has(footer, "Channel Sheet · club-xxx")) << footer;
    EXPECT_TRUE(has(footer, "\u2026")) << footer;  // elided in the middle
    EXPECT_TRUE(has(footer, "Page 1 of 5")) << footer;
}

TEST_F(PrintCli, RefusedInputAndUsageErrorsExitWithTwo) {
    const auto badSize = dir / "short.dat";
    std::filesystem::copy_file(known, badSize);
    std::filesystem::copy_file(dir / "known.fre", dir / "short.fre");
    std::filesystem::resize_file(badSize, 2000);
    const auto out = dir / "out.pdf";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", {"print", (dir / "none.dat").string(), out.string()}, "file error."},
        {"wrong size", {"print", badSize.string(), out.string()}, "This version does not exist."},
        {"no output", {"print", known.string()}, "usage: rv38-cli print"},
        {"unknown paper", {"print", "--page", "a3", known.string(), out.string()}, "usage: rv38-cli print"},
        {"unknown option", {"print", "--pages", "a4", known.string(), out.string()}, "usage: rv38-cli print"},
        {"unknown language",
         {"print", "--language", "fr", known.string(), out.string()},
         "--language takes en or zh, not 'fr'"},
    };
    for (const Case& c : cases) {
        const ProcessResult printed = run(RV38_CLI, c.args, dir);
        EXPECT_EQ(printed.status, 2) << c.name;
        EXPECT_TRUE(has(printed.err, c.message)) << c.name << ": " << printed.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

TEST_F(PrintCli, AnOutputThatCannotBeWrittenExitsWithOneAndSaysWhy) {
    const std::filesystem::path outputs[] = {dir / "no" / "such" / "folder" / "x.pdf", known / "x.pdf"};
    for (const auto& out : outputs) {
        const ProcessResult printed = run(RV38_CLI, {"print", known.string(), out.string()}, dir);
        EXPECT_EQ(printed.status, 1) << out;
        EXPECT_TRUE(has(printed.err, "file error.")) << printed.err;
        EXPECT_TRUE(has(printed.err, out.parent_path().string())) << printed.err;
    }
    // A failed print leaves the document alone.
    EXPECT_EQ(run(RV38_CLI, {"dump", known.string()}, dir).status, 0);
}

}  // namespace
}  // namespace rv38
