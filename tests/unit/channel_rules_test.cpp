/*
 * Checks the rules for editing channels directly in a document. It covers typing a frequency into
 * a group's grid through StoreChannelFrequency, deleting channels and programming them again, the
 * detail choices of one channel (repeater, roger, tones, UK flag), and switching a group on or
 * off. The storing tests share the ChannelStoring fixture: its constructor prepares the app's live
 * document, and its dialog recorder collects whatever each store shows. The slot, detail and
 * group-settings tests build a bare Document or ChannelData instead. After each add or delete the
 * tests also check the group's channel references (emergency, group and dual-watch channels),
 * because storing moves them to channels that remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_rules.h"
#include "core/model/channel_store.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"

namespace rv38 {
namespace {

// Bank indices as Store, ChCount and the option arrays take them; bank 2 lies past both and
// GridRows gives it no rows.
constexpr int kHf = 0;
constexpr int kHam = 1;

std::string Stored(const FixedText<8>& text) { return TrimAtNul(text.str()); }

// Channels from..to of a group with factory values at the given shown frequency.
void Program(Document& doc, int bank, int group, int from, int to, std::string_view freq = "28.015000") {
    // ASSERT_TRUE in a void helper leaves only this helper on failure, so the calling test goes on
    // and its later expectations may fail as well.
    for (int c = from; c <= to; ++c) ASSERT_TRUE(MakeChannel(doc, bank, group, c, freq));
}

// The text entries a channel list is expected to show, in order, for channels from..to.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
}

// A HAM document (the app's band) whose group A holds channels 1..10 and 41..46; group B
// is on but has high channels only, every other group is off.
class ChannelStoring : public ::testing::Test {
protected:
    // Group A ends with 16 programmed channels and group B with 6; both are switched on here so
    // the low-channel rule and the reference checks treat them as groups in use.
    ChannelStoring() {
        Program(doc(), kHam, 1, 1, 10);
        Program(doc(), kHam, 1, 41, 46);
        Program(doc(), kHam, 2, 41, 46);
        opts().GroupValid[kHam][1] = 1;
        opts().GroupValid[kHam][2] = 1;
    }

    // The app's live document, the one StoreChannelFrequency reads and changes.
    Document& doc() { return f.app->Live; }
    RadioOptions& opts() { return doc().Settings.Options; }
    ChannelData& slot(int channel, int group = 1) { return doc().Store(kHam, group, channel); }
    // The group's channel count, which storing keeps in step with adds and deletes.
    int16_t count(int group = 1) { return doc().Settings.ChCount[kHam][group]; }
    // Row is the channel slot; column 1 sets the transmit frequency and column 2 the receive one,
    // as ChangesAFrequencyOfAChannel shows.
    StoreResult store(int row, int col, std::string text, int group = 1) {
        return StoreChannelFrequency(*f.app, kHam, group, row, col, std::move(text));
    }
    // Everything the dialogs showed since the fixture was made; tests that check per case clear
    // f.dialogs.shown first.
    std::vector<std::string> messages() const { return f.dialogs.texts(); }
    std::string outOfRange() const { return f.app->message(Msg::FrequencyOutOfRange); }

    // Constructed before the constructor body runs, so the document the body programs already
    // exists.
    test::AppFixture f;
};

// Row 12 was never programmed in group A, which holds 1..10 and 41..46, so the typed frequency
// fills both Tx and Rx. The other fields take factory values: scan, NB/ANL and roger sequence 1
// with roger off, repeater shift 1, public, mode 0.
TEST_F(ChannelStoring, TypingInAnEmptyRowMakesAFactoryChannel) {
    const int before = count();
    EXPECT_EQ(store(12, 1, "28.1"), StoreResult::Added);

    const ChannelData& ch = slot(12);
    EXPECT_EQ(ch.ChNo, 12);
    EXPECT_EQ(ch.Valid, 1);
    EXPECT_EQ(Stored(ch.TxFreq), "281000");
    EXPECT_EQ(Stored(ch.RxFreq), "281000");
    EXPECT_EQ(ch.Scan, 1);
    EXPECT_EQ(ch.NbAnl, 1);
    EXPECT_EQ(ch.Roger, 1);
    EXPECT_EQ(ch.RogerOn, 0);
    EXPECT_EQ(ch.RepShift, 1);
    EXPECT_EQ(ch.Public, 1);
    EXPECT_EQ(ch.Mode, 0);
    EXPECT_EQ(count(), before + 1);
    EXPECT_TRUE(messages().empty());
}

// The VFO has a single row whose first column is not edited; while the VFO is empty, its second
// column programs it with the typed frequency in both Tx and Rx.
TEST_F(ChannelStoring, TheSecondColumnProgramsAnEmptyVfo) {
    const int vfo = VfoGroup(kHam);
    ASSERT_NE(slot(1, vfo).Valid, 1) << "a new document's VFO is not programmed";
    // Column 1 is refused even with valid text, and an empty column 2 adds nothing.
    EXPECT_EQ(store(1, 1, "28.1", vfo), StoreResult::Nothing) << "its first column is not edited";
    EXPECT_EQ(store(1, 2, "", vfo), StoreResult::Nothing);
    EXPECT_EQ(store(1, 2, "28.1", vfo), StoreResult::Added);
    EXPECT_EQ(slot(1, vfo).Valid, 1);
    EXPECT_EQ(Stored(slot(1, vfo).TxFreq), "281000");
    EXPECT_EQ(Stored(slot(1, vfo).RxFreq), "281000");
    EXPECT_EQ(count(vfo), 1);
    // Programmed, its second column is its receive frequency alone again.
    EXPECT_EQ(store(1, 2, "28.2", vfo), StoreResult::Stored);
    EXPECT_EQ(Stored(slot(1, vfo).TxFreq), "281000");
    EXPECT_EQ(Stored(slot(1, vfo).RxFreq), "282000");
    EXPECT_EQ(count(vfo), 1);
}

TEST_F(ChannelStoring, EditsThatStoreNothing) {
    // Deleted channel 7 keeps its number in its slot: its row is empty again.
    ASSERT_EQ(store(7, 1, ""), StoreResult::Deleted);
    // The snapshot is taken after deleting 7, so the deleted-row cases compare against a slot that
    // still carries number 7 but is not valid.
    const Document before = doc();

    struct Case {
        const char* what;
        int row, col, group;
        const char* text;
    };
    // Group 11 is HAM's VFO and group 12 lies past HAM's groups (GridRowsPerGroup gives them 1 and
    // 0 rows), and row 61 lies past group A's 60 rows. Every case must return Nothing and leave
    // the document unchanged.
    const Case cases[] = {
        {"column 2 of a never used row", 12, 2, 1, "28.1"},
        {"column 2 out of range on a never used row", 12, 2, 1, "27.5"},
        {"column 1 out of range on a never used row", 12, 1, 1, "27.5"},
        {"column 1 out of range on a deleted row", 7, 1, 1, "27.5"},
        {"column 1 emptied on a deleted row", 7, 1, 1, ""},
        {"column 2 emptied on a deleted row", 7, 2, 1, ""},
        {"column 2 emptied on a channel", 5, 2, 1, ""},
        {"row 0", 0, 1, 1, "28.1"},
        {"past the last row", 61, 1, 1, "28.1"},
        {"column 0", 5, 0, 1, "28.1"},
        {"first frequency of the VFO", 1, 1, 11, "28.1"},
        {"a group HAM lacks", 1, 1, 12, "28.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store(c.row, c.col, c.text, c.group), StoreResult::Nothing) << c.what;
        EXPECT_EQ(doc(), before) << c.what;
    }
}

// Out-of-band text always shows FrequencyOutOfRange, but its effect depends on the column: column
// 2 clamps, column 1 deletes the channel.
TEST_F(ChannelStoring, OutOfBandTextsWarnThenClampOrDelete) {
    struct Case {
        int col;
        const char* text;
        StoreResult result;
        int16_t valid;
        const char* tx;
        const char* rx;
    };
    // Slot 5 starts at 28.015000 in both frequencies. Column 2 clamps into HAM's 28.0 to 29.7 MHz,
    // so 27.5 becomes "280000" and 29.8 becomes "297000", and unreadable "27..5" takes the lower
    // limit. Column 1 deletes the channel but leaves both stored frequencies.
    const Case cases[] = {
        {2, "27.5", StoreResult::Stored, 1, "28015000", "280000"},
        {2, "29.8", StoreResult::Stored, 1, "28015000", "297000"},
        {2, "27..5", StoreResult::Stored, 1, "28015000", "280000"},  // not a number: the lower limit
        {1, "27.5", StoreResult::Deleted, 0, "28015000", "28015000"},
        {1, "27..5", StoreResult::Deleted, 0, "28015000", "28015000"},
    };
    for (const Case& c : cases) {
        // Cleared so each case sees exactly its own one message.
        f.dialogs.shown.clear();
        const Document start = doc();
        EXPECT_EQ(store(5, c.col, c.text), c.result) << c.text;
        EXPECT_EQ(slot(5).Valid, c.valid) << c.text;
        EXPECT_EQ(Stored(slot(5).TxFreq), c.tx) << c.text;
        EXPECT_EQ(Stored(slot(5).RxFreq), c.rx) << c.text;
        EXPECT_EQ(messages(), std::vector<std::string>{outOfRange()}) << c.text;
        // Restored so the next case starts from a valid slot 5 again.
        doc() = start;
    }
}

// Both columns edit a programmed channel in place: the result is Stored, the count stays at 16 and
// no dialog appears.
TEST_F(ChannelStoring, ChangesAFrequencyOfAChannel) {
    const int before = count();
    EXPECT_EQ(store(5, 1, "29.6"), StoreResult::Stored);
    EXPECT_EQ(store(5, 2, "28.5"), StoreResult::Stored);
    EXPECT_EQ(Stored(slot(5).TxFreq), "296000");
    EXPECT_EQ(Stored(slot(5).RxFreq), "285000");
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ChannelStoring, RetypingADeletedRowReprogramsItsSlot) {
    const int before = count();
    // A marker field, used to show that deleting clears only Valid.
    slot(7).Mode = 2;
    ASSERT_EQ(store(7, 1, ""), StoreResult::Deleted);
    EXPECT_EQ(slot(7).Valid, 0);
    EXPECT_EQ(slot(7).Mode, 2) << "a deleted slot keeps its other fields";
    EXPECT_EQ(count(), before - 1);

    // Column 1 on a deleted row sets only the transmit frequency: the receive text the slot kept
    // comes back, Valid returns and the count is 16 again.
    EXPECT_EQ(store(7, 1, "28.2"), StoreResult::Added);
    EXPECT_EQ(slot(7).Valid, 1);
    EXPECT_EQ(Stored(slot(7).TxFreq), "282000");
    EXPECT_EQ(Stored(slot(7).RxFreq), "28015000") << "the kept second frequency comes back";
    EXPECT_EQ(count(), before);

    // The same through column 2.
    ASSERT_EQ(store(8, 1, ""), StoreResult::Deleted);
    // Column 2 on a deleted row also re-adds the channel, this time setting the receive frequency.
    EXPECT_EQ(store(8, 2, "28.3"), StoreResult::Added);
    EXPECT_EQ(slot(8).Valid, 1);
    EXPECT_EQ(Stored(slot(8).RxFreq), "283000");
    EXPECT_EQ(count(), before);
}

// The slot-level rule without an app: column 1 copies into an empty second frequency, and only
// there.
TEST(ChannelStoringSlots, FirstFrequencyFillsAnEmptySecondOne) {
    ChannelData ch;
    SetChannelFrequency(ch, 1, "27.1250");
    EXPECT_EQ(ch.Valid, 1);
    EXPECT_EQ(Stored(ch.TxFreq), "271250");
    EXPECT_EQ(Stored(ch.RxFreq), "271250");

    // The channel is programmed now, so column 1 changes only TxFreq, to "280000".
    SetChannelFrequency(ch, 1, "28.0000");
    EXPECT_EQ(Stored(ch.RxFreq), "271250");
    ch.Valid = 0;
    // With Valid cleared, column 2 sets RxFreq and Valid; TxFreq keeps the "280000" set by the
    // second call.
    SetChannelFrequency(ch, 2, "28.5000");
    EXPECT_EQ(ch.Valid, 1);
    EXPECT_EQ(Stored(ch.RxFreq), "285000");
    EXPECT_EQ(Stored(ch.TxFreq), "280000");
}

// Group A keeps only channel 1 below 41: deleting it is the group's last low channel.
TEST_F(ChannelStoring, LastLowChannelGoesOnlyWhileAnotherGroupHasOne) {
    // Channels 2..10 deleted: their slots still carry their numbers but count for nothing.
    for (int c = 2; c <= 10; ++c) slot(c).Valid = 0;
    // Matches the 16 programmed channels minus the nine cleared here, so the expected count 6
    // after a delete stays consistent.
    doc().Settings.ChCount[kHam][1] = 7;

    struct Case {
        const char* what;
        std::function<void(Document&)> setUp;
        bool allowed;
    };
    // Deleting group A's last low channel is allowed only when another group is switched on and
    // holds a programmed channel from 1 to 39. Channel 40, deleted channels, switched-off groups
    // and the memory group (10) do not count; group I (9) does. When the delete is allowed, group
    // A is switched off as well.
    const Case cases[] = {
        {"no other low channel", [](Document&) {}, false},
        {"the other low channel's group is off",
         [](Document& d) {
             Program(d, kHam, 3, 5, 5);
             d.Settings.Options.GroupValid[kHam][3] = 0;
         },
         false},
        {"channel 40 does not count", [](Document& d) { Program(d, kHam, 2, 40, 40); }, false},
        {"a deleted channel does not count",
         [](Document& d) {
             Program(d, kHam, 2, 5, 5);
             d.Store(kHam, 2, 5).Valid = 0;
         },
         false},
        {"the memory group does not count",
         [](Document& d) {
             Program(d, kHam, 10, 5, 5);
             d.Settings.Options.GroupValid[kHam][10] = 1;
         },
         false},
        {"an enabled group with channel 39", [](Document& d) { Program(d, kHam, 2, 39, 39); }, true},
        {"an enabled group I with channel 1",
         [](Document& d) {
             Program(d, kHam, 9, 1, 1);
             d.Settings.Options.GroupValid[kHam][9] = 1;
         },
         true},
    };
    // Each case starts from the same document, because its setup programs other groups.
    const Document start = doc();
    for (const Case& c : cases) {
        doc() = start;
        c.setUp(doc());
        const Document before = doc();
        const StoreResult r = store(1, 1, "");
        if (c.allowed) {
            EXPECT_EQ(r, StoreResult::DeletedGroupOff) << c.what;
            EXPECT_EQ(slot(1).Valid, 0) << c.what;
            EXPECT_EQ(count(), 6) << c.what;
            EXPECT_EQ(opts().GroupValid[kHam][1], 0) << c.what;
        } else {
            EXPECT_EQ(r, StoreResult::Nothing) << c.what;
            EXPECT_EQ(doc(), before) << c.what;
        }
    }
    // Neither an allowed nor a refused delete shows a dialog.
    EXPECT_TRUE(messages().empty());
}

TEST_F(ChannelStoring, DeletionReChecksTheGroupReferences) {
    // Group A now holds every channel from 1 to 46, so both low and high references have channels
    // to move to.
    Program(doc(), kHam, 1, 11, 40);
    auto refs = [&] {
        return std::vector<int>{opts().EmgCh1[kHam][1], opts().EmgCh2[kHam][1], opts().GroupCh[kHam][1],
                                opts().DwCh1[kHam][1], opts().DwCh2[kHam][1]};
    };
    // Two low references sit on channels about to be deleted (40, 3), two high ones on 45 and 46,
    // and DwCh2 on 2, which is never deleted and must never move.
    opts().EmgCh1[kHam][1] = 40;
    opts().EmgCh2[kHam][1] = 3;
    opts().GroupCh[kHam][1] = 45;
    opts().DwCh1[kHam][1] = 46;
    opts().DwCh2[kHam][1] = 2;

    // A low reference to a deleted channel moves to the first low channel left: EmgCh1 goes from
    // 40 to 1.
    ASSERT_EQ(store(40, 1, ""), StoreResult::Deleted);
    EXPECT_EQ(refs(), (std::vector<int>{1, 3, 45, 46, 2}));
    // The deleted channel is no longer named, although its slot still carries its number.
    ASSERT_EQ(store(3, 1, ""), StoreResult::Deleted);
    EXPECT_EQ(refs(), (std::vector<int>{1, 1, 45, 46, 2}));
    ASSERT_EQ(store(45, 1, ""), StoreResult::Deleted);
    // A high reference moves to the first high channel left: GroupCh goes from 45 to 41.
    EXPECT_EQ(refs(), (std::vector<int>{1, 1, 41, 46, 2}));
    for (int c : {41, 42, 43, 44, 46}) ASSERT_EQ(store(c, 1, ""), StoreResult::Deleted) << c;
    // With no high channel left, both high references become 0.
    EXPECT_EQ(refs(), (std::vector<int>{1, 1, 0, 0, 2}));
    // Re-typing a channel does not bring an old reference back; a 0 reads as a low
    // reference and takes the first low channel.
    ASSERT_EQ(store(3, 1, "28.3"), StoreResult::Added);
    EXPECT_EQ(refs(), (std::vector<int>{1, 1, 1, 1, 2}));
}

// Group B holds only 41..46 before this, so channel 12 becomes its only low channel.
TEST_F(ChannelStoring, AdditionReChecksTheGroupReferences) {
    // Group B has only high channels; its low references name nothing.
    opts().EmgCh1[kHam][2] = 1;
    opts().EmgCh2[kHam][2] = 0;
    opts().GroupCh[kHam][2] = 44;
    opts().DwCh1[kHam][2] = 50;
    // Adding moves every reference that names no programmed channel. EmgCh1's 1 and EmgCh2's 0 go
    // to 12, DwCh1's 50 goes to 41, the first high channel, and DwCh2 also ends at 12. GroupCh's
    // 44 names a channel and stays.
    ASSERT_EQ(store(12, 1, "28.1", 2), StoreResult::Added);
    EXPECT_EQ(opts().EmgCh1[kHam][2], 12);
    EXPECT_EQ(opts().EmgCh2[kHam][2], 12);
    EXPECT_EQ(opts().GroupCh[kHam][2], 44);
    EXPECT_EQ(opts().DwCh1[kHam][2], 41);
    EXPECT_EQ(opts().DwCh2[kHam][2], 12);
}

// The memory group is not switched off by deleting: it has no Group Valid a user could
// switch on again (the list is hidden there).
TEST_F(ChannelStoring, DeletingInTheMemoryGroupJustDeletes) {
    Document& d = doc();
    // The memory group is switched on by hand here, so the test can see that deleting leaves it
    // on.
    const int mem = MemoryGroup(kHam);
    d.Settings.Options.GroupValid[kHam][mem] = 1;
    Program(d, kHam, mem, 41, 46);
    Program(d, kHam, mem, 1, 1);
    // Row 1 is the group's only low channel, yet deleting it gives Deleted, not DeletedGroupOff.
    for (int row : {1, 41, 42}) {
        EXPECT_EQ(store(row, 1, "", mem), StoreResult::Deleted) << row;
        EXPECT_EQ(opts().GroupValid[kHam][mem], 1) << row;
    }
    EXPECT_EQ(ProgrammedSlots(d.Store, kHam, mem), (std::vector<int>{43, 44, 45, 46}));
}

// Group B has no low channel at all, and deleting its channel 44 still leaves its Group Valid as
// it was.
TEST_F(ChannelStoring, TheGroupRuleCountsLowChannelsWhicheverIsDeleted) {
    ASSERT_EQ(store(45, 1, ""), StoreResult::Deleted);
    EXPECT_EQ(slot(45).Valid, 0);
    // A channel above 40 is no low channel: deleting it never switches its group off, even
    // in a group that has no low channel at all.
    const int16_t before = opts().GroupValid[kHam][2];
    EXPECT_EQ(store(44, 1, "", 2), StoreResult::Deleted);
    EXPECT_EQ(opts().GroupValid[kHam][2], before);
}

// The factory document: HF A holds channels 1 and 41 to 46, HF K 41 to 46 alone. Deleting
// 45 deletes it and nothing else: the group stays on and its references move to a channel
// that is left.
TEST(ChannelStoringFactory, DeletingAChannelAbove40LeavesItsGroupOn) {
    test::AppFixture f;
    // The factory document with HF band limits, so HF frequencies are read against the HF band
    // rather than HAM's.
    ApplyBuiltInDefaults(*f.app, "20260101");
    f.app->BandText = kHfBandText;
    ReadBandLimits(*f.app);
    for (const int group : {1, 11}) {
        SCOPED_TRACE(group);
        Document& doc = f.app->Live;
        // Taken per group: group 11's pass compares against a document in which group 1's channel
        // 45 is already deleted.
        const Document before = doc;
        ASSERT_EQ(doc.Store(kHf, group, 45).Valid, 1);
        ASSERT_EQ(StoreChannelFrequency(*f.app, kHf, group, 45, 1, ""), StoreResult::Deleted);
        EXPECT_EQ(doc.Store(kHf, group, 45).Valid, 0);
        EXPECT_EQ(doc.Settings.Options.GroupValid[kHf][group], before.Settings.Options.GroupValid[kHf][group]);
        const RadioOptions& was = before.Settings.Options;
        const RadioOptions& now = doc.Settings.Options;
        const std::pair<int16_t, int16_t> refs[] = {{was.EmgCh1[kHf][group], now.EmgCh1[kHf][group]},
                                                    {was.EmgCh2[kHf][group], now.EmgCh2[kHf][group]},
                                                    {was.GroupCh[kHf][group], now.GroupCh[kHf][group]},
                                                    {was.DwCh1[kHf][group], now.DwCh1[kHf][group]},
                                                    {was.DwCh2[kHf][group], now.DwCh2[kHf][group]}};
        // References that named 45 must move to a non-zero channel; every other reference must
        // stay exactly as it was.
        for (const auto& [before45, after] : refs) {
            if (before45 != 45) {
                EXPECT_EQ(after, before45);
            } else {
                EXPECT_NE(after, 0);
            }
        }
    }
}

TEST(ChannelStoringSlots, GridRowsPerGroup) {
    struct Case {
        int bank, group, rows;
    };
    // HF groups 1 and 12 have 60 rows, the UK group 13 has 40, the memory group 14 has 99 and the
    // VFO 15 has 1. HAM groups 9, 10 and 11 have 60, 99 and 1. Groups past a bank's end, group 0
    // and bank 2 have none.
    const Case cases[] = {{kHf, 1, 60},  {kHf, 12, 60},  {kHf, 13, 40}, {kHf, 14, 99}, {kHf, 15, 1},
                          {kHam, 9, 60}, {kHam, 10, 99}, {kHam, 11, 1}, {kHam, 12, 0}, {kHam, 13, 0},
                          {kHf, 0, 0},   {kHf, 16, 0},   {2, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(GridRows(c.bank, c.group), c.rows) << c.bank << "/" << c.group;
}

// The count drops only when a programmed slot is deleted, so deleting slot 2 twice leaves 1, not
// 0.
TEST(ChannelStoringSlots, DeleteChannelCountsOutOnlyProgrammedSlots) {
    Document doc;
    Program(doc, kHf, 1, 1, 2);
    DeleteChannel(doc, kHf, 1, 2);
    EXPECT_EQ(doc.Settings.ChCount[kHf][1], 1);
    DeleteChannel(doc, kHf, 1, 2);
    EXPECT_EQ(doc.Settings.ChCount[kHf][1], 1);
    // A count already at 0 with a programmed slot stays at 0 when that slot is deleted: the slot
    // loses Valid and the count does not go below zero.
    doc.Settings.ChCount[kHf][1] = 0;
    DeleteChannel(doc, kHf, 1, 1);
    EXPECT_EQ(doc.Store(kHf, 1, 1).Valid, 0);
    EXPECT_EQ(doc.Settings.ChCount[kHf][1], 0);
    DeleteChannel(doc, kHf, 1, 61);  // a slot the group lacks: nothing happens
    DeleteChannel(doc, kHam, 12, 1);
}

TEST(ChannelStoringSlots, TheUkGroupAndHfBand) {
    test::AppFixture f;
    f.app->BandText = kHfBandText;
    ReadBandLimits(*f.app);
    Document& doc = f.app->Live;
    // Channels 1 and 2 of the UK group are programmed on a UK frequency, 27.601250.
    Program(doc, kHf, 13, 1, 2, "27.601250");

    // Row 40 is the UK group's last row, so typing there adds a channel; row 41 lies past the
    // group and stores nothing.
    EXPECT_EQ(StoreChannelFrequency(*f.app, kHf, 13, 40, 1, "27.9912"), StoreResult::Added);
    EXPECT_EQ(Stored(doc.Store(kHf, 13, 40).TxFreq), "279912");
    EXPECT_EQ(StoreChannelFrequency(*f.app, kHf, 13, 41, 1, "27.9912"), StoreResult::Nothing);
    EXPECT_EQ(doc.Store(kHf, 13, 41).Valid, 0);
    // Column 2 clamps into the HF band read from kHfBandText, not onto UK channels: 24.0 is stored
    // as "247150", the lower limit it clamps to.
    EXPECT_EQ(StoreChannelFrequency(*f.app, kHf, 13, 2, 2, "24.0"), StoreResult::Stored);
    EXPECT_EQ(Stored(doc.Store(kHf, 13, 2).RxFreq), "247150");
}

// The memory group shows one frequency: storing it sets both, whether the row was empty,
// held a channel or held a deleted one. Other groups keep their second frequency.
TEST(ChannelStoringSlots, AMemoryFrequencyIsBothFrequencies) {
    struct Case {
        const char* what;
        int bank, group;
        int16_t valid;  // of slot 5 before; -1: never used
        const char* typed;
        StoreResult result;
        const char* rx;  // stored afterwards; the typed frequency is the transmit one
    };
    const Case cases[] = {
        {"HF memory, channel", kHf, 14, 1, "27.2", StoreResult::Stored, "272000"},
        {"HF memory, deleted channel", kHf, 14, 0, "27.2", StoreResult::Added, "272000"},
        {"HF memory, empty row", kHf, 14, -1, "27.2", StoreResult::Added, "272000"},
        {"HAM memory, channel", kHam, 10, 1, "29.1", StoreResult::Stored, "291000"},
        {"HAM memory, deleted channel", kHam, 10, 0, "29.1", StoreResult::Added, "291000"},
        {"HF group A keeps its second frequency", kHf, 1, 1, "27.2", StoreResult::Stored, "26000000"},
        {"HAM group I keeps its second frequency", kHam, 9, 0, "29.1", StoreResult::Added, "26000000"},
    };
    for (const Case& c : cases) {
        test::AppFixture f;
        // A fresh fixture per case, with the band of the case's bank, so 27.2 and 29.1 lie in
        // band.
        f.app->BandText = c.bank == kHf ? kHfBandText : kHamBandText;
        ReadBandLimits(*f.app);
        Document& doc = f.app->Live;
        if (c.valid >= 0) {
            ASSERT_TRUE(MakeChannel(doc, c.bank, c.group, 5, "26.000000"));
            if (c.valid == 0) DeleteChannel(doc, c.bank, c.group, 5);
        }
        EXPECT_EQ(StoreChannelFrequency(*f.app, c.bank, c.group, 5, 1, c.typed), c.result) << c.what;
        const ChannelData& ch = doc.Store(c.bank, c.group, 5);
        EXPECT_EQ(ch.Valid, 1) << c.what;
        EXPECT_EQ(Stored(ch.TxFreq), c.bank == kHf ? "272000" : "291000") << c.what;
        EXPECT_EQ(Stored(ch.RxFreq), c.rx) << c.what;
    }
}

// ---- Details -------------------------------------------------------------------------

TEST(ChannelDetails, RepeaterKeepsItsShiftWhenOff) {
    // Value 0 turns the repeater off but keeps its shift; 1 and 2 turn it on with that shift.
    ChannelData ch;
    ChooseRepeater(ch, 1);
    EXPECT_EQ(ch.RepOn, 1);
    EXPECT_EQ(ch.RepShift, 1);
    ChooseRepeater(ch, 0);
    EXPECT_EQ(ch.RepOn, 0);
    EXPECT_EQ(ch.RepShift, 1);
    ChooseRepeater(ch, 2);
    EXPECT_EQ(ch.RepOn, 1);
    EXPECT_EQ(ch.RepShift, 2);
}

// Roger texts that are not a sequence number all turn roger off and keep the last sequence, which
// a later number replaces.
TEST(ChannelDetails, RogerKeepsItsSequenceWhenOff) {
    ChannelData ch;
    ChooseRoger(ch, "3");
    EXPECT_EQ(ch.RogerOn, 1);
    EXPECT_EQ(ch.Roger, 3);
    for (const char* off : {"Off", "关", "", "0", "x3"}) {
        ch.RogerOn = 1;
        ChooseRoger(ch, off);
        EXPECT_EQ(ch.RogerOn, 0) << off;
        EXPECT_EQ(ch.Roger, 3) << off;
    }
    ChooseRoger(ch, "8");
    EXPECT_EQ(ch.Roger, 8);
}

// Choosing the DCS kind turns tones on and starts on tone number 39. Choosing code 4 then stores
// 43, four past that start.
TEST(ChannelDetails, DcsKindThenCode) {
    ChannelData ch;
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Dcs);
    EXPECT_EQ(ch.RxToneKind, 2);
    EXPECT_EQ(ch.RxTone, 39) << "the kind starts on the first DCS code";
    EXPECT_EQ(ch.ToneOn, 1);

    ChooseCodeTone(ch, ToneDirection::Rx, ToneKind::Dcs, 4);  // "D_005(032N)"
    EXPECT_EQ(ch.RxToneKind, 2);
    EXPECT_EQ(ch.RxTone, 43);
    EXPECT_EQ(ch.ToneOn, 1);
}

// A transmit CTCSS tone chosen while tones are off clears the receive tone; with tones already on,
// the receive tone stays.
TEST(ChannelDetails, ATxCtcssToneClearsTheRxToneOnlyWhenTonesWereOff) {
    ChannelData ch;
    ch.RxTone = 7;
    ch.ToneOn = 0;
    ChooseCodeTone(ch, ToneDirection::Tx, ToneKind::Ctcss, 12);  // "C_012(100.0Hz)"
    EXPECT_EQ(ch.TxTone, 12);
    EXPECT_EQ(ch.ToneOn, 1);
    EXPECT_EQ(ch.RxTone, 0);

    ch.RxTone = 7;
    ChooseCodeTone(ch, ToneDirection::Tx, ToneKind::Ctcss, 20);
    EXPECT_EQ(ch.TxTone, 20);
    EXPECT_EQ(ch.RxTone, 7);

    // The combined list on the receive side does the same with the directions exchanged.
    ch.ToneOn = 0;
    ChooseCombinedTone(ch, ToneDirection::Rx, 50);
    EXPECT_EQ(ch.RxTone, 50);
    EXPECT_EQ(ch.TxTone, 0);
    ChooseCombinedTone(ch, ToneDirection::Rx, 0);
    EXPECT_EQ(ch.ToneOn, 0) << "neither direction has a tone";
    EXPECT_EQ(ch.RxTone, 0) << "a direction that is off holds no tone";
}

// A CTCSS kind alone does not turn tones on; choosing a code does.
TEST(ChannelDetails, KindsSwitchTheSharedToneFlag) {
    ChannelData ch;
    ChooseToneKind(ch, ToneDirection::Tx, ToneKind::Ctcss);
    EXPECT_EQ(ch.TxToneKind, 1);
    EXPECT_EQ(ch.ToneOn, 0) << "CTC waits on the list's Off entry";
    ChooseCodeTone(ch, ToneDirection::Tx, ToneKind::Ctcss, 5);
    EXPECT_EQ(ch.ToneOn, 1);

    // The receive side turning off keeps tones on, because the transmit side still has its kind
    // and tone 5.
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Off);
    EXPECT_EQ(ch.RxToneKind, 0);
    EXPECT_EQ(ch.ToneOn, 1) << "the transmit tone keeps tones on";
    EXPECT_EQ(ch.TxToneKind, 1);
    EXPECT_EQ(ch.TxTone, 5);

    // A DCS kind with tones on keeps the other direction's tone.
    ch.ToneOn = 1;
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Dcs);
    EXPECT_EQ(ch.RxTone, 39);
    EXPECT_EQ(ch.TxTone, 5);
}

// A user sets a tone pair in the order the panel shows it; no choice for one direction
// changes the other direction's tone.
TEST(ChannelDetails, ATonePairSetInTheNaturalOrderKeepsBothTones) {
    ChannelData ch;
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Ctcss);
    ChooseCodeTone(ch, ToneDirection::Rx, ToneKind::Ctcss, 12);  // "C_012(100.0Hz)"
    ChooseToneKind(ch, ToneDirection::Tx, ToneKind::Ctcss);
    EXPECT_EQ(ch.RxTone, 12);
    EXPECT_EQ(ch.ToneOn, 1);
    EXPECT_EQ(ShowDetails(ch).rxCombined, 12) << "the receive list still shows 100.0";
    ChooseCodeTone(ch, ToneDirection::Tx, ToneKind::Ctcss, 5);
    EXPECT_EQ(ch.RxTone, 12);
    EXPECT_EQ(ch.TxTone, 5);

    ChooseToneKind(ch, ToneDirection::Tx, ToneKind::Dcs);
    EXPECT_EQ(ch.RxTone, 12);
    EXPECT_EQ(ch.TxTone, 39);
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Off);
    EXPECT_EQ(ch.TxTone, 39);
    EXPECT_EQ(ch.ToneOn, 1);
    ChooseToneKind(ch, ToneDirection::Tx, ToneKind::Off);
    EXPECT_EQ(ch.ToneOn, 0) << "the last tone off switches tones off";
}

TEST(ChannelDetails, UkFlagNeedsBothFrequenciesOnTheUkRaster) {
    struct Case {
        const char* tx;
        const char* rx;
        bool accepted;
    };
    // Both frequencies must show, at four decimals, a UK value; the accepted ones here end in 12
    // and lie from 27.6012 to 27.9912. A refusal also clears a UK flag that was set. Text that is
    // empty, unreadable or all F counts as no UK frequency.
    const Case cases[] = {
        // Judged on the shown four decimals: 27.601240 and 27.991240 show as ...12.
        {"276012", "276012", true},   {"27601200", "27601240", true}, {"279912", "279912", true},
        {"27991240", "278512", true}, {"27601250", "276012", false},  // shown 27.6013
        {"276050", "276050", false},  {"276012", "275000", false},    {"280012", "280012", false},
        {"275912", "276012", false},  {"FFFFFFFF", "276012", false},  {"", "276012", false},
        {"27x012", "276012", false},
    };
    for (const Case& c : cases) {
        ChannelData ch;
        ch.TxFreq = c.tx;
        ch.RxFreq = c.rx;
        ch.UkEnable = 1;
        EXPECT_EQ(ChooseUk(ch, 1), c.accepted) << c.tx << " " << c.rx;
        EXPECT_EQ(ch.UkEnable, c.accepted ? 1 : 0) << c.tx << " " << c.rx;
    }
    // Turning the flag off is accepted even for a channel with no frequencies.
    ChannelData ch;
    ch.UkEnable = 1;
    EXPECT_TRUE(ChooseUk(ch, 0));
    EXPECT_EQ(ch.UkEnable, 0);
}

TEST(ChannelDetails, ShowDetailsOfChannels) {
    ChannelData on;
    on.ToneOn = 1;
    on.RxTone = 43;
    on.TxTone = 12;
    on.RxToneKind = 2;
    on.TxToneKind = 1;
    on.RepOn = 1;
    on.RepShift = 2;
    on.RogerOn = 1;
    on.Roger = 3;
    on.Mode = 2;
    on.Scan = 1;
    on.Busy = 1;
    on.Public = 1;
    on.HiCut = 1;
    on.Echo = 1;
    on.UkEnable = 1;
    // With ToneOn 1, the combined lists show the two tones. The repeater shows its shift, roger
    // shows its sequence as text, and mode 2 shows as USB.
    const DetailsView a = ShowDetails(on);
    EXPECT_EQ(a.rxCombined, 43);
    EXPECT_EQ(a.txCombined, 12);
    EXPECT_EQ(a.rxKind, 2);
    EXPECT_EQ(a.txKind, 1);
    EXPECT_EQ(a.rep, 2);
    EXPECT_EQ(a.roger, "3");
    EXPECT_EQ(a.mode, "USB");
    EXPECT_EQ(a.scan, 1);
    EXPECT_EQ(a.busy, 1);
    EXPECT_EQ(a.publicFlag, 1);
    EXPECT_EQ(a.hiCut, 1);
    EXPECT_EQ(a.nbAnl, 0);
    EXPECT_EQ(a.echo, 1);
    EXPECT_EQ(a.add10k, 0);
    EXPECT_EQ(a.uk, 1);

    ChannelData off = on;
    off.ToneOn = 0;
    off.RepOn = 0;
    off.RogerOn = 0;
    off.Mode = 9;
    off.NbAnl = 1;
    off.Add10K = 1;
    // With tones, repeater and roger off, the combined lists show 0, rep shows 0 and roger shows
    // empty text. Mode 9 shows as FM.
    const DetailsView b = ShowDetails(off);
    EXPECT_EQ(b.rxCombined, 0);
    EXPECT_EQ(b.txCombined, 0);
    EXPECT_EQ(b.rxKind, 2) << "kinds show whatever the flag says";
    EXPECT_EQ(b.rep, 0);
    EXPECT_EQ(b.roger, "");
    EXPECT_EQ(b.mode, "FM");
    EXPECT_EQ(b.nbAnl, 1);
    EXPECT_EQ(b.add10k, 1);

    // Mode 5 shows as CW.
    off.Mode = 5;
    off.ToneOn = 2;  // only 1 means tones on
    EXPECT_EQ(ShowDetails(off).mode, "CW");
    EXPECT_EQ(ShowDetails(off).rxCombined, 0);

    // A file of an earlier read keeps CTC beside the lowest DCS codes: the code shows in
    // the DCS list all the same. A kind chosen without a tone yet shows as chosen.
    ChannelData kept = on;
    // The first DCS tone number stored with CTC kind 1 shows as kind 2. A CTC kind with no tone
    // yet keeps showing 1.
    kept.RxTone = kFirstDcsToneNumber;
    kept.RxToneKind = 1;
    kept.TxTone = 0;
    kept.TxToneKind = 1;
    EXPECT_EQ(ShowDetails(kept).rxKind, 2);
    EXPECT_EQ(ShowDetails(kept).txKind, 1);
}

// ---- Group settings ------------------------------------------------------------------

TEST(GroupSettings, ChannelListHoldsProgrammedLowChannelsInOrder) {
    // The channel list shows only programmed channels 1 to 40, in order: channels 41..60 and
    // deleted channel 3 are left out. A group without any channel, or one the bank lacks, gives an
    // empty list.
    Document doc;
    Program(doc, kHf, 1, 1, 60);
    EXPECT_EQ(FillChannelList(doc, kHf, 1), Numbers(1, 40));

    Program(doc, kHam, 4, 1, 10);
    Program(doc, kHam, 4, 41, 46);
    DeleteChannel(doc, kHam, 4, 3);
    std::vector<std::string> expected = {"1", "2"};
    for (int n = 4; n <= 10; ++n) expected.push_back(std::to_string(n));
    EXPECT_EQ(FillChannelList(doc, kHam, 4), expected);

    EXPECT_TRUE(FillChannelList(doc, kHam, 5).empty());
    EXPECT_TRUE(FillChannelList(doc, kHam, 12).empty());
    EXPECT_EQ(ModeListWithoutPA(), (std::vector<std::string>{"FM", "AM", "USB", "LSB", "CW"}));
}

TEST(GroupSettings, TheLastGroupInUseCannotBeSwitchedOff) {
    struct Case {
        const char* what;
        int bank, group, otherGroup;  // otherGroup 0: no other group on
        int shown;
    };
    const Case cases[] = {
        {"only group", kHf, 3, 0, 1},
        {"HF UK group counts", kHf, 3, 13, 0},
        {"HF memory group does not count", kHf, 3, 14, 1},
        {"HF group L counts", kHf, 1, 12, 0},
        {"HAM group I counts", kHam, 1, 9, 0},
        {"HAM memory group does not count", kHam, 1, 10, 1},
    };
    for (const Case& c : cases) {
        Document doc;
        Program(doc, c.bank, c.group, 1, 1);
        doc.Settings.Options.GroupValid[c.bank][c.group] = 1;
        if (c.otherGroup != 0) doc.Settings.Options.GroupValid[c.bank][c.otherGroup] = 1;
        Document expected = doc;
        // A refused switch leaves the document unchanged; an allowed one changes only this group's
        // Group Valid.
        expected.Settings.Options.GroupValid[c.bank][c.group] = static_cast<int16_t>(c.shown);

        EXPECT_EQ(ChooseGroupValid(doc, c.bank, c.group, 0), c.shown) << c.what;
        EXPECT_EQ(doc, expected) << c.what;
    }
}

TEST(GroupSettings, SwitchingOnAGroupWithoutLowChannelsMakesChannelOne) {
    // Group A is on, so switching group B on is not the last-group case.
    Document doc;
    doc.Settings.Options.GroupValid[kHf][1] = 1;
    Program(doc, kHf, 2, 41, 46);
    ASSERT_EQ(doc.Settings.ChCount[kHf][2], 6);

    // Group B has only high channels, so switching it on programs channel 1 at 28.145 MHz, and its
    // count goes from 6 to 7.
    EXPECT_EQ(ChooseGroupValid(doc, kHf, 2, 1), 1);
    EXPECT_EQ(doc.Settings.Options.GroupValid[kHf][2], 1);
    const ChannelData& ch = doc.Store(kHf, 2, 1);
    EXPECT_EQ(ch.Valid, 1);
    EXPECT_EQ(Stored(ch.RxFreq), "28145000");
    EXPECT_EQ(Stored(ch.TxFreq), "28145000");
    EXPECT_EQ(doc.Settings.ChCount[kHf][2], 7);

    // Its references name the new channel, as after any channel added.
    const RadioOptions& o = doc.Settings.Options;
    for (const auto* refs : {&o.EmgCh1, &o.EmgCh2, &o.GroupCh, &o.DwCh1, &o.DwCh2}) EXPECT_EQ((*refs)[kHf][2], 1);

    // Group K gets no channel, and keeps its references.
    doc.Settings.Options.GroupCh[kHf][11] = 7;
    // HF group K is switched on without any channel being made, and its GroupCh of 7 stays as set.
    EXPECT_EQ(ChooseGroupValid(doc, kHf, 11, 1), 1);
    EXPECT_EQ(doc.Settings.Options.GroupCh[kHf][11], 7);
    EXPECT_EQ(doc.Settings.Options.GroupValid[kHf][11], 1);
    EXPECT_EQ(CountProgrammed(doc.Store, kHf, 11), 0);

    // A deleted low channel is no channel: group C is given channel 1 again.
    Program(doc, kHf, 3, 5, 5, "27.500000");
    DeleteChannel(doc, kHf, 3, 5);
    EXPECT_EQ(ChooseGroupValid(doc, kHf, 3, 1), 1);
    EXPECT_EQ(ProgrammedSlots(doc.Store, kHf, 3), std::vector<int>{1});
    EXPECT_EQ(Stored(doc.Store(kHf, 3, 1).RxFreq), "28115000");
}

TEST(GroupSettings, NoFirstChannelWhenTheGroupWasOnOrHasALowChannel) {
    Document doc;
    doc.Settings.Options.GroupValid[kHf][1] = 1;
    // Switching on a group that is already on makes no channel. Neither does switching on one that
    // holds channel 40: here channel 40 counts as a low channel, unlike in the delete rule.
    doc.Settings.Options.GroupValid[kHf][4] = 1;  // already on, no channel at all
    Program(doc, kHf, 5, 40, 40);                 // off, with channel 40
    const Document before = doc;

    EXPECT_EQ(ChooseGroupValid(doc, kHf, 4, 1), 1);
    EXPECT_EQ(ChooseGroupValid(doc, kHf, 5, 1), 1);
    EXPECT_EQ(doc.Store, before.Store);
    EXPECT_EQ(doc.Settings.ChCount, before.Settings.ChCount);
    EXPECT_EQ(doc.Settings.Options.GroupValid[kHf][5], 1);
}

}  // namespace
}  // namespace rv38
