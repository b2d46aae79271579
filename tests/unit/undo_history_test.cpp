#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/app_context.h"
#include "core/app/undo_history.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/tones/tone_rules.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

// Everything but the fields that follow the windows.
Document withoutWindowFields(Document doc) {
    doc.Settings.DataVersion = FixedText<4>{};
    doc.Settings.WorkBand = 0;
    doc.Settings.CurrentPos = {};
    return doc;
}

void expectSameContent(const Document& a, const Document& b, const std::string& what) {
    EXPECT_TRUE(withoutWindowFields(a) == withoutWindowFields(b)) << what;
}

// Every kind of change an editor commits, made with the editors' own rules.
struct Change {
    std::string what;
    std::function<void(AppContext&)> make;
    std::function<void(AppContext&)> prepare = [](AppContext&) {};
};

std::vector<Change> everyKindOfChange() {
    return {
        {"a stored frequency cell", [](AppContext& app) { StoreChannelFrequency(app, kHfBank, 1, 3, 1, "27.1235"); }},
        {"a new channel in an empty row",
         [](AppContext& app) { StoreChannelFrequency(app, kHamBank, 2, 7, 1, "28.5000"); }},
        {"a deleted channel",
         [](AppContext& app) {
             DeleteChannel(app.Live, kHfBank, 1, ProgrammedSlots(app.Live.Store, kHfBank, 1).front());
         }},
        {"a details list choice",
         [](AppContext& app) {
             ChannelData& ch = app.Live.Store(kHfBank, 1, ProgrammedSlots(app.Live.Store, kHfBank, 1).front());
             ch.Mode = ch.Mode == kModeUSB ? kModeLSB : kModeUSB;
         }},
        {"Group Valid with the first channel it makes",
         [](AppContext& app) { ChooseGroupValid(app.Live, kHfBank, 5, 1); },
         [](AppContext& app) {
             for (int s = 1; s <= GroupSize(kHfBank, 5); ++s) DeleteChannel(app.Live, kHfBank, 5, s);
             app.Live.Settings.Options.GroupValid[kHfBank][5] = 0;
         }},
        {"an option choice that copies into the channels",
         [](AppContext& app) {
             const int now = app.Live.Settings.HfPublic;
             SaveOptFeat(app.Live, 59, now ? 0 : 1, now ? "0" : "1");
         }},
        {"a committed text box", [](AppContext& app) { CommitTxOffset(app.Live.Settings, "1.2"); }},
        {"a tone change with the roger references it reassigns",
         [](AppContext& app) {
             for (int n = 2; n <= kToneSequences; ++n) ChooseRepeat(app.Live, n, 0);
         }},
        {"a weather channel setting",
         [](AppContext& app) { WeatherSettingField(app.Live.Settings, WeatherSetting::Alert) ^= 1; }},
    };
}

struct HistoryTest : ::testing::Test {
    test::AppFixture f;
    AppContext& app = *f.app;

    HistoryTest() {
        MakeDefaultDocument(app);
        app.Live = test::RandomDocument(5);
        app.ResetHistory();
    }
};

TEST_F(HistoryTest, EveryKindOfStepUndoesAndRedoesExactly) {
    for (const Change& change : everyKindOfChange()) {
        app.Live = test::RandomDocument(5);
        change.prepare(app);
        app.ResetHistory();
        const Document start = app.Live;
        change.make(app);
        const Document after = app.Live;
        ASSERT_TRUE(app.CommitStep()) << change.what << ": no step recorded";
        EXPECT_EQ(app.History.UndoCount(), 1u) << change.what;
        ASSERT_TRUE(app.UndoStep()) << change.what;
        EXPECT_TRUE(app.Live == start) << change.what << ", undone";
        ASSERT_TRUE(app.RedoStep()) << change.what;
        EXPECT_TRUE(app.Live == after) << change.what << ", redone";
    }
}

TEST_F(HistoryTest, StepsFollowEachOtherAndANewStepDropsTheRedo) {
    const Document d0 = app.Live;
    StoreChannelFrequency(app, kHfBank, 1, 4, 1, "26.9650");
    app.NameStep({"Channel 4 frequency", "信道 4 频率"});
    ASSERT_TRUE(app.CommitStep());
    const Document d1 = app.Live;
    app.Live.Settings.Options.BeepOn ^= 1;
    ASSERT_TRUE(app.CommitStep());
    EXPECT_EQ(app.History.UndoName()->english, "Edit");  // no name given
    EXPECT_FALSE(app.History.UndoSlot()) << "a step of the settings only";

    ASSERT_TRUE(app.UndoStep());
    expectSameContent(app.Live, d1, "first undo");
    ASSERT_TRUE(app.UndoStep());
    expectSameContent(app.Live, d0, "second undo");
    EXPECT_FALSE(app.UndoStep());
    EXPECT_EQ(app.History.RedoName()->english, "Channel 4 frequency");
    // Where the step to redo lies, for the channel window to turn to.
    ASSERT_TRUE(app.History.RedoSlot());
    const auto place = ChannelStore::PlaceOf(*app.History.RedoSlot());
    EXPECT_EQ(std::tuple(place.bank, place.group), std::tuple(kHfBank, 1));
    EXPECT_EQ(ChannelStore::SlotIndex(place.bank, place.group, place.channel), *app.History.RedoSlot());

    ASSERT_TRUE(app.RedoStep());
    expectSameContent(app.Live, d1, "redo");
    app.Live.Settings.Options.Tot = static_cast<int16_t>(app.Live.Settings.Options.Tot + 1);
    ASSERT_TRUE(app.CommitStep());
    EXPECT_FALSE(app.History.CanRedo());
    EXPECT_EQ(app.History.UndoCount(), 2u);
}

// The place the channel window turns to on undo or redo: only a step of one group's
// channels has one; an option with channels following it, or channels of several groups,
// leave the window where it is.
TEST_F(HistoryTest, OnlyAStepOfOneGroupsChannelsHasAPlace) {
    struct Case {
        const char* what;
        std::function<void(Document&)> change;
        bool placed;
    };
    const Case cases[] = {
        {"a channel", [](Document& d) { d.Store(kHamBank, 3, 4).Scan ^= 1; }, true},
        {"two channels of one group with their group's bookkeeping",
         [](Document& d) {
             d.Store(kHfBank, 2, 4).Mode ^= 1;
             d.Store(kHfBank, 2, 9).Mode ^= 1;
             d.Settings.ChCount[kHfBank][2] ^= 1;
             d.Settings.Options.GroupValid[kHfBank][2] ^= 1;
             d.Settings.Options.EmgCh1[kHfBank][2] ^= 1;
         },
         true},
        {"channels of two groups",
         [](Document& d) {
             d.Store(kHfBank, 1, 1).Mode ^= 1;
             d.Store(kHamBank, 2, 1).Mode ^= 1;
         },
         false},
        {"an option with one channel following it",
         [](Document& d) {
             d.Settings.Options.CwEnable ^= 1;
             d.Store(kHamBank, 2, 1).Mode ^= 1;
         },
         false},
        {"an option alone", [](Document& d) { d.Settings.Options.Tot ^= 1; }, false},
    };
    for (const Case& c : cases) {
        app.ResetHistory();
        c.change(app.Live);
        ASSERT_TRUE(app.CommitStep()) << c.what;
        EXPECT_EQ(app.History.UndoSlot().has_value(), c.placed) << c.what;
        ASSERT_TRUE(app.UndoStep());
        EXPECT_EQ(app.History.RedoSlot().has_value(), c.placed) << c.what;
    }
}

TEST_F(HistoryTest, WindowFieldsAreNoStepAndUndoLeavesThem) {
    app.Live.Settings.WorkBand = 1;
    app.Live.Settings.CurrentPos[kHamBank][0] = 3;
    EXPECT_FALSE(app.CommitStep());
    EXPECT_FALSE(app.History.CanUndo());
    // Nor is what a save writes of the shown band into the model information.
    app.Live.Settings.Model.BandFlag = kHamBank;
    app.History.Absorb(app.Live);
    app.BandText = kHfBandText;
    PackSnapshot(app);
    ASSERT_EQ(app.Live.Settings.Model.BandFlag, kHfBank);
    EXPECT_FALSE(app.CommitStep());
    EXPECT_FALSE(app.History.CanUndo());

    app.Live.Store(kHamBank, 3, 1).Scan ^= 1;
    ASSERT_TRUE(app.CommitStep());
    app.Live.Settings.CurrentPos[kHamBank][3] = 9;  // the user moved on to another row
    ASSERT_TRUE(app.UndoStep());
    EXPECT_EQ(app.Live.Settings.WorkBand, 1);
    EXPECT_EQ(app.Live.Settings.CurrentPos[kHamBank][0], 3);
    EXPECT_EQ(app.Live.Settings.CurrentPos[kHamBank][3], 9);
}

TEST_F(HistoryTest, UndoingToTheSavedStateIsUnmodified) {
    app.CurrentFileName = f.file("saved.dat");
    ASSERT_TRUE(SaveDataFile(app));
    app.ResetHistory();
    ASSERT_FALSE(IsModified(app));
    ASSERT_NE(StoreChannelFrequency(app, kHfBank, 1, 5, 1, "27.0050"), StoreResult::Nothing);
    ASSERT_TRUE(app.CommitStep());
    app.Live.Settings.Options.MicGain = static_cast<int16_t>(app.Live.Settings.Options.MicGain + 1);
    app.CommitStep();
    EXPECT_TRUE(IsModified(app));
    app.UndoStep();
    EXPECT_TRUE(IsModified(app));
    app.UndoStep();
    EXPECT_FALSE(IsModified(app));
    app.RedoStep();
    EXPECT_TRUE(IsModified(app));
}

TEST_F(HistoryTest, OpeningOrNewClearsTheHistory) {
    app.CurrentFileName = f.file("doc.dat");
    ASSERT_TRUE(SaveDataFile(app));
    const auto steps = [&] { return app.History.UndoCount() + app.History.RedoCount(); };
    auto makeSteps = [&] {
        app.Live.Store(kHfBank, 1, 1).Busy ^= 1;
        app.CommitStep();
        app.Live.Store(kHfBank, 1, 1).Busy ^= 1;
        app.CommitStep();
        app.UndoStep();
        ASSERT_EQ(steps(), 2u);
    };
    makeSteps();
    ASSERT_EQ(OpenDataFile(app, f.file("doc.dat")), OpenResult::Loaded);
    EXPECT_EQ(steps(), 0u);
    makeSteps();
    LoadDefaultDocument(app);
    EXPECT_EQ(steps(), 0u);
}

TEST(UndoHistoryBounds, TheOldestStepsGoFirst) {
    Document doc = test::RandomDocument(9);
    UndoHistory byCount(HistoryLimits{3, kHistoryBytes});
    byCount.Reset(doc);
    for (int i = 1; i <= 5; ++i) {
        doc.Settings.Options.Tot = static_cast<int16_t>(i);
        byCount.Commit(doc, {"step " + std::to_string(i), ""});
    }
    EXPECT_EQ(byCount.UndoCount(), 3u);
    while (byCount.Undo(doc)) {
    }
    EXPECT_EQ(doc.Settings.Options.Tot, 2);  // steps 1 and 2 were dropped

    // A step of the settings holds one settings record: the byte bound counts them.
    UndoHistory bySize(HistoryLimits{500, 2 * sizeof(RadioSettings)});  // room for one settings step
    bySize.Reset(doc);
    for (int i = 1; i <= 4; ++i) {
        doc.Settings.Options.Tot = static_cast<int16_t>(10 + i);
        bySize.Commit(doc, {"settings", ""});
    }
    EXPECT_EQ(bySize.UndoCount(), 1u);
    EXPECT_LE(bySize.Bytes(), 2 * sizeof(RadioSettings));

    UndoHistory full;
    full.Reset(doc);
    for (int i = 0; i < 600; ++i) {
        doc.Store(kHfBank, 1 + i % 10, 1 + i % 60).Scan ^= 1;
        full.Commit(doc, {"scan", ""});
    }
    EXPECT_EQ(full.UndoCount(), kHistorySteps);
    EXPECT_LT(full.Bytes(), kHistoryBytes);
}

TEST(UndoHistoryTexts, EntriesNameTheStepInTheInterfaceLanguage) {
    const StepName step{"Channel 7 frequency", "信道 7 频率"};
    EXPECT_EQ(UndoEntryText(&step, kEnglish), "&Undo Channel 7 frequency");
    EXPECT_EQ(RedoEntryText(&step, kEnglish), "Re&do Channel 7 frequency");
    EXPECT_EQ(UndoEntryText(&step, kChinese), "撤销 信道 7 频率(&U)");
    EXPECT_EQ(UndoEntryText(nullptr, kEnglish), "&Undo");
    EXPECT_EQ(RedoEntryText(nullptr, kChinese), "重做(&D)");
    // What the status bar says once it is done.
    EXPECT_EQ(UndoneText(step, kEnglish), "Undone: Channel 7 frequency");
    EXPECT_EQ(RedoneText(step, kChinese), "已重做：信道 7 频率");
    EXPECT_EQ(UndoneText(StepName{}, kEnglish), "Undone");
}

}  // namespace
}  // namespace rv38
