// The program's own command line, run as a user runs it from the staged installation. Every
// mistake is answered before any window system is touched, so these run without a display:
// a program that reached Qt's platform plugin here would abort instead of answering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using rv38::test::ProcessResult;

constexpr const char* kUsage = "usage: rv38 [--port DEVICE] [FILE.dat]\n";

// The program with no display of any kind in its environment.
ProcessResult runWithoutDisplay(const std::vector<std::string>& args, const rv38::test::TempDir& dir) {
    std::vector<std::string> all = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", RV38_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return rv38::test::RunProgram("env", all, dir.path());
}

TEST(ProgramCommandLine, MistakesSayWhatIsWrongAndShowTheUsageWithoutADisplay) {
    rv38::test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"-v"}, "rv38: unknown option '-v'\n"},
        {{"--bogus=1"}, "rv38: unknown option '--bogus=1'\n"},
        {{"--port"}, "rv38: option '--port' needs a value (DEVICE)\n"},
        {{"a.dat", "--port"}, "rv38: option '--port' needs a value (DEVICE)\n"},
        {{"--port="}, "rv38: option '--port' needs a value (DEVICE)\n"},
        {{"--port", ""}, "rv38: option '--port' needs a value (DEVICE)\n"},
        // Both spellings name the same option.
        {{"--port=ttyUSB0", "--port", "ttyUSB1"}, "rv38: option '--port' given twice\n"},
        {{"a.dat", "b.dat"}, "rv38: one document at a time, not 2 ('a.dat', 'b.dat')\n"},
        // The value of one of Qt's own options is not taken for a document.
        {{"-style", "fusion", "a.dat", "--", "-b.dat"}, "rv38: one document at a time, not 2 ('a.dat', '-b.dat')\n"},
        {{"-platform"}, "rv38: option '-platform' needs a value\n"},
        {{"-platform=xcb"}, "rv38: unknown option '-platform=xcb'\n"},
        {{"--version", "-v"}, "rv38: unknown option '-v'\n"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& a : c.args) name.append(a).append(" ");
        const ProcessResult run = runWithoutDisplay(c.args, dir);
        EXPECT_EQ(run.status, 2) << name << "\n" << run.err;
        EXPECT_EQ(run.err.rfind(c.error + kUsage, 0), 0u) << name << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << name << "\n" << run.out;
    }
    // Help wins over any mistake beside it.
    const ProcessResult help = runWithoutDisplay({"-v", "a.dat", "b.dat", "--help"}, dir);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
}

// What is right starts the program: "--port=DEVICE" as "--port DEVICE" does, with Qt's own
// options beside it.
TEST(ProgramCommandLine, APortInEitherSpellingStartsTheProgram) {
    rv38::test::TempDir dir;
    const std::vector<rv38::test::EnvironmentSetting> environment = {
        {"HOME", dir.path().string()},
        {"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_DATA_HOME", (dir / "data").string()},
        {"QT_QPA_PLATFORM", "offscreen"},
    };
    for (const auto& args : {std::vector<std::string>{"--port=ttyUSB0", "--quit-when-shown"},
                             std::vector<std::string>{"-style", "fusion", "--port", "ttyUSB0", "--quit-when-shown"}}) {
        const ProcessResult run = rv38::test::RunProgram(RV38_PROGRAM, args, dir.path(), environment);
        EXPECT_EQ(run.status, 0) << args[0] << "\n" << run.err;
        EXPECT_NE(run.err.find("shown after"), std::string::npos) << args[0] << "\n" << run.err;
    }
}

}  // namespace
