// rv38-cli run as a user runs it, from the staged installation of the build.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>

#include "core/files/file_io.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using CliRun = rv38::test::ProcessResult;

CliRun runCli(const std::vector<std::string>& args, const rv38::test::TempDir& dir) {
    return rv38::test::RunProgram(RV38_CLI, args, dir.path());
}

void patch(const std::filesystem::path& file, std::size_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(Cli, NewWritesTheStartUpDocumentAndDumpReadsItBack) {
    rv38::test::TempDir dir;
    const auto out = dir / "fresh.dat";
    const CliRun made = runCli({"new", out.string()}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(std::filesystem::file_size(out), 2077u);
    // The installed factory document: the same bytes as the file under Init/.
    const auto factory = std::filesystem::path(RV38_STAGE) / "V300" / "Init" / "ZB7171M_New.fre";
    EXPECT_EQ(rv38::ReadFileBytes(dir / "fresh.fre"), rv38::ReadFileBytes(factory));

    const CliRun dumped = runCli({"dump", out.string()}, dir);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out.rfind("{\"Settings\": {\"DataVersion\": \"V300\", \"WorkBand\": 1,", 0), 0u);
    EXPECT_NE(dumped.out.find("\"EmgCh1\": [[1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0]"), std::string::npos);
    EXPECT_NE(dumped.out.find("\"PowerOnText\": \"7171M\""), std::string::npos);
    EXPECT_NE(dumped.out.find("{\"Bank\": 1, \"Group\": 10, \"Slot\": 46, \"ChNo\": 46, \"Valid\": 1"),
              std::string::npos);
    EXPECT_TRUE(dumped.err.empty()) << dumped.err;
}

TEST(Cli, RefusalsAndUsageErrorsExitWithTwo) {
    rv38::test::TempDir dir;
    const auto file = dir / "x.dat";
    ASSERT_EQ(runCli({"new", file.string()}, dir).status, 0);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;
        std::string message;
    };
    const Case cases[] = {
        {"no arguments", {}, [] {}, "usage:"},
        {"unknown command", {"frobnicate"}, [] {}, "usage:"},
        {"missing argument", {"dump"}, [] {}, "usage:"},
        {"missing file", {"dump", (dir / "none.dat").string()}, [] {}, "file error."},
        {"other version",
         {"dump", file.string()},
         [&] { patch(file, 0, "V200"); },
         "incompatible version. It may cause unknown error."},
        {"bad version", {"dump", file.string()}, [&] { patch(file, 0, "X300"); }, "Unknown version Of DataFile!"},
        {"wrong size",
         {"dump", file.string()},
         [&] {
             patch(file, 0, "V300");
             patch(file, 2077, "!");
         },
         "Fail to start the software. This version does not exist."},
    };
    for (const auto& c : cases) {
        c.prepare();
        const CliRun run = runCli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
}

TEST(Cli, NewIntoAFolderThatDoesNotExistFails) {
    rv38::test::TempDir dir;
    const CliRun run = runCli({"new", (dir / "no/such/x.dat").string()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("file error."), std::string::npos);
}

TEST(Cli, EncodeAndDecodeRadioImages) {
    rv38::test::TempDir dir;
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(runCli({"new", doc.string()}, dir).status, 0);
    const auto image = dir / "doc.img";
    const CliRun encoded = runCli({"encode", doc.string(), image.string()}, dir);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const auto bytes = rv38::ReadFileBytes(image).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(bytes.size(), 27073u);
    // Group A channel 1 at 28.015 MHz, and the display text "7171M".
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{0x50, 0x01, 0x28}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 27008, bytes.begin() + 27018),
              (std::vector<uint8_t>{0x98, 0x00, 0x90, 0x00, 0x98, 0x00, 0x90, 0x00, 0xD0, 0x45}));

    // A radio whose HF group A has only channel 1, at 27.0050 MHz.
    std::vector<uint8_t> radio = bytes;
    std::fill(radio.begin() + 16, radio.begin() + 60 * 16, 0xFF);
    std::fill(radio.begin() + 25344, radio.begin() + 25352, 0);  // present bits
    std::fill(radio.begin() + 25600, radio.begin() + 25608, 0);  // scan bits
    radio[25344] = 0x01;
    radio[25600] = 0x01;
    radio[0] = 0x50, radio[1] = 0x00, radio[2] = 0x27;
    const auto radioImage = dir / "radio.img";
    {
        std::ofstream out(radioImage, std::ios::binary);
        out.write(reinterpret_cast<const char*>(radio.data()), static_cast<std::streamsize>(radio.size()));
    }
    const auto read = dir / "read.dat";
    const CliRun decoded = runCli({"decode", radioImage.string(), doc.string(), read.string()}, dir);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const CliRun dumped = runCli({"dump", read.string()}, dir);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("{\"Bank\": 0, \"Group\": 1, \"Slot\": 1, \"ChNo\": 1, \"Valid\": 1, \"Scan\": 1, "
                              "\"RxFreq\": \"27005000\""),
              std::string::npos);
    EXPECT_EQ(dumped.out.find("{\"Bank\": 0, \"Group\": 1, \"Slot\": 41,"), std::string::npos);
    EXPECT_NE(dumped.out.find("{\"Bank\": 0, \"Group\": 2, \"Slot\": 41,"), std::string::npos);

    // The re-encoded document gives the radio's image back byte for byte, except the VFOs:
    // erased in this image, they read back as channels without a frequency.
    const auto again = dir / "again.img";
    ASSERT_EQ(runCli({"encode", read.string(), again.string()}, dir).status, 0);
    const auto againBytes = rv38::ReadFileBytes(again).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(againBytes.size(), radio.size());
    for (std::size_t a = 0; a < 26624; ++a) {
        const bool vfo = (a >= 25280 && a < 25312) || a == 25456 || a == 25552;
        if (!vfo) {
            ASSERT_EQ(againBytes[a], radio[a]) << "address " << a;
        }
    }

    // Wrong sizes and unreadable inputs are refused.
    {
        std::ofstream out(dir / "short.img", std::ios::binary);
        out << "tiny";
    }
    const CliRun refused =
        runCli({"decode", (dir / "short.img").string(), doc.string(), (dir / "x.dat").string()}, dir);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("27073"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.dat"));
    EXPECT_EQ(runCli({"decode", (dir / "none.img").string(), doc.string(), (dir / "x.dat").string()}, dir).status, 2);
    EXPECT_EQ(runCli({"encode", (dir / "none.dat").string(), (dir / "x.img").string()}, dir).status, 2);
    EXPECT_EQ(runCli({"encode", doc.string()}, dir).status, 2);
}

}  // namespace

namespace {

// A save that runs out of room leaves the previous pair of files as it was.
TEST(Cli, SaveThatRunsOutOfRoomKeepsThePreviousFiles) {
    rv38::test::TempDir dir;
    const auto file = dir / "club.dat";
    ASSERT_EQ(runCli({"new", file.string()}, dir).status, 0);
    const auto data = rv38::ReadFileBytes(file);
    const auto channels = rv38::ReadFileBytes(dir / "club.fre");
    std::filesystem::remove(dir / "club.fre");
    {
        std::ofstream(dir / "club.fre", std::ios::binary) << "previous";  // an older, shorter channel file
    }
    const auto oldChannels = rv38::ReadFileBytes(dir / "club.fre");
    // 8 KiB per file: the data file fits, the channel file (66 KiB) does not.
    const std::string command = "ulimit -f 8; " + rv38::test::ShellQuoted(RV38_CLI) + " new " +
                                rv38::test::ShellQuoted(file.string()) + " 2>" +
                                rv38::test::ShellQuoted((dir / "err.txt").string());
    const int status = std::system(("bash -c " + rv38::test::ShellQuoted(command)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const auto err = rv38::ReadFileBytes(dir / "err.txt").value_or(std::vector<uint8_t>{});
    EXPECT_NE(std::string(err.begin(), err.end()).find("file error."), std::string::npos);
    EXPECT_EQ(rv38::ReadFileBytes(file), data);
    EXPECT_EQ(rv38::ReadFileBytes(dir / "club.fre"), oldChannels);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    (void)channels;
}

// A folder the user may not write to (meaningless for the superuser, who may).
TEST(Cli, SaveIntoAReadOnlyFolderKeepsThePreviousFiles) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
    rv38::test::TempDir dir;
    const auto folder = dir / "ro";
    std::filesystem::create_directory(folder);
    const auto file = folder / "club.dat";
    ASSERT_EQ(runCli({"new", file.string()}, dir).status, 0);
    const auto data = rv38::ReadFileBytes(file);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const CliRun run = runCli({"new", file.string()}, dir);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("file error."), std::string::npos);
    EXPECT_EQ(rv38::ReadFileBytes(file), data);
}

}  // namespace
