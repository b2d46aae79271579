// rv38-cli export-csv and import-csv run as a user runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using rv38::ReadFileBytes;
using rv38::test::ProcessResult;

struct CsvCli : ::testing::Test {
    rv38::test::TempDir dir;
    std::filesystem::path base = dir / "base.dat";

    CsvCli() { EXPECT_EQ(run({"new", base.string()}).status, 0); }
    ProcessResult run(const std::vector<std::string>& args,
                      const std::vector<rv38::test::EnvironmentSetting>& environment = {}) {
        return rv38::test::RunProgram(RV38_CLI, args, dir.path(), environment);
    }
    std::string text(const std::filesystem::path& file) {
        const auto bytes = ReadFileBytes(file).value_or(std::vector<uint8_t>{});
        return std::string(bytes.begin(), bytes.end());
    }
    void write(const std::filesystem::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(CsvCli, ExportAndImportAgainGiveTheSameFiles) {
    const auto csv = dir / "channels.csv";
    const ProcessResult exported = run({"export-csv", base.string(), csv.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(text(csv).rfind("Bank,Group,Channel,RxMHz,TxMHz,Mode,RxTone,TxTone,", 0), 0u);
    EXPECT_NE(text(csv).find("\r\nHF,A,1,28.0150,28.0150,FM,Off,Off,Add,"), std::string::npos);

    const auto again = dir / "again.dat";
    const ProcessResult imported = run({"import-csv", csv.string(), base.string(), again.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "The file holds what the document already has. Nothing changed.\n");
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(base));
    EXPECT_EQ(ReadFileBytes(dir / "again.fre"), ReadFileBytes(dir / "base.fre"));

    // An edited list: one channel moved, its group taking only what the file holds.
    write(csv, "Bank,Group,Channel,TxMHz,RxMHz,Mode\nHAM,B,5,28.3000,28.3000,USB\n");
    const auto edited = dir / "edited.dat";
    const ProcessResult moved = run({"import-csv", csv.string(), base.string(), edited.string()});
    ASSERT_EQ(moved.status, 0);
    EXPECT_EQ(moved.err,
              "1 channel imported into 1 group (HAM B). 7 channels of HAM B removed. Columns not in the file, "
              "factory values taken: RxTone, TxTone, Scan, Busy, Rep, RepShift, Roger, Public, HiCut, NbAnl, Echo, "
              "Add10K, UkEnable.\n");
    const ProcessResult exportedAgain = run({"export-csv", edited.string(), csv.string()});
    ASSERT_EQ(exportedAgain.status, 0);
    EXPECT_NE(text(csv).find("\r\nHAM,B,5,28.3000,28.3000,USB,"), std::string::npos);
    EXPECT_EQ(text(csv).find("\r\nHAM,B,1,"), std::string::npos);
}

TEST_F(CsvCli, RefusalsAreListedAndNothingIsWritten) {
    const auto csv = dir / "bad.csv";
    write(csv, "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,1,27.0000,31.0000\nHF,Q,2,27.0000,27.0000\n");
    const auto out = dir / "out.dat";
    const ProcessResult refused = run({"import-csv", csv.string(), base.string(), out.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Line 2, TxMHz: 31.0000 is outside the band 24.7150 - 30.1050 MHz."), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("Line 3, Group: \"Q\" is no group of HF."), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    // A misnamed column would make every channel's value a factory one.
    write(csv, "Bank,Group,Channel,RxMHz,TxMHz,Roger Beep\nHF,A,1,27.0000,27.0000,1\n");
    const ProcessResult misnamed = run({"import-csv", csv.string(), base.string(), out.string()});
    EXPECT_EQ(misnamed.status, 2);
    EXPECT_NE(misnamed.err.find("\nLine 1, Roger Beep: no such column; did you mean Roger?\n"), std::string::npos)
        << misnamed.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_EQ(run({"import-csv", (dir / "missing.csv").string(), base.string(), out.string()}).status, 2);
    EXPECT_EQ(run({"export-csv", (dir / "missing.dat").string(), csv.string()}).status, 2);
    EXPECT_EQ(run({"export-csv", base.string(), (dir / "no" / "such" / "x.csv").string()}).status, 1);
    EXPECT_EQ(run({"export-csv", base.string()}).status, 2);
}

// import-csv speaks the interface language of the user's settings, as the program would
// start, unless --language says otherwise.
TEST_F(CsvCli, ImportSpeaksTheInterfaceLanguageUnlessTold) {
    const auto config = dir / "config";
    std::filesystem::create_directories(config / "RV38" / "RV38");
    std::ofstream(config / "RV38" / "RV38" / "mysetup.ini")
        << "[language]\nIsFirstRun=0\nSingleLanguage=0\nCurrentLanguage=2\n";
    const std::vector<rv38::test::EnvironmentSetting> chineseUser = {{"XDG_CONFIG_HOME", config.string()}};
    const auto csv = dir / "bad.csv";
    write(csv, "Bank,Group,Channel,RxMHz,TxMHz\nHF,Q,2,27.0000,27.0000\n");
    const auto out = dir / "out.dat";
    struct Case {
        std::vector<std::string> options;
        std::string refusal;
    };
    const Case cases[] = {
        {{}, "第 2 行，Group：“Q”不是 HF 的组。"},
        {{"--language", "zh"}, "第 2 行，Group：“Q”不是 HF 的组。"},
        {{"--language", "en"}, "Line 2, Group: \"Q\" is no group of HF."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"import-csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {csv.string(), base.string(), out.string()});
        const ProcessResult refused = run(args, chineseUser);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
    }
    const ProcessResult usage = run({"import-csv", "--language", "de", csv.string(), base.string(), out.string()});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--language takes en or zh, not 'de'"), std::string::npos) << usage.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// rv38-cli plans lists the shipped plans and the user's own; rv38-cli plan fills a group,
// or says why the plan does not fit, exits 2 and writes nothing.
TEST_F(CsvCli, PlansAreListedAndOneFillsAGroupOrIsRefused) {
    const auto data = dir / "data";
    const auto plan = [&](const std::vector<std::string>& args) {
        return rv38::test::RunProgram(RV38_CLI, args, dir.path(), {{"XDG_DATA_HOME", data.string()}});
    };
    std::filesystem::create_directories(data / "RV38" / "RV38" / "plans");
    write(data / "RV38" / "RV38" / "plans" / "club.csv", "# Name: Club\nChannel,RxMHz,TxMHz\n1,27.1850,27.1850\n");
    const ProcessResult listed = plan({"plans"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The last column: the radio-wide settings a plan makes.
    EXPECT_EQ(listed.out.rfind(
                  "10m-fm-r1\t10 m FM (IARU Region 1)\tIARU Region 1 (amateur radio)\t9\tTx Offset 0.1000 MHz\n", 0),
              0u)
        << listed.out;
    EXPECT_NE(listed.out.find("\ncept-40-fm\tCEPT 40 FM\tEurope (CEPT)\t40\t-\n"), std::string::npos) << listed.out;
    EXPECT_TRUE(listed.out.ends_with("\nclub\tClub\t\t1\t-\n")) << listed.out;

    const auto out = dir / "out.dat";
    const ProcessResult filled = plan({"plan", "cept-40-fm", "hf", "b", base.string(), out.string()});
    ASSERT_EQ(filled.status, 0) << filled.err;
    const auto csv = dir / "out.csv";
    ASSERT_EQ(run({"export-csv", out.string(), csv.string()}).status, 0);
    EXPECT_NE(text(csv).find("\r\nHF,B,23,27.2550,27.2550,FM,"), std::string::npos);
    EXPECT_TRUE(filled.err.empty()) << filled.err;

    // The 10 m repeaters: the plan sets Tx Offset, and says so.
    const ProcessResult repeaters = plan({"plan", "10m-fm-r1", "HAM", "A", base.string(), out.string()});
    ASSERT_EQ(repeaters.status, 0) << repeaters.err;
    EXPECT_EQ(repeaters.err, "Tx Offset set to 0.1000 MHz, as its repeater channels need.\n");
    EXPECT_NE(run({"dump", out.string()}).out.find("\"TxOffset\": 1000"), std::string::npos);

    const auto refused = dir / "refused.dat";
    const ProcessResult wrong = plan({"plan", "cept-40-fm", "HAM", "A", base.string(), refused.string()});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.rfind(
                  "The plan CEPT 40 FM does not fit HAM A:\nCEPT 40 FM, all 40 channels, RxMHz: 26.9650 - 27.4050 "
                  "is outside the band 28.0000 - 29.7000 MHz.\n",
                  0),
              0u)
        << wrong.err;
    EXPECT_FALSE(std::filesystem::exists(refused));
    EXPECT_EQ(plan({"plan", "nope", "HF", "A", base.string(), refused.string()}).status, 2);
}

}  // namespace
