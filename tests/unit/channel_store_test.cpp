/*
 * Checks the fixed channel layout of the two banks and the lookups built on it. That covers group
 * sizes and counts, the special groups, group-name and mode-text conversions, slot search by
 * channel number, listing of programmed slots, and bounds-checked access to the store and to
 * per-group arrays. Bank 0 has 15 groups and bank 1 has 11. The tests expect a query outside them
 * to yield 0, an empty result or an exception, never a value taken from another group.
 */
#include <gtest/gtest.h>

#include "core/model/channel_store.h"
#include "core/model/index_array.h"

namespace rv38 {
namespace {

TEST(ChannelStore, GroupLayoutOfBothBanks) {
    struct Case {
        int bank, group, size;
    };
    // In bank 0, groups 1, 12 and 13 hold 60 slots, group 14 holds 99 and group 15 holds 1. Bank 1
    // has the same pattern at groups 9, 10 and 11. Group 0, group 16, bank 2 and bank -1 report 0,
    // as do groups 12 to 15 of bank 1.
    const Case cases[] = {
        {0, 1, 60}, {0, 12, 60}, {0, 13, 60}, {0, 14, 99}, {0, 15, 1}, {1, 1, 60}, {1, 9, 60}, {1, 10, 99},
        {1, 11, 1}, {1, 12, 0},  {1, 15, 0},  {0, 0, 0},   {0, 16, 0}, {2, 1, 0},  {-1, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupSize(c.bank, c.group), c.size) << c.bank << "/" << c.group;
    }
    EXPECT_EQ(GroupCount(0), 15);
    EXPECT_EQ(GroupCount(1), 11);
    struct Special {
        int bank, memory, vfo, uk;
    };
    // These numbers match the size table above: 14 and 10 are the 99-slot groups, and 15 and 11
    // are the 1-slot groups. A bank without a UK group, and the unknown bank 2, report 0.
    for (const Special& c : {Special{kHfBank, 14, 15, 13}, Special{kHamBank, 10, 11, 0}, Special{2, 0, 0, 0}}) {
        EXPECT_EQ(MemoryGroup(c.bank), c.memory) << c.bank;
        EXPECT_EQ(VfoGroup(c.bank), c.vfo) << c.bank;
        EXPECT_EQ(UkGroup(c.bank), c.uk) << c.bank;
    }
    // IsRealSlot bounds the slot by its group's size. Slot 99 fits the 99-slot group 10 of bank 1,
    // slot 2 is past the 1-slot group 11, and slot 61 is one past 60.
    EXPECT_TRUE(IsRealSlot(1, 10, 99));
    EXPECT_FALSE(IsRealSlot(1, 11, 2));
    EXPECT_FALSE(IsRealSlot(0, 1, 61));
}

TEST(ChannelStore, GroupNumberIsExactAndPerBank) {
    struct Case {
        int bank;
        const char* name;
        int number;
    };
    // Names match exactly and per bank, so MEM is 14 in bank 0 but 10 in bank 1. A letter past the
    // bank's last lettered group, lower case, an empty name, a trailing space or bank 2 all give
    // 0.
    const Case cases[] = {
        {0, "A", 1},  {0, "L", 12},  {0, "UK", 13},  {0, "MEM", 14}, {0, "VFO", 15},
        {1, "A", 1},  {1, "I", 9},   {1, "MEM", 10}, {1, "VFO", 11}, {1, "J", 0},
        {1, "UK", 0}, {0, "mem", 0}, {0, "", 0},     {0, "A ", 0},   {2, "A", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupNumber(c.bank, c.name), c.number) << c.name;
}

TEST(ChannelStore, ModeTextAndCode) {
    const char* texts[] = {"FM", "AM", "USB", "LSB", "PA", "CW"};
    // Codes 0 to 5 and their texts convert both ways. An out-of-range code falls back to the FM
    // text, and an unknown or lower-case text falls back to code 0.
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(ModeText(code), texts[code]);
        EXPECT_EQ(ModeCode(texts[code]), code);
    }
    EXPECT_EQ(ModeText(6), "FM");
    EXPECT_EQ(ModeText(-1), "FM");
    EXPECT_EQ(ModeCode("usb"), 0);
    EXPECT_EQ(ModeCode(""), 0);
    EXPECT_EQ(ModeList(), (std::vector<std::string>{"FM", "AM", "USB", "LSB", "PA", "CW"}));
    // The list without PA still ends with CW, and that text still converts to kModeCW.
    EXPECT_EQ(ModeCode(ModeListWithoutPA().back()), kModeCW);
}

// A deleted slot keeps its number and a file can hold a channel in another slot: the first
// slot in slot order that carries the number wins, within the searched slots of the group.
TEST(ChannelStore, FindSlotByChannelNumber) {
    ChannelStore store;
    auto put = [&](int group, int slot, int number, int valid) {
        store(kHfBank, group, slot).ChNo = static_cast<int16_t>(number);
        store(kHfBank, group, slot).Valid = static_cast<int16_t>(valid);
    };
    // Slots 2 and 5 both carry number 7, but only slot 5 is valid, so the two search kinds must
    // pick different slots.
    put(4, 2, 7, 0);
    put(4, 5, 7, 1);
    put(4, 60, 3, 1);
    put(13, 45, 5, 1);  // past the rows the "UK" group shows
    put(4, 61, 9, 1);   // past the group's 60 slots: never a channel
    struct Case {
        int group, number, lastSlot;
        SlotSearch search;
        int slot;
    };
    // Traced cases: number 7 with AnySlot stops at slot 2, while ProgrammedOnly skips it and finds
    // 5. Number 3 sits in slot 60, so a lastSlot of 59 misses it. Number 9 in slot 61 is not found
    // even with lastSlot 99, so the search stops at the group's size. In group 13, lastSlot 40
    // stops before slot 45.
    const Case cases[] = {
        {4, 7, 60, SlotSearch::AnySlot, 2},         {4, 7, 60, SlotSearch::ProgrammedOnly, 5},
        {4, 3, 60, SlotSearch::ProgrammedOnly, 60}, {4, 3, 59, SlotSearch::ProgrammedOnly, 0},
        {4, 8, 60, SlotSearch::AnySlot, 0},         {4, 9, 99, SlotSearch::AnySlot, 0},
        {13, 5, 40, SlotSearch::AnySlot, 0},        {13, 5, 60, SlotSearch::ProgrammedOnly, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSlot(store, kHfBank, c.group, c.number, c.lastSlot, c.search), c.slot)
            << c.group << "/" << c.number << "/" << c.lastSlot;
    }
    EXPECT_EQ(FindSlot(store, kHamBank, 12, 1, 99, SlotSearch::AnySlot), 0) << "a group HAM lacks";
}

TEST(ChannelStore, ProgrammedSlotsSkipGapsAndStayInsideTheGroup) {
    ChannelStore store;
    // Slot 61 is outside group 1's 60 slots and slot 7's Valid is 2, so exactly four slots count
    // and the highest is 60. A group with nothing programmed reports 0.
    for (int ch : {1, 5, 41, 60}) store(0, 1, ch).Valid = 1;
    store(0, 1, 61).Valid = 1;  // beyond the group's 60 slots: never a channel
    store(0, 1, 7).Valid = 2;   // only 1 means programmed
    EXPECT_EQ(ProgrammedSlots(store, 0, 1), (std::vector<int>{1, 5, 41, 60}));
    EXPECT_EQ(CountProgrammed(store, 0, 1), 4);
    EXPECT_EQ(HighestProgrammed(store, 0, 1), 60);
    EXPECT_EQ(HighestProgrammed(store, 0, 2), 0);

    // The write succeeds because the store has room for 15 groups in every bank, but counting
    // follows the bank's real layout.
    store(1, 12, 1).Valid = 1;  // a group bank 1 does not have
    EXPECT_EQ(CountProgrammed(store, 1, 12), 0);
}

TEST(ChannelStore, OutOfRangeAccessThrowsInsteadOfCorrupting) {
    ChannelStore store;
    // The store's bounds are the widest layout (banks 0 to 1, groups 1 to 15, slots 1 to 99), not
    // each group's size. Outside those bounds, access throws std::out_of_range.
    EXPECT_THROW(store(2, 1, 1), std::out_of_range);
    EXPECT_THROW(store(0, 0, 1), std::out_of_range);
    EXPECT_THROW(store(0, 1, 100), std::out_of_range);
    EXPECT_NO_THROW(store(1, 15, 99));
    // PerGroup arrays are indexed as [bank][group] with groups up to 15, so group 16 and bank 2
    // both throw.
    PerGroup<int16_t> counts;
    EXPECT_THROW(counts[0][16], std::out_of_range);
    EXPECT_THROW(counts[2][1], std::out_of_range);
}

}  // namespace
}  // namespace rv38
