/*
 * Tests how the version table is read from its settings store, loaded into the application, and
 * used to judge compatibility, choose the software for a version, and format version text.
 * ReadVersionTable takes counts from the Version section and reads that many Soft and Firm keys.
 * Each Firm value becomes an ordered pair. IsCompatibleVersion and MatchingSoftware look only at
 * those pairs. StartMatchingVersion goes one step further: it runs the hand-over hook, asks the
 * launcher to start the matching program and exits. Each step is recorded here through fakes, so
 * the tests can check the order.
 */
#include "core/app/version_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/ini_store.h"
#include "core/base/process_launcher.h"
#include "support/fake_dialogs.h"
#include "support/map_ini.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

using namespace std::string_literals;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// The version table is only ever read.
struct MapIni : test::MapIni {
    // Every store made in this file fails its test on destruction if anything was written, so
    // reading the table must never write back to it.
    ~MapIni() override { EXPECT_TRUE(writes.empty()) << "the version table was written"; }
};

// A well-formed table with two software versions and three pairs.
MapIni completeTable() {
    // The counts agree with the keys present: 2 Soft keys and 3 Firm keys. Firm2 pairs V300 with
    // V210, so one software version appears in two pairs.
    MapIni ini;
    ini.values = {
        {{"Version", "CurrentVersion"}, "V300"}, {{"Version", "SoftVersionCount"}, "2"},
        {{"Version", "FirmVersionCount"}, "3"},  {{"Soft", "Version0"}, "V300"},
        {{"Soft", "Version1"}, "V200"},          {{"Firm", "Firm0"}, "V300V300"},
        {{"Firm", "Firm1"}, "V200V200"},         {{"Firm", "Firm2"}, "V300V210"},
    };
    return ini;
}

// The fallback table used for every bad input. It holds V300 even when the store is empty, so the
// reader's own version must come from the reader itself, not from the file.
void expectOwnOnly(const VersionTable& table, const std::string& what) {
    EXPECT_EQ(table.CurrentVersion, "V300") << what;
    EXPECT_EQ(table.SoftVersions, Strings{"V300"}) << what;
    EXPECT_EQ(table.VersionPairs, (Pairs{{"V300", "V300"}})) << what;
}

TEST(VersionTable, ACompleteTableIsReadInKeyOrder) {
    MapIni ini = completeTable();
    // Keys are read by index from 0 up to the count minus one, so the results keep the order
    // Version0, Version1 and Firm0, Firm1, Firm2.
    const VersionTable table = ReadVersionTable(ini);
    EXPECT_EQ(table.CurrentVersion, "V300");
    EXPECT_EQ(table.SoftVersions, (Strings{"V300", "V200"}));
    EXPECT_EQ(table.VersionPairs, (Pairs{{"V300", "V300"}, {"V200", "V200"}, {"V300", "V210"}}));
}

TEST(VersionTable, PairValuesAreCleanedAndSplitIntoFirstAndLastFourCharacters) {
    struct Case {
        std::string value;
        std::pair<std::string, std::string> pair;
    };
    // Each value is first cut at any NUL and trimmed of spaces. The first four and the last four
    // characters then form the pair, which is why "V30020" gives "V300" and "0020".
    const Case cases[] = {
        {"  V300V200  ", {"V300", "V200"}},   {"V300V200\0junk"s, {"V300", "V200"}},
        {"V300V200   \0"s, {"V300", "V200"}}, {"V300--V200", {"V300", "V200"}},  // longer than 8
        {"V300", {"V300", "V300"}},    // 4 characters: both halves are the same text
        {"V30020", {"V300", "0020"}},  // 5 to 7 characters: the halves overlap
    };
    for (const auto& c : cases) {
        MapIni ini = completeTable();
        // A count of 1 makes only Firm0 be read, so each case yields exactly one pair.
        ini.values[{"Version", "FirmVersionCount"}] = "1";
        ini.values[{"Firm", "Firm0"}] = c.value;
        EXPECT_EQ(ReadVersionTable(ini).VersionPairs, Pairs{c.pair}) << c.value;
    }
}

TEST(VersionTable, AMissingOrIncompleteTableStandsForTheOwnVersionOnly) {
    struct Case {
        std::string what;
        std::string section;
        std::string key;
        std::optional<std::string> value;  // nothing: the key is removed
    };
    // Any one fault throws away the whole table rather than just the bad entry. For example, with
    // Firm2 missing and a count of 3, the two good pairs are not kept either. A value that is
    // under four characters after cleaning, such as "V2" left before the NUL, counts as a fault.
    const Case cases[] = {
        {"soft count missing", "Version", "SoftVersionCount", std::nullopt},
        {"firm count missing", "Version", "FirmVersionCount", std::nullopt},
        {"soft count not a number", "Version", "SoftVersionCount", "two"},
        {"firm count not a number", "Version", "FirmVersionCount", "3x"},
        {"firm count not whole", "Version", "FirmVersionCount", "1.5"},
        {"firm count empty", "Version", "FirmVersionCount", ""},
        {"soft count zero", "Version", "SoftVersionCount", "0"},
        {"firm count zero", "Version", "FirmVersionCount", "0"},
        {"firm count negative", "Version", "FirmVersionCount", "-1"},
        {"firm count beyond the keys", "Version", "FirmVersionCount", "4"},
        {"first firm key missing", "Firm", "Firm0", std::nullopt},
        {"last firm key missing", "Firm", "Firm2", std::nullopt},
        {"firm value too short", "Firm", "Firm1", "V20"},
        {"firm value blank", "Firm", "Firm1", "    "},
        {"firm value cut short by a NUL", "Firm", "Firm1", "V2\0V200"s},
    };
    for (const auto& c : cases) {
        MapIni ini = completeTable();
        if (c.value) ini.values[{c.section, c.key}] = *c.value;
        else ini.values.erase({c.section, c.key});
        expectOwnOnly(ReadVersionTable(ini), c.what);
    }

    MapIni missingFile;
    // An empty store stands for a table file that does not exist.
    expectOwnOnly(ReadVersionTable(missingFile), "file missing");
}

TEST(VersionTable, LoadSetsTheDocumentsDataVersionAndKeepsTheTable) {
    test::FakeDialogs dialogs;
    AppContext app(dialogs, AppPaths{});
    app.Live.Settings.DataVersion = "V999";
    MapIni ini = completeTable();
    // Loading copies CurrentVersion over the document's DataVersion, replacing V999 here, and
    // keeps the whole table in app.versions.
    LoadVersionTable(app, ini);
    EXPECT_EQ(app.Live.Settings.DataVersion.str(), "V300");
    EXPECT_EQ(app.versions.VersionPairs.size(), 3u);
    EXPECT_EQ(app.versions.SoftVersions, (Strings{"V300", "V200"}));
}

TEST(VersionTable, CompatibilityNeedsTheExactPair) {
    VersionTable table;
    table.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}, {"V300", "V210"}};
    // The arguments are matched against the pair's first and second halves with an exact,
    // case-sensitive comparison. An empty table accepts nothing.
    EXPECT_TRUE(IsCompatibleVersion(table, "V300", "V300"));
    EXPECT_TRUE(IsCompatibleVersion(table, "V300", "V210"));
    EXPECT_FALSE(IsCompatibleVersion(table, "V300", "V200"));
    EXPECT_FALSE(IsCompatibleVersion(table, "V210", "V300"));  // the order of a pair matters
    EXPECT_FALSE(IsCompatibleVersion(table, "v300", "V300"));
    EXPECT_FALSE(IsCompatibleVersion(VersionTable{}, "V300", "V300"));
}

TEST(VersionTable, TheFirstPairForAVersionDecidesTheMatchingSoftware) {
    VersionTable table;
    table.VersionPairs = {{"V300", "V300"}, {"V210", "V100"}, {"V220", "V100"}, {"V200", "V200"}};
    // The search runs on each pair's second half and returns the first half of the first hit. V100
    // appears in both V210 and V220 pairs, and the earlier V210 wins.
    EXPECT_EQ(MatchingSoftware(table, "V100"), "V210");
    EXPECT_EQ(MatchingSoftware(table, "V200"), "V200");
    EXPECT_EQ(MatchingSoftware(table, "V300"), "V300");
    EXPECT_EQ(MatchingSoftware(table, "V210"), "");  // a software version is not a handled one
    EXPECT_EQ(MatchingSoftware(table, "V999"), "");
}

TEST(VersionTable, ValidDataVersionIsVAndThreeDigits) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"V300", true},
        {"V000", true},
        {"V300  ", true},
        {"V300\0\0"s, true},
        {"v300", false},
        {"V30", false},
        {"V3000", false},
        {"V30A", false},
        {" V300", false},
        {"", false},
        {"300V", false},
        {"V3 0", false},
        {"V-12", false},
        {"V\0"s
         "300",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidDataVersion(c.text), c.valid) << c.text;
}

TEST(VersionTable, VersionsAreShownWithAPointAfterTheMajorDigit) {
    // A point goes in after the first digit: V215 becomes V2.15.
    EXPECT_EQ(ShownVersion("V300"), "V3.00");
    EXPECT_EQ(ShownVersion("V215"), "V2.15");
}

TEST(VersionTable, MismatchTextNamesBothVersions) {
    const std::string question =
        "incompatible version. It may cause unknown error.To start the corresponding software "
        "version, or not?";
    // The first version is this program's and the second is the other one's. The text is the
    // question, then a line naming the kind with the other version, then a line with this
    // program's version, joined by CRLF.
    EXPECT_EQ(VersionMismatchText("V300", "V200", VersionKind::DataFile, kEnglish),
              question + "\r\nDataFile version is V2.00\r\nprogramming software is V3.00");
    EXPECT_EQ(VersionMismatchText("V300", "V210", VersionKind::Firmware, kEnglish),
              question + "\r\nFirmware version is V2.10\r\nprogramming software is V3.00");
    EXPECT_EQ(VersionMismatchText("V300", "V200", VersionKind::DataFile, kChinese),
              "版本不兼容，有可能引起未知错误，是否启动对应版本软件？\r\n数据文件版本为 V2.00\r\n"
              "写频软件版本为 V3.00");
}

// Records what would be started instead of starting it, and never ends the test program.
class FakeLauncher : public ProcessLauncher {
public:
    // Holds a reference, so the events vector must outlive the launcher.
    explicit FakeLauncher(Strings& events) : events_(events) {}
    bool startDetached(const std::string& programFile) override {
        events_.push_back("start " + programFile);
        // Records the start first and only then reports success or failure. A failed start
        // therefore still shows up in the events.
        return canStart;
    }
    // Records the exit instead of ending the process, so the test can check what happens after a
    // hand-over.
    void exitNow(int code) override { events_.push_back("exit " + std::to_string(code)); }

    bool canStart = true;

private:
    Strings& events_;
};

class VersionTableHandOver : public ::testing::Test {
protected:
    // Members are built in declaration order: base, events, launcher, dialogs, app. The launcher
    // needs events and app needs dialogs, so reordering the members would hand them unconstructed
    // objects. The program folder is base/V300, and other versions are looked up as sibling
    // folders.
    VersionTableHandOver() : launcher(events), app(dialogs, AppPaths{base / "V300", "rv38"}) {
        app.launcher = &launcher;
        app.beforeHandOver = [this] { events.push_back("hand over"); };
        app.versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}};
    }

    // A version's program is expected at base/<version>/rv38, beside the folder of the running
    // program.
    std::string programOf(const std::string& version) const { return (base.path() / version / "rv38").string(); }
    static constexpr const char* kFailText = "Fail to start the software. This version does not exist.";

    test::TempDir base;
    Strings events;
    FakeLauncher launcher;
    test::FakeDialogs dialogs;
    AppContext app;
};

TEST_F(VersionTableHandOver, StartsTheListedVersionBesideThisOneAndEnds) {
    EXPECT_TRUE(StartMatchingVersion(app, "V200"));
    // The hand-over hook runs before the start, and exit code 0 follows only after a successful
    // start.
    EXPECT_EQ(events, (Strings{"hand over", "start " + programOf("V200"), "exit 0"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(VersionTableHandOver, TheFirstPairForTheVersionIsStarted) {
    app.versions.VersionPairs = {{"V300", "V300"}, {"V210", "V100"}, {"V220", "V100"}};
    EXPECT_TRUE(StartMatchingVersion(app, "V100"));
    EXPECT_EQ(events, (Strings{"hand over", "start " + programOf("V210"), "exit 0"}));
}

TEST_F(VersionTableHandOver, NoListedVersionIsReportedAndTheProgramGoesOn) {
    EXPECT_FALSE(StartMatchingVersion(app, "V100"));
    EXPECT_TRUE(events.empty());  // the port stays open, nothing is started
    // With no pair whose second half is V100, nothing is handed over or started. A single OK
    // dialog reports the failure.
    EXPECT_EQ(dialogs.texts(), Strings{kFailText});
    EXPECT_EQ(dialogs.shown.at(0).buttons, Buttons::OK);
}

TEST_F(VersionTableHandOver, TheReportFollowsTheUserInterfaceLanguage) {
    app.UiLanguage = kChinese;
    EXPECT_FALSE(StartMatchingVersion(app, "V100"));
    // The failure text follows app.UiLanguage.
    EXPECT_EQ(dialogs.texts(), Strings{"未能启动，不存在此版本软件！"});
}

TEST_F(VersionTableHandOver, OnlyAPlainVersionNameBecomesAFolder) {
    // Only a software name of exactly "V" plus three digits is turned into a folder. Unlike
    // IsValidDataVersion, even a trailing space or NUL is rejected here. Rejection happens before
    // the hand-over hook runs.
    for (const std::string& software :
         Strings{"../", "..\\x", "V2/0", "v200", "V20", "", "V200 ", "V200\0"s, "/tmp", "V2000"}) {
        SCOPED_TRACE(software);
        // Events and dialogs are cleared so each name is judged on its own.
        events.clear();
        dialogs.shown.clear();
        app.versions.VersionPairs = {{"V300", "V300"}, {software, "V200"}};
        EXPECT_FALSE(StartMatchingVersion(app, "V200"));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(dialogs.texts(), Strings{kFailText});
    }
}

TEST_F(VersionTableHandOver, AProgramThatCannotBeStartedIsReportedAndTheProgramGoesOn) {
    launcher.canStart = false;
    EXPECT_FALSE(StartMatchingVersion(app, "V200"));
    // When the start fails, the hand-over has already run, but no exit follows. The program
    // reports the failure and keeps running.
    EXPECT_EQ(events, (Strings{"hand over", "start " + programOf("V200")}));
    EXPECT_EQ(dialogs.texts(), Strings{kFailText});
}

}  // namespace
}  // namespace rv38
