/*
 * Tests the rules for the numbered tone sequences used as roger beeps. A sequence is usable when
 * its repeat count Head1 is positive and at least one step has a positive length; channel and
 * public roger references must point at a usable one. The file covers ReassignRogerBeeps, which
 * moves stale references to the first usable sequence, and the editor actions ChooseRepeat and
 * ChooseLength, which refuse any change that would leave no sequence usable. It also covers the
 * editor's lists and the mapping from stored values to list positions, the bar-graph layout, the
 * preview play plan, and the generated sine samples. MakeUsable and Program build the settings and
 * channels each test needs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/label_tables.h"
#include "core/base/tone_samples.h"
#include "core/editing/tones/tone_rules.h"
#include "core/model/document.h"

namespace rv38 {
namespace {

// Bank index passed as the first argument of Document::Store.
constexpr int kHf = 0;
constexpr int kHam = 1;

// Sequence n plays: repeat count 1 and one step of length 10 (100 ms).
void MakeUsable(RadioSettings& s, int n) {
    s.Tones[n].Head1 = 1;
    s.Tones[n].Step[1] = ToneStep{100, 10};
}

// Marks the slot as programmed (Valid 1 and ChNo set) with the given roger reference, and returns
// it so tests can set more fields. Slots never passed through here keep their reference when
// references are reassigned.
ChannelData& Program(Document& doc, int bank, int group, int channel, int roger) {
    ChannelData& c = doc.Store(bank, group, channel);
    c.ChNo = static_cast<int16_t>(channel);
    c.Valid = 1;
    c.Roger = static_cast<int16_t>(roger);
    return c;
}

// ---- Which sequences play --------------------------------------------------------------

TEST(ToneRules, UsableNeedsARepeatCountAndALength) {
    struct Case {
        const char* what;
        int head1;
        int step;
        int length;
        int n;
        bool usable;
    };
    const Case cases[] = {
        {"repeat and a length", 1, 1, 1, 3, true}, {"only the last step has a length", 10, 14, 1, 3, true},
        {"repeat off", 0, 1, 20, 3, false},        {"negative repeat", -1, 1, 20, 3, false},
        {"every length 0", 5, 1, 0, 3, false},     {"negative length", 5, 1, -4, 3, false},
        {"sequence 0", 1, 1, 1, 0, false},         {"sequence 9", 1, 1, 1, 9, false},
        {"negative sequence", 1, 1, 1, -1, false},
    };
    // Every sequence gets the same values, so only the sequence number c.n decides the "sequence
    // 0", "sequence 9" and negative cases.
    for (const Case& c : cases) {
        RadioSettings s;
        for (int n = 1; n <= kToneSequences; ++n) {
            s.Tones[n].Head1 = static_cast<int16_t>(c.head1);
            s.Tones[n].Step[c.step].Length = static_cast<int16_t>(c.length);
        }
        EXPECT_EQ(IsUsableSequence(s, c.n), c.usable) << c.what;
    }
}

TEST(ToneRules, CountFirstAndFallbackWithNoneUsable) {
    RadioSettings s;
    EXPECT_EQ(CountUsableSequences(s), 0);
    EXPECT_EQ(FirstUsableSequence(s), 1);
    // With nothing usable, both the first usable sequence and the fallback are 1.
    EXPECT_EQ(UsableSequenceOr(s, 0), 1);
    EXPECT_EQ(UsableSequenceOr(s, 5), 1);
}

TEST(ToneRules, CountFirstAndFallbackWithSomeUsable) {
    RadioSettings s;
    MakeUsable(s, 3);
    MakeUsable(s, 6);
    s.Tones[1].Head1 = 4;  // no length: still unusable
    EXPECT_EQ(CountUsableSequences(s), 2);
    EXPECT_EQ(UsableSequences(s), (std::vector<int>{3, 6}));
    EXPECT_EQ(FirstUsableSequence(s), 3);
    EXPECT_EQ(UsableSequenceOr(s, 6), 6);
    EXPECT_EQ(UsableSequenceOr(s, 3), 3);
    // UsableSequenceOr keeps n only when n itself is usable; any other n, including out-of-range
    // ones, gets the first usable sequence, here 3.
    for (int n : {0, 1, 4, 9, -2}) EXPECT_EQ(UsableSequenceOr(s, n), 3) << n;
}

// ---- Keeping references on a usable sequence -------------------------------------------

// Sequences 2 and 5 play; channels across both banks refer to a mix of usable and
// unusable sequences.
class RogerReferences : public ::testing::Test {
protected:
    // Only sequences 2 and 5 are usable, so 2 is the first usable sequence and the target of every
    // reassignment unless a test changes that.
    RogerReferences() {
        MakeUsable(doc.Settings, 2);
        MakeUsable(doc.Settings, 5);
    }
    int16_t roger(int bank, int group, int channel) const { return doc.Store(bank, group, channel).Roger; }

    Document doc;
};

// References to the unusable sequences 1, 0, 8, 7, 3 and 12 all become 2. The reference to 5
// stays, and PubRoger 1 follows the same rule as the channels.
TEST_F(RogerReferences, VisitedChannelsAndThePublicChannelMoveToTheFirstUsable) {
    Program(doc, kHf, 1, 1, 1);
    Program(doc, kHf, 1, 60, 0);
    Program(doc, kHf, 10, 7, 8);
    Program(doc, kHf, 3, 2, 5);  // usable: kept
    Program(doc, kHam, 1, 1, 7);
    Program(doc, kHam, 10, 99, 3);  // HAM memory group
    Program(doc, kHam, 9, 60, 12);
    doc.Settings.Options.PubRoger = 1;

    ReassignRogerBeeps(doc);

    EXPECT_EQ(roger(kHf, 1, 1), 2);
    EXPECT_EQ(roger(kHf, 1, 60), 2);
    EXPECT_EQ(roger(kHf, 10, 7), 2);
    EXPECT_EQ(roger(kHf, 3, 2), 5);
    EXPECT_EQ(roger(kHam, 1, 1), 2);
    EXPECT_EQ(roger(kHam, 10, 99), 2);
    EXPECT_EQ(roger(kHam, 9, 60), 2);
    EXPECT_EQ(doc.Settings.Options.PubRoger, 2);
}

// The groups after the lettered ones move as every other group's channels do; unprogrammed
// slots keep what they hold.
TEST_F(RogerReferences, LaterGroupsMoveAndUnprogrammedSlotsKeepTheirReference) {
    const std::pair<int, int> later[] = {{kHf, 12}, {kHf, 11}, {kHf, 13}, {kHf, 14}, {kHf, 15}, {kHam, 11}};
    for (const auto& [bank, group] : later) Program(doc, bank, group, 1, 1);
    // Setting Roger directly leaves Valid unset, so this slot counts as unprogrammed.
    doc.Store(kHf, 1, 5).Roger = 7;  // never programmed
    doc.Store(kHam, 2, 6).Roger = 0;
    doc.Settings.Options.PubRoger = 5;

    ReassignRogerBeeps(doc);
    for (const auto& [bank, group] : later) EXPECT_EQ(roger(bank, group, 1), 2) << bank << "/" << group;
    EXPECT_EQ(roger(kHf, 1, 5), 7);
    EXPECT_EQ(roger(kHam, 2, 6), 0);
    EXPECT_EQ(doc.Settings.Options.PubRoger, 5);
}

// With 5 switched off, 2 is the only usable sequence; turning its repeat off is refused and
// nothing in the document changes.
TEST_F(RogerReferences, TheOnlyUsableSequenceCannotBeSwitchedOffByRepeat) {
    doc.Settings.Tones[5].Head1 = 0;
    Program(doc, kHf, 1, 1, 2);
    const Document before = doc;

    EXPECT_FALSE(ChooseRepeat(doc, 2, 0));
    EXPECT_EQ(doc, before);
}

TEST_F(RogerReferences, RepeatOffIsRefusedInAnySequenceWhileOnlyOneIsUsable) {
    // The list refuses "Off" whenever exactly one sequence plays, even for a sequence
    // that is not the one playing.
    doc.Settings.Tones[5].Head1 = 0;
    doc.Settings.Tones[7].Head1 = 3;  // no lengths: unusable
    const Document before = doc;

    EXPECT_FALSE(ChooseRepeat(doc, 7, 0));
    EXPECT_EQ(doc, before);
}

// Switching 2 off leaves 5 as the first usable sequence. Only the sequence numbers move; the
// RogerOn and PubRogerOn flags stay as they were.
TEST_F(RogerReferences, RepeatOffIsAcceptedWithTwoUsableAndReferencesMove) {
    // A moved channel beeps as it did, now with the sequence that plays: one that beeped
    // still beeps, one switched off stays off.
    Program(doc, kHf, 1, 1, 2).RogerOn = 1;
    Program(doc, kHf, 1, 50, 2).RogerOn = 0;
    Program(doc, kHf, 12, 1, 2);  // HF L, moved as well
    Program(doc, kHam, 10, 50, 2);
    Program(doc, kHam, 3, 3, 5);
    doc.Settings.Options.PubRoger = 2;
    doc.Settings.Options.PubRogerOn = 1;

    EXPECT_TRUE(ChooseRepeat(doc, 2, 0));

    EXPECT_EQ(doc.Settings.Tones[2].Head1, 0);
    EXPECT_EQ(roger(kHf, 1, 1), 5);
    EXPECT_EQ(doc.Store(kHf, 1, 1).RogerOn, 1);
    EXPECT_EQ(roger(kHf, 1, 50), 5);
    EXPECT_EQ(doc.Store(kHf, 1, 50).RogerOn, 0);
    EXPECT_EQ(doc.Settings.Options.PubRogerOn, 1);
    EXPECT_EQ(roger(kHf, 12, 1), 5);
    EXPECT_EQ(roger(kHam, 10, 50), 5);
    EXPECT_EQ(roger(kHam, 3, 3), 5);
    EXPECT_EQ(doc.Settings.Options.PubRoger, 5);
}

// A value equal to the stored one is accepted without running a reassignment, so the stale
// reference to 7 survives. Sequence 5's repeat is already 0 here.
TEST_F(RogerReferences, ChoosingTheStoredRepeatChangesNothing) {
    doc.Settings.Tones[5].Head1 = 0;
    Program(doc, kHf, 1, 1, 7);  // unusable, but no reassignment runs
    const Document before = doc;

    EXPECT_TRUE(ChooseRepeat(doc, 2, 1));
    EXPECT_TRUE(ChooseRepeat(doc, 5, 0));
    EXPECT_EQ(doc, before);
}

// Sequence 1 has a length but repeat 0, and the channel refers to the unusable 4. Giving 1 a
// repeat of 6 makes 1 the first usable sequence, so the channel moves to 1 rather than to 5.
TEST_F(RogerReferences, SwitchingASequenceOnPullsReferencesOffAnUnusableOne) {
    doc.Settings.Tones[2].Head1 = 0;
    doc.Settings.Tones[1].Step[4].Length = 3;
    Program(doc, kHf, 2, 2, 4);

    EXPECT_TRUE(ChooseRepeat(doc, 1, 6));

    EXPECT_EQ(doc.Settings.Tones[1].Head1, 6);
    EXPECT_EQ(roger(kHf, 2, 2), 1);
}

// The refusal treats step 9 as empty because its 300 shows as 0 in the list, which leaves step 3
// as the last length. Once step 4 has a length, step 3 may be cleared, and then step 4 in turn
// becomes the one that cannot be.
TEST_F(RogerReferences, TheLastLengthOfTheOnlyUsableSequenceCannotBeCleared) {
    doc.Settings.Tones[5].Head1 = 0;
    ToneSeq& seq = doc.Settings.Tones[2];
    seq.Step[1].Length = 0;
    seq.Step[3].Length = 5;
    seq.Step[9].Length = 300;  // no entry in the list: it shows 0

    const Document before = doc;
    EXPECT_FALSE(ChooseLength(doc, 2, 3, 0));
    EXPECT_EQ(doc, before);

    EXPECT_TRUE(ChooseLength(doc, 2, 4, 7));
    EXPECT_TRUE(ChooseLength(doc, 2, 3, 0));
    EXPECT_EQ(seq.Step[3].Length, 0);
    EXPECT_EQ(seq.Step[4].Length, 7);
    EXPECT_FALSE(ChooseLength(doc, 2, 4, 0));
    EXPECT_EQ(seq.Step[4].Length, 7);
}

// Clearing step 1 empties sequence 2, which is allowed while 5 still plays; references to 2 then
// move to 5.
TEST_F(RogerReferences, ClearingLengthsIsAcceptedWithTwoUsableAndReferencesMove) {
    Program(doc, kHam, 4, 10, 2);
    doc.Settings.Options.PubRoger = 2;

    EXPECT_TRUE(ChooseLength(doc, 2, 1, 0));

    EXPECT_EQ(doc.Settings.Tones[2].Step[1].Length, 0);
    EXPECT_EQ(roger(kHam, 4, 10), 5);
    EXPECT_EQ(doc.Settings.Options.PubRoger, 5);
}

TEST_F(RogerReferences, ChoosingTheStoredLengthOrAStepThatIsNotThereChangesNothing) {
    Program(doc, kHf, 1, 1, 7);
    const Document before = doc;

    // The stored length is accepted unchanged. Step 0, step 15, sequence 9 and sequence 0 are
    // refused, all leaving the document untouched.
    EXPECT_TRUE(ChooseLength(doc, 2, 1, 10));
    EXPECT_FALSE(ChooseLength(doc, 2, 0, 4));
    EXPECT_FALSE(ChooseLength(doc, 2, 15, 4));
    EXPECT_FALSE(ChooseLength(doc, 9, 1, 4));
    EXPECT_FALSE(ChooseRepeat(doc, 0, 1));
    EXPECT_EQ(doc, before);
}

// ---- The editor's lists ----------------------------------------------------------------

TEST(ToneRules, ListsInBothLanguages) {
    // Repeat has "Off" plus 1 to 10, which makes 11 entries. Frequency has "None" plus codes 40 to
    // 255 times 10 Hz, which makes 217 entries. Duration has 0 to 255 times 10 ms, which makes 256
    // entries.
    for (int language : {kEnglish, kChinese}) {
        const auto repeat = RepeatEntries(language);
        ASSERT_EQ(repeat.size(), 11u);
        EXPECT_EQ(repeat[1], "1");
        EXPECT_EQ(repeat.back(), "10");

        const auto freq = FrequencyEntries(language);
        ASSERT_EQ(freq.size(), 217u);
        EXPECT_EQ(freq[1], "400");
        EXPECT_EQ(freq[2], "410");
        EXPECT_EQ(freq.back(), "2550");
    }
    EXPECT_EQ(RepeatEntries(kEnglish)[0], "Off");
    EXPECT_EQ(RepeatEntries(kChinese)[0], "关");
    EXPECT_EQ(FrequencyEntries(kEnglish)[0], "None");
    EXPECT_EQ(FrequencyEntries(kChinese)[0], "无");

    const auto durations = DurationEntries();
    ASSERT_EQ(durations.size(), 256u);
    EXPECT_EQ(durations[0], "0");
    EXPECT_EQ(durations[1], "10");
    EXPECT_EQ(durations[37], "370");
    EXPECT_EQ(durations.back(), "2550");
}

// Repeat values 0 to 10 and durations 0 to 255 show at their own position. A frequency code from
// 40 to 255 shows at code minus 39, so 40 gives 1 and 255 gives 216. Anything else shows position
// 0.
TEST(ToneRules, StoredValuesWithoutAnEntryShowTheFirst) {
    struct Case {
        int value, repeat, duration, frequency;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {1, 1, 1, 0},       {10, 10, 10, 0}, {11, 0, 11, 0}, {25, 0, 25, 0}, {39, 0, 39, 0},
        {40, 0, 40, 1}, {255, 0, 255, 216}, {256, 0, 0, 0},  {-1, 0, 0, 0},  {-40, 0, 0, 0}, {32767, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownRepeat(c.value), c.repeat) << c.value;
        EXPECT_EQ(ShownDuration(c.value), c.duration) << c.value;
        EXPECT_EQ(ShownFrequency(c.value), c.frequency) << c.value;
    }
}

// FrequencyCodeOf undoes ShownFrequency for every listed code, and position 0 ("None") maps back
// to code 0.
TEST(ToneRules, FrequencyEntryAndCodeAgree) {
    const auto entries = FrequencyEntries(kEnglish);
    EXPECT_EQ(FrequencyCodeOf(0), 0);
    for (int code = 40; code <= 255; ++code) {
        const int shown = ShownFrequency(code);
        ASSERT_EQ(entries[static_cast<std::size_t>(shown)], std::to_string(code * 10)) << code;
        EXPECT_EQ(FrequencyCodeOf(shown), code);
    }
}

// Tone 25 has no list entry and shows "None", but edits to the same step's length or the repeat
// count do not overwrite it.
TEST(ToneRules, AnUnlistedFrequencyShowsNoneButIsKept) {
    Document doc;
    MakeUsable(doc.Settings, 1);
    doc.Settings.Tones[1].Step[2].Tone = 25;

    EXPECT_EQ(FrequencyEntries(kEnglish)[static_cast<std::size_t>(ShownFrequency(25))], "None");
    ASSERT_TRUE(ChooseLength(doc, 1, 2, 4));
    ASSERT_TRUE(ChooseRepeat(doc, 1, 3));
    EXPECT_EQ(doc.Settings.Tones[1].Step[2].Tone, 25);
}

// ---- Bar graph -------------------------------------------------------------------------

using BarRow = std::array<int, 5>;  // left, top, right, bottom, odd

// Flattens each Bar into an array so whole layouts compare with a single EXPECT_EQ.
std::vector<BarRow> Rows(const std::vector<Bar>& bars) {
    std::vector<BarRow> out;
    for (const Bar& b : bars) out.push_back({b.left, b.top, b.right, b.bottom, b.odd ? 1 : 0});
    return out;
}

// Fills sequence 4 with repeat 1 and the given steps; steps not listed stay at their defaults.
RadioSettings WithSteps(std::vector<std::array<int, 3>> steps) {  // step, tone, length
    RadioSettings s;
    s.Tones[4].Head1 = 1;
    for (const auto& [j, tone, length] : steps) {
        s.Tones[4].Step[j] = ToneStep{static_cast<int16_t>(tone), static_cast<int16_t>(length)};
    }
    return s;
}

// The drawn area is inset 50 on each side, giving 600 by 256 pixels. Lengths 10:20:30 out of 60
// give widths of 100, 200 and 300. A tone code rises one pixel per unit from the bottom at 306, so
// 100 has its top at 206 and 0 is a flat bar. The odd flag follows the step number (steps 1, 4 and
// 7), not the drawing order.
TEST(ToneDrawing, WidthsFollowTheLengthsAndFillTheArea) {
    // Steps 1, 4 and 7 with lengths 10 : 20 : 30; the steps between have no length and
    // take no room. Height 356 gives 256 units for the tallest tone.
    const RadioSettings s = WithSteps({{{1, 100, 10}, {2, 200, 0}, {4, 255, 20}, {7, 0, 30}}});
    const std::vector<BarRow> expected = {
        {50, 206, 150, 306, 1},
        {150, 51, 350, 306, 0},
        {350, 306, 650, 306, 1},
    };
    EXPECT_EQ(Rows(DrawSequence(s, 4, 700, 356)), expected);
}

// The inner area is 100 by 100, so the right edge 117 is 50 + 67, and the tops are 150 - 40 = 110
// and 150 - 61 = 89.
TEST(ToneDrawing, SizesAreRoundedNotCut) {
    // W = 100, H = 100: widths 66.7 and 33.3, heights 39.8 and 60.5.
    const RadioSettings s = WithSteps({{{1, 102, 2}, {2, 155, 1}}});
    const std::vector<BarRow> expected = {
        {50, 110, 117, 150, 1},
        {117, 89, 150, 150, 0},
    };
    EXPECT_EQ(Rows(DrawSequence(s, 4, 200, 200)), expected);
}

// Step 1 is skipped, so the first drawn bar is step 2, with odd 0. Tone 999 is held to 255 (top
// 51), and -7 is drawn flat.
TEST(ToneDrawing, DamagedValuesDrawSafely) {
    // A negative length takes no room; a tone code beyond one byte is drawn at the top.
    const RadioSettings s = WithSteps({{{1, 80, -5}, {2, 999, 10}, {3, -7, 10}}});
    const std::vector<BarRow> expected = {
        {50, 51, 350, 306, 0},
        {350, 306, 650, 306, 1},
    };
    EXPECT_EQ(Rows(DrawSequence(s, 4, 700, 356)), expected);
}

// Sequence 9 draws nothing even though sequence 4 has a length.
TEST(ToneDrawing, NothingWithoutLengths) {
    EXPECT_TRUE(DrawSequence(WithSteps({{{1, 100, 0}}}), 4, 700, 356).empty());
    EXPECT_TRUE(DrawSequence(WithSteps({{{1, 100, -3}}}), 4, 700, 356).empty());
    EXPECT_TRUE(DrawSequence(WithSteps({{{1, 100, 10}}}), 9, 700, 356).empty());
}

// ---- Preview ---------------------------------------------------------------------------

std::vector<std::array<int, 2>> Plan(const RadioSettings& s, int n) {
    // Flattens each PlayStep into {hz, ms} for comparison.
    std::vector<std::array<int, 2>> out;
    for (const PlayStep& p : PlaySequence(s, n)) out.push_back({p.hz, p.ms});
    return out;
}

// Tone codes are tens of Hz and lengths tens of ms. Head1 2 plays the list twice, and Head2 15
// adds a 150 ms silence after each pass, including the last. Step 3 has no length and is skipped.
// The 40 Hz step becomes silence while 50 Hz plays.
TEST(TonePlan, StepsSilencesAndThePauseAfterEachRepetition) {
    RadioSettings s;
    ToneSeq& seq = s.Tones[6];
    seq.Head1 = 2;
    seq.Head2 = 15;
    seq.Step[1] = ToneStep{100, 10};  // 1000 Hz, 100 ms
    seq.Step[2] = ToneStep{0, 10};    // "None": 100 ms of silence
    seq.Step[3] = ToneStep{120, 0};   // no length: skipped
    seq.Step[4] = ToneStep{4, 3};     // 40 Hz is below hearing: silence
    seq.Step[5] = ToneStep{5, 1};     // 50 Hz is played
    seq.Step[14] = ToneStep{255, 255};

    const std::vector<std::array<int, 2>> once = {
        {1000, 100}, {0, 100}, {0, 30}, {50, 10}, {2550, 2550}, {0, 150},
    };
    std::vector<std::array<int, 2>> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Plan(s, 6), twice);
    EXPECT_TRUE(PreparePlay(s, 6));
}

// With Head2 0 no silence entry is added between or after the three passes.
TEST(TonePlan, NoPauseEntryWhenThePauseIsZero) {
    RadioSettings s;
    s.Tones[1].Head1 = 3;
    s.Tones[1].Step[7] = ToneStep{44, 2};
    const std::vector<std::array<int, 2>> expected = {{440, 20}, {440, 20}, {440, 20}};
    EXPECT_EQ(Plan(s, 1), expected);
}

TEST(TonePlan, RepeatOffPlaysNothing) {
    RadioSettings s;
    s.Tones[2].Step[1] = ToneStep{100, 10};
    s.Tones[2].Head2 = 10;
    for (int head1 : {0, -1}) {
        s.Tones[2].Head1 = static_cast<int16_t>(head1);
        EXPECT_TRUE(PlaySequence(s, 2).empty()) << head1;
        // PreparePlay only needs a length somewhere in a valid sequence; it does not look at the
        // repeat count.
        EXPECT_TRUE(PreparePlay(s, 2)) << head1;  // Play is pressed, nothing sounds
    }
}

// Every field is held to 0..255 before scaling. The tone 999 and length 300 give 2550 Hz for 2550
// ms, and tone -20 gives silence. Step 3's negative length drops it, and the last entry is the
// pause from Head2 400 held to 255.
TEST(TonePlan, DamagedValuesAreHeldToOneByte) {
    RadioSettings s;
    s.Tones[3].Head1 = 1;
    s.Tones[3].Head2 = 400;
    s.Tones[3].Step[1] = ToneStep{999, 300};
    s.Tones[3].Step[2] = ToneStep{-20, 10};
    s.Tones[3].Step[3] = ToneStep{100, -10};
    const std::vector<std::array<int, 2>> expected = {{2550, 2550}, {0, 100}, {0, 2550}};
    EXPECT_EQ(Plan(s, 3), expected);
}

TEST(TonePlan, PrepareNeedsSomeLength) {
    RadioSettings s;
    for (int n = 1; n <= kToneSequences; ++n) s.Tones[n].Head1 = 1;
    EXPECT_FALSE(PreparePlay(s, 1));
    s.Tones[1].Step[1].Length = -5;
    EXPECT_FALSE(PreparePlay(s, 1));
    s.Tones[1].Step[14].Length = 1;
    EXPECT_TRUE(PreparePlay(s, 1));
    EXPECT_FALSE(PreparePlay(s, 0));
    EXPECT_FALSE(PreparePlay(s, 9));
    EXPECT_TRUE(PlaySequence(s, 9).empty());
}

// ---- Samples ---------------------------------------------------------------------------

int ZeroCrossings(const std::vector<short>& samples) {
    // Counts sign changes between non-zero samples; zeros are skipped, so a run of zeros does not
    // split or add a crossing.
    int crossings = 0;
    int previous = 0;
    for (short v : samples) {
        if (v == 0) continue;
        const int sign = v > 0 ? 1 : -1;
        if (previous != 0 && sign != previous) ++crossings;
        previous = sign;
    }
    return crossings;
}

TEST(TonePlan, SamplesAreASineOfTheRightPitchAndLength) {
    struct Case {
        int hz, ms, rate;
    };
    const Case cases[] = {
        {400, 100, 44100}, {1000, 250, 44100}, {2550, 100, 44100}, {400, 100, 8000},
        {1000, 30, 8000},  {2550, 200, 8000},  {440, 7, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.ms) + " ms at " + std::to_string(c.rate));
        const auto samples = ToneSamples(c.hz, c.ms, c.rate);
        // The sample count is rate times ms divided by 1000, with the fraction dropped; 440 Hz for
        // 7 ms at 22050 gives 154 samples.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(static_cast<long long>(c.rate) * c.ms / 1000));
        // A sine crosses zero twice per cycle; the tolerance of 2 allows for partial cycles at
        // either end.
        EXPECT_NEAR(ZeroCrossings(samples), 2.0 * c.hz * c.ms / 1000.0, 2.0);

        int peak = 0;
        for (short v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 0.25 * 32767);
        EXPECT_LT(peak, 0.35 * 32767);
        // Starts and ends near silence, so consecutive steps do not click.
        EXPECT_LT(std::abs(static_cast<int>(samples.front())), 330);
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 330);
    }
}

TEST(TonePlan, SilenceAndEmptySamples) {
    // A zero or negative frequency still yields samples for the full length, all zero: 50 ms at
    // 8000 gives 400.
    for (int hz : {0, -400}) {
        const auto silence = ToneSamples(hz, 50, 8000);
        ASSERT_EQ(silence.size(), 400u) << hz;
        EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](short v) { return v == 0; })) << hz;
    }
    // Zero or negative length, or a zero sample rate, yields no samples at all.
    EXPECT_TRUE(ToneSamples(1000, 0, 44100).empty());
    EXPECT_TRUE(ToneSamples(1000, -10, 44100).empty());
    EXPECT_TRUE(ToneSamples(1000, 100, 0).empty());
}

}  // namespace
}  // namespace rv38
