/*
 * Tests the start-up routine, which reads a settings store and a version table into an AppContext,
 * replaces leftover state, loads either the installed default document or the built-in one, and
 * writes a few settings back. MapIni narrows the shared test store to the "language" section so
 * tests can set and read keys by name. The StartupTest fixture builds an AppContext over a
 * temporary program folder and fake dialogs, and start() runs Startup with both stores and the
 * write flag. Each test then checks the app's fields, the writes recorded on the settings store,
 * and whether any dialog was shown.
 */
#include "core/startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/ini_store.h"
#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "support/fake_dialogs.h"
#include "support/map_ini.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

using namespace std::string_literals;
using Write = test::MapIni::Write;

// set fills the values map directly without recording a write, so a store's writes list holds only
// what Startup itself wrote.
class MapIni : public test::MapIni {
public:
    void set(const std::string& key, const std::string& value) { values[{"language", key}] = value; }
    std::optional<std::string> get(const std::string& key) { return read("language", key); }
};

// Worked cases: "7  \0x" is cut at the NUL to "7  " and then trimmed to "7". The 600 x's are cut
// to 511 characters. For 511 blanks plus "lost", the length cut comes before trimming, so only
// blanks are kept and the result is empty.
TEST(StartupSettings, ReadSettingTrimsCutsAtNulAndLimitsTheLength) {
    MapIni ini;
    ini.set("blanks", "  COM 3  ");
    ini.set("nul", "5\0garbage"s);
    ini.set("blankBeforeNul", "7  \0x"s);
    ini.set("long", std::string(600, 'x'));
    ini.set("longWithBlanks", std::string(511, ' ') + "lost");
    ini.values[{"other", "elsewhere"}] = "1";

    EXPECT_EQ(ReadSetting(ini, "blanks"), "COM 3");
    EXPECT_EQ(ReadSetting(ini, "nul"), "5");
    EXPECT_EQ(ReadSetting(ini, "blankBeforeNul"), "7");
    EXPECT_EQ(ReadSetting(ini, "long"), std::string(511, 'x'));
    EXPECT_EQ(ReadSetting(ini, "longWithBlanks"), "");
    EXPECT_EQ(ReadSetting(ini, "missing"), "");
    EXPECT_EQ(ReadSetting(ini, "elsewhere"), "");  // only section "language" is read
}

// Any number counts, with non-zero meaning true, so "-1" and "2" are true and "0.0" is false. The
// words true and false match in any case. Anything else, including empty text, "yes" and "1x",
// gives no value.
TEST(StartupSettings, TruthValuesAreNumbersOrTheWordsTrueAndFalse) {
    struct Case {
        std::string text;
        std::optional<bool> value;
    };
    const Case cases[] = {
        {"0", false},       {"1", true},           {"-1", true},         {"2", true},          {" 0 ", false},
        {"0.0", false},     {"True", true},        {"TRUE", true},       {"false", false},     {"False", false},
        {"", std::nullopt}, {"yes", std::nullopt}, {"on", std::nullopt}, {"1x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTruthValue(c.text), c.value) << '"' << c.text << '"';
}

class StartupTest : public ::testing::Test {
protected:
    // The program folder has no Init folder, so the built-in document is used.
    StartupTest() : app(dialogs, AppPaths{base / "V300", "rv38"}) {
        // The folder is created after app is constructed and never gets an Init subfolder, so no
        // installed default document exists unless a test saves one.
        std::filesystem::create_directories(base / "V300");
    }

    // writeSettings false models a run that only reads the settings file; see
    // TheCompanionOnlyReadsTheSettings.
    void start(bool writeSettings = true) { Startup(app, StartupFiles{versions, settings, writeSettings}); }

    // The declaration order matters: base and dialogs are built before app, whose constructor
    // takes both; reordering the members would hand app unconstructed objects.
    test::TempDir base;
    test::FakeDialogs dialogs;
    AppContext app;
    MapIni versions;
    MapIni settings;
};

TEST_F(StartupTest, WithoutAnyFilesTheProgramStartsWithItsOwnValues) {
    // Leftovers that start-up must replace.
    app.UiLanguage = 2;
    app.ShownLanguage = 2;
    app.SingleLanguage = false;
    app.BatchWriteEnabled = true;
    app.port = PortSettings{9, 2, 2, "ttyOLD"};
    app.DefaultModelName = "X";
    app.RadioModelName = "Y";
    app.BandText = kHfBandText;
    app.CurrentDataVersion = "V200";
    app.CurrentFileName = "club.dat";
    app.Untitled = false;
    // The version list is emptied so the test shows that start rebuilds it; with an empty version
    // store it becomes a single pair made from the current data version.
    app.versions.VersionPairs.clear();

    start();

    EXPECT_EQ(app.UiLanguage, 1);
    EXPECT_EQ(app.ShownLanguage, 1);
    EXPECT_TRUE(app.SingleLanguage);
    EXPECT_FALSE(app.BatchWriteEnabled);
    EXPECT_EQ(app.port.comPort, 1);
    EXPECT_EQ(app.port.Handshaking, 0);
    EXPECT_EQ(app.port.StopBit, 1);
    EXPECT_EQ(app.port.portName, "");
    EXPECT_EQ(app.DefaultModelName, "ZB7171M");
    EXPECT_EQ(app.RadioModelName, "ZB7171K");
    // The band text is parsed into its two bounds: "28.0000 - 29.7000 MHz" gives a low of 28.0 and
    // a high of 29.7.
    EXPECT_EQ(app.BandText, "28.0000 - 29.7000 MHz");
    EXPECT_DOUBLE_EQ(app.BandLowMHz, 28.0);
    EXPECT_DOUBLE_EQ(app.BandHighMHz, 29.7);
    // The data version here equals the name of the program folder, base / "V300".
    EXPECT_EQ(app.CurrentDataVersion, "V300");
    EXPECT_EQ(app.versions.VersionPairs, (std::vector<std::pair<std::string, std::string>>{{"V300", "V300"}}));

    // The built-in document, untitled and unmodified.
    EXPECT_EQ(app.CurrentFileName, "new.dat");
    EXPECT_TRUE(app.Untitled);
    EXPECT_EQ(app.Live.Settings.WorkBand, 1);
    EXPECT_EQ(app.Live.Settings.DataVersion.str(), "V300");
    EXPECT_EQ(app.Live.Settings.Options.MicGain, 15);
    // Live equal to Snapshot means the freshly loaded document counts as unmodified.
    EXPECT_EQ(app.Live, app.Snapshot);

    EXPECT_TRUE(dialogs.shown.empty());
    // Only the port is recorded; a missing IsFirstRun is not a first run.
    EXPECT_EQ(settings.writes, (std::vector<Write>{{"language", "comPort", "1"}}));
}

TEST_F(StartupTest, SettingsAreReadButTheProgramAlwaysStartsInEnglish) {
    settings.set("IsFirstRun", "0");
    settings.set("CurrentLanguage", "2");
    // The surrounding blanks are trimmed before parsing, so " 3 " becomes port 3.
    settings.set("comPort", " 3 ");
    settings.set("Handshaking", "2");
    settings.set("StopBit", "2");
    settings.set("portName", "/dev/ttyUSB1");
    start();
    EXPECT_EQ(app.port.comPort, 3);
    EXPECT_EQ(app.port.Handshaking, 2);
    EXPECT_EQ(app.port.StopBit, 2);
    EXPECT_EQ(app.port.portName, "/dev/ttyUSB1");
    EXPECT_EQ(app.UiLanguage, 1);
    EXPECT_EQ(app.ShownLanguage, 1);
    // Messages come from the English table because the stored language 2 is not brought back
    // without "SingleLanguage=0".
    EXPECT_EQ(app.message(Msg::FailToStartVersion), "Fail to start the software. This version does not exist.");
    // The port is written back even though it did not change; the language is left alone.
    EXPECT_EQ(settings.writes, (std::vector<Write>{{"language", "comPort", "3"}}));
    EXPECT_EQ(settings.get("CurrentLanguage"), "2");
}

// "SingleLanguage=0" offers both languages and brings the stored one back; missing, 1 or
// anything unreadable keeps the program in English with English only on offer.
TEST_F(StartupTest, SingleLanguageKeyDecidesWhetherTheStoredLanguageComesBack) {
    struct Case {
        const char* single;  // nullptr: no key
        const char* stored;
        bool offersBoth;
        int language;
    };
    // Stored "7" and "" are not valid languages, so even with both offered the program falls back
    // to 1. "false" reads as false through ParseTruthValue, which counts the same as "0".
    for (const Case& c :
         {Case{nullptr, "2", false, 1}, Case{"1", "2", false, 1}, Case{"yes", "2", false, 1}, Case{"0", "2", true, 2},
          Case{"0", "1", true, 1}, Case{"0", "7", true, 1}, Case{"0", "", true, 1}, Case{"false", "2", true, 2}}) {
        SCOPED_TRACE(std::string(c.single ? c.single : "(none)") + "/" + c.stored);
        // The settings store is reset on each pass, but app is reused; UiLanguage is set to 2 so
        // each pass shows that start overwrites it.
        settings = MapIni{};
        if (c.single) settings.set("SingleLanguage", c.single);
        settings.set("CurrentLanguage", c.stored);
        app.UiLanguage = 2;
        start();
        EXPECT_EQ(app.SingleLanguage, !c.offersBoth);
        EXPECT_EQ(app.UiLanguage, c.language);
        EXPECT_EQ(app.ShownLanguage, c.language);
        EXPECT_EQ(app.message(Msg::ClearAllData), MessageText(Msg::ClearAllData, c.language));
    }
}

// Each of the three port keys is parsed as a signed 16-bit whole number. A bad value falls back to
// the PortSettings default for that key alone, leaving the other two untouched. For example, "4\0"
// "5" is cut at the NUL and reads as 4, while 32768 is out of range.
TEST_F(StartupTest, MalformedPortSettingsFallBackOneByOne) {
    struct Case {
        std::string text;
        bool usable;
        int16_t value;
    };
    const Case cases[] = {
        {"4", true, 4},
        {"-2", true, -2},
        {"32767", true, 32767},
        {"32768", false, 0},
        {"-32769", false, 0},
        {"1.5", false, 0},
        {"COM4", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"4\0"
         "5"s,
         true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* key : {"comPort", "Handshaking", "StopBit"}) {
            SCOPED_TRACE(key);
            MapIni ini;
            ini.set(key, c.text);
            // A fresh context per case keeps one case's port values from leaking into the next.
            AppContext fresh(dialogs, app.paths);
            Startup(fresh, StartupFiles{versions, ini, true});
            const PortSettings fallback;
            const PortSettings expected{std::string(key) == "comPort" && c.usable ? c.value : fallback.comPort,
                                        std::string(key) == "Handshaking" && c.usable ? c.value : fallback.Handshaking,
                                        std::string(key) == "StopBit" && c.usable ? c.value : fallback.StopBit, ""};
            EXPECT_EQ(fresh.port.comPort, expected.comPort);
            EXPECT_EQ(fresh.port.Handshaking, expected.Handshaking);
            EXPECT_EQ(fresh.port.StopBit, expected.StopBit);
            // comPort is always written back, even when it is only the fallback.
            EXPECT_EQ(ini.get("comPort"), std::to_string(expected.comPort));
        }
    }
}

// The first start sees IsFirstRun true and writes it as "0" along with comPort, which makes two
// writes. The second start reads "0" and writes comPort alone.
TEST_F(StartupTest, TheFirstRunIsRecordedOnce) {
    settings.set("IsFirstRun", "1");
    settings.set("comPort", "2");
    start();
    EXPECT_EQ(settings.get("IsFirstRun"), "0");
    EXPECT_EQ(settings.writes.size(), 2u);

    settings.writes.clear();
    start();
    EXPECT_EQ(settings.writes, (std::vector<Write>{{"language", "comPort", "2"}}));
}

TEST_F(StartupTest, EveryTrueFirstRunValueIsWrittenBackAsZero) {
    struct Case {
        std::string text;
        bool firstRun;
    };
    const Case cases[] = {{"1", true},      {"-1", true},     {"True", true}, {"0", false},
                          {"False", false}, {"maybe", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MapIni ini;
        ini.set("IsFirstRun", c.text);
        AppContext fresh(dialogs, app.paths);
        Startup(fresh, StartupFiles{versions, ini, true});
        // Values that read as false or unreadable are left as they were, not normalised.
        EXPECT_EQ(ini.get("IsFirstRun"), c.firstRun ? "0" : c.text);
    }
}

TEST_F(StartupTest, TheCompanionOnlyReadsTheSettings) {
    settings.set("IsFirstRun", "1");
    settings.set("comPort", "5");
    // Even a true IsFirstRun is not written back when writeSettings is false.
    start(/*writeSettings=*/false);
    EXPECT_EQ(app.port.comPort, 5);
    EXPECT_TRUE(settings.writes.empty());
}

// FirmVersionCount 2 makes both Firm entries load. The expected pairs show each 8-character entry
// split into two 4-character halves, so "V200V200" becomes {"V200", "V200"}.
TEST_F(StartupTest, TheVersionTableIsLoaded) {
    versions.values = {
        {{"Version", "CurrentVersion"}, "V300"}, {{"Version", "SoftVersionCount"}, "1"},
        {{"Version", "FirmVersionCount"}, "2"},  {{"Soft", "Version0"}, "V300"},
        {{"Firm", "Firm0"}, "V300V300"},         {{"Firm", "Firm1"}, "V200V200"},
    };
    start();
    EXPECT_EQ(app.versions.VersionPairs,
              (std::vector<std::pair<std::string, std::string>>{{"V300", "V300"}, {"V200", "V200"}}));
}

TEST_F(StartupTest, TheInstalledDefaultDocumentReplacesTheBuiltInOne) {
    {
        AppContext maker(dialogs, app.paths);
        ApplyBuiltInDefaults(maker, "20240101");
        maker.Live.Settings.Options.MicGain = 7;
        // The Init folder must exist for SaveDataFile to succeed.
        std::filesystem::create_directories(app.paths.DefaultDataFile().parent_path());
        maker.CurrentFileName = app.paths.DefaultDataFile().string();
        ASSERT_TRUE(SaveDataFile(maker));
    }
    start();
    EXPECT_EQ(app.Live.Settings.Options.MicGain, 7);
    EXPECT_EQ(app.Live, app.Snapshot);
    // Although loaded from the Init file, the document is presented as a new untitled "new.dat".
    EXPECT_EQ(app.CurrentFileName, "new.dat");
    EXPECT_TRUE(app.Untitled);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace rv38

namespace rv38 {
namespace {

TEST(StartupPaths, InstallationFilesAroundTheProgramFolder) {
    for (const char* folder : {"/opt/rv38/V300", "/opt/rv38/V300/"}) {
        AppPaths paths;
        paths.ProgramFolder = folder;
        // The trailing slash makes no difference: the base folder is the program folder's parent
        // in both spellings.
        EXPECT_EQ(paths.BaseFolder(), "/opt/rv38") << folder;
        EXPECT_EQ(paths.SettingsFile(), "/opt/rv38/language/mysetup.ini") << folder;
        EXPECT_EQ(paths.VersionFile(), "/opt/rv38/Version.ini") << folder;
    }
    AppPaths paths;
    paths.ProgramFolder = "/opt/rv38/V300";
    EXPECT_EQ(paths.DefaultDataFile(), "/opt/rv38/V300/Init/ZB7171M_New.dat");
    EXPECT_EQ(paths.PictureFolder(), "/opt/rv38/V300/PIC");
}

}  // namespace
}  // namespace rv38
