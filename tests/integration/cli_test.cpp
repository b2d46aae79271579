// rv38-cli run as a user runs it, from the staged installation of the build.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "files/file_io.h"
#include "support/temp_dir.h"

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliRun runCli(const std::vector<std::string>& args, const rv38::test::TempDir& dir) {
    std::string command = quoted(RV38_CLI);
    for (const auto& a : args) command += " " + quoted(a);
    const auto errFile = dir / "stderr.txt";
    command += " 2>" + quoted(errFile.string());
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = rv38::ReadFileBytes(errFile).value_or(std::vector<uint8_t>{});
    run.err.assign(err.begin(), err.end());
    return run;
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
        {"other version", {"dump", file.string()}, [&] { patch(file, 0, "V200"); },
         "incompatible version. It may cause unknown error."},
        {"bad version", {"dump", file.string()}, [&] { patch(file, 0, "X300"); },
         "Unknown version Of DataFile!"},
        {"wrong size", {"dump", file.string()}, [&] {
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

}  // namespace
