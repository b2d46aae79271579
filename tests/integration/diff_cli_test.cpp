// rv38-cli diff run as a user runs it, on documents made from the start-up document.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "support/fake_dialogs.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

struct DiffCli : ::testing::Test {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    AppContext app{dialogs, AppPaths{dir.path() / "base" / "V300", "rv38"}};
    Document start;

    DiffCli() {
        const auto fresh = (dir / "fresh.dat").string();
        EXPECT_EQ(run({"new", fresh}).status, 0);
        EXPECT_EQ(OpenDataFile(app, fresh), OpenResult::Loaded);
        start = app.Live;
        // Places the documents below differ in.
        ChannelData& hfA7 = start.Store(kHfBank, 1, 7);
        hfA7.Valid = 1;
        hfA7.ChNo = 7;
        hfA7.TxFreq = "27123500";
        hfA7.RxFreq = "27123500";
        ChannelData& hamMem3 = start.Store(kHamBank, MemoryGroup(kHamBank), 3);
        hamMem3.Valid = 1;
        hamMem3.ChNo = 3;
        hamMem3.TxFreq = "28400000";
        hamMem3.RxFreq = "28400000";
        start.Settings.Options.BeepOn = 1;
        start.Settings.Tones[3].Step[2].Tone = 0;
        start.Settings.Broadcast[4] = BroadcastCh{1, 162.55, 0, 1, 1};
    }

    // The start document changed by `edit`, saved under `name`.
    std::string save(
        const std::string& name, const std::function<void(Document&)>& edit = [](Document&) {}) {
        app.Live = start;
        edit(app.Live);
        RecountChannels(app.Live);
        app.CurrentFileName = (dir / name).string();
        EXPECT_TRUE(SaveDataFile(app)) << name;
        return app.CurrentFileName;
    }
    test::ProcessResult run(const std::vector<std::string>& args,
                            const std::vector<test::EnvironmentSetting>& environment = {}) {
        return test::RunProgram(RV38_CLI, args, dir.path(), environment);
    }
    // A user whose settings file names `language` (1 English, 2 Chinese) as the interface
    // language: the environment that points the companion at it.
    std::vector<test::EnvironmentSetting> userSpeaking(int language) {
        const auto config = dir / ("config-" + std::to_string(language));
        std::filesystem::create_directories(config / "RV38" / "RV38");
        std::ofstream(config / "RV38" / "RV38" / "mysetup.ini")
            << "[language]\nIsFirstRun=0\nSingleLanguage=0\nCurrentLanguage=" << language << "\n";
        return {{"XDG_CONFIG_HOME", config.string()}};
    }
};

TEST_F(DiffCli, PrintsOneLinePerDifferenceInTheWordsOfTheWindowsAndExitsWithOne) {
    const auto a = save("a.dat");
    const auto b = save("b.dat", [](Document& d) {
        d.Store(kHfBank, 1, 7).RxFreq = "26965000";
        d.Store(kHamBank, MemoryGroup(kHamBank), 3).Valid = 0;
        d.Settings.Options.BeepOn = 0;
        d.Settings.Tones[3].Step[2].Tone = 70;
        d.Settings.Broadcast[4].Freq = 162.4;
    });
    const auto differ = run({"diff", a, b});
    EXPECT_EQ(differ.status, 1) << differ.err;
    EXPECT_EQ(differ.out,
              "HF A 7, VFO Freq 27.1235 → 26.9650\n"
              "HAM MEM 3M deleted 28.4000\n"
              "Beep ON → OFF\n"
              "Roger Beep 3, Second Tone, Frequency None → 700 Hz\n"
              "Weather Channel 4, Frequency 162.55000 → 162.40000\n");
    EXPECT_TRUE(differ.err.empty()) << differ.err;

    const auto back = run({"diff", b, a});
    EXPECT_EQ(back.status, 1);
    EXPECT_NE(back.out.find("HAM MEM 3M added 28.4000\n"), std::string::npos) << back.out;

    // The same in Chinese, when asked for.
    const auto chinese = run({"diff", "--language", "zh", a, b});
    EXPECT_EQ(chinese.status, 1) << chinese.err;
    EXPECT_EQ(chinese.out,
              "HF A 7，VFO Freq 27.1235 → 26.9650\n"
              "HAM MEM 3M 已删除 28.4000\n"
              "提示音 开 → 关\n"
              "RB音 3，第二个音，频率 无 → 700 Hz\n"
              "气象信道 4，频率 162.55000 → 162.40000\n");
    EXPECT_EQ(run({"diff", "--language", "en", a, b}).out, differ.out);
}

// The lines, and the messages, are in the interface language of the user's settings, as
// the program would start, unless --language says otherwise.
TEST_F(DiffCli, SpeaksTheInterfaceLanguageUnlessTold) {
    const auto a = save("a.dat");
    const auto b = save("b.dat", [](Document& d) { d.Settings.Options.BeepOn = 0; });
    const std::string english = "Beep ON → OFF\n";
    const std::string chinese = "提示音 开 → 关\n";
    struct Case {
        int interfaceLanguage;
        std::vector<std::string> options;
        std::string out;
    };
    const Case cases[] = {
        {1, {}, english},
        {2, {}, chinese},
        {2, {"--language", "en"}, english},
        {1, {"--language", "zh"}, chinese},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"diff"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {a, b});
        const auto differ = run(args, userSpeaking(c.interfaceLanguage));
        EXPECT_EQ(differ.status, 1) << differ.err;
        EXPECT_EQ(differ.out, c.out) << c.interfaceLanguage << " " << c.options.size();
    }
    const auto refused = run({"diff", a, (dir / "none.dat").string()}, userSpeaking(2));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind("文件错误。", 0), 0u) << refused.err;
}

// --radio: only what a write sends counts, as the radio holds it.
TEST_F(DiffCli, RadioComparesOnlyWhatAWriteSends) {
    const auto a = save("a.dat");
    const auto b = save("b.dat", [](Document& d) {
        d.Store(kHfBank, 1, 7).SpareFreq = "27000000";  // nothing shows or sends it
        d.Settings.Options.DwCh1[kHfBank][1] = 7;       // shown, but not sent
        d.Settings.Options.Tot = 2;                     // sent
    });
    const auto document = run({"diff", a, b});
    EXPECT_EQ(document.status, 1) << document.err;
    EXPECT_NE(document.out.find("HF A, DW CHX1"), std::string::npos) << document.out;
    EXPECT_EQ(document.out.find("Spare"), std::string::npos) << document.out;

    const auto radio = run({"diff", "--radio", a, b});
    EXPECT_EQ(radio.status, 1) << radio.err;
    EXPECT_EQ(radio.out, "TOT Off → 60 s\n");
    const auto chinese = run({"diff", "--language", "zh", "--radio", a, b});
    EXPECT_EQ(chinese.out, "超时定时器预警 关 → 60 秒\n");

    const auto same = save("same.dat", [](Document& d) { d.Settings.Options.DwCh1[kHfBank][1] = 7; });
    const auto equal = run({"diff", "--radio", a, same});
    EXPECT_EQ(equal.status, 0) << equal.out << equal.err;
    EXPECT_TRUE(equal.out.empty()) << equal.out;
}

TEST_F(DiffCli, EqualDocumentsExitWithZeroAndPrintNothing) {
    const auto a = save("a.dat");
    // Only what follows the windows differs.
    const auto moved = save("moved.dat", [](Document& d) {
        d.Settings.WorkBand = d.Settings.WorkBand == 0 ? 1 : 0;
        d.Settings.CurrentPos[kHfBank][0] = 3;
    });
    for (const auto& other : {a, moved}) {
        const auto same = run({"diff", a, other});
        EXPECT_EQ(same.status, 0) << other << ": " << same.out << same.err;
        EXPECT_TRUE(same.out.empty()) << same.out;
    }
}

TEST_F(DiffCli, RefusedFilesAndUsageErrorsExitWithTwo) {
    const auto a = save("a.dat");
    const auto bad = save("bad.dat");
    std::fstream(bad, std::ios::in | std::ios::out | std::ios::binary).write("X300", 4);
    const auto missing = (dir / "none.dat").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"diff", a}, "usage: rv38-cli diff [--radio] [--language en|zh] A.dat B.dat"},
        {{"diff", a, a, a}, "usage: rv38-cli diff [--radio] [--language en|zh] A.dat B.dat"},
        {{"diff", "--language", "fr", a, a}, "--language takes en or zh, not 'fr'"},
        {{"diff", "--language", a, a}, "usage: rv38-cli diff"},
        {{"diff", missing, a}, "file error."},
        {{"diff", a, missing}, "file error."},
        {{"diff", a, bad}, "Unknown version Of DataFile!"},
    };
    for (const Case& c : cases) {
        const auto refused = run(c.args);
        EXPECT_EQ(refused.status, 2) << c.args.size() << " " << c.args.back();
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
}

}  // namespace
}  // namespace rv38
