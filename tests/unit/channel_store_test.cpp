#include <gtest/gtest.h>

#include "core/model/channel_store.h"
#include "core/model/index_array.h"

namespace rv38 {
namespace {

TEST(ChannelStore, GroupLayoutOfBothBanks) {
    struct Case {
        int bank, group, size;
    };
    const Case cases[] = {
        {0, 1, 60}, {0, 12, 60}, {0, 13, 60}, {0, 14, 99}, {0, 15, 1},
        {1, 1, 60}, {1, 9, 60},  {1, 10, 99}, {1, 11, 1},  {1, 12, 0},
        {1, 15, 0}, {0, 0, 0},   {0, 16, 0},  {2, 1, 0},   {-1, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupSize(c.bank, c.group), c.size) << c.bank << "/" << c.group;
    }
    EXPECT_EQ(GroupCount(0), 15);
    EXPECT_EQ(GroupCount(1), 11);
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
    const Case cases[] = {
        {0, "A", 1},   {0, "L", 12},  {0, "UK", 13}, {0, "MEM", 14}, {0, "VFO", 15},
        {1, "A", 1},   {1, "I", 9},   {1, "MEM", 10}, {1, "VFO", 11}, {1, "J", 0},
        {1, "UK", 0},  {0, "mem", 0}, {0, "", 0},    {0, "A ", 0},   {2, "A", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupNumber(c.bank, c.name), c.number) << c.name;
}

TEST(ChannelStore, ModeTextAndCode) {
    const char* texts[] = {"FM", "AM", "USB", "LSB", "PA", "CW"};
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(ModeText(code), texts[code]);
        EXPECT_EQ(ModeCode(texts[code]), code);
    }
    EXPECT_EQ(ModeText(6), "FM");
    EXPECT_EQ(ModeText(-1), "FM");
    EXPECT_EQ(ModeCode("usb"), 0);
    EXPECT_EQ(ModeCode(""), 0);
}

TEST(ChannelStore, ProgrammedSlotsSkipGapsAndStayInsideTheGroup) {
    ChannelStore store;
    for (int ch : {1, 5, 41, 60}) store(0, 1, ch).Valid = 1;
    store(0, 1, 61).Valid = 1;  // beyond the group's 60 slots: never a channel
    store(0, 1, 7).Valid = 2;   // only 1 means programmed
    EXPECT_EQ(ProgrammedSlots(store, 0, 1), (std::vector<int>{1, 5, 41, 60}));
    EXPECT_EQ(CountProgrammed(store, 0, 1), 4);
    EXPECT_EQ(HighestProgrammed(store, 0, 1), 60);
    EXPECT_EQ(HighestProgrammed(store, 0, 2), 0);

    store(1, 12, 1).Valid = 1;  // a group bank 1 does not have
    EXPECT_EQ(CountProgrammed(store, 1, 12), 0);
}

TEST(ChannelStore, OutOfRangeAccessThrowsInsteadOfCorrupting) {
    ChannelStore store;
    EXPECT_THROW(store(2, 1, 1), std::out_of_range);
    EXPECT_THROW(store(0, 0, 1), std::out_of_range);
    EXPECT_THROW(store(0, 1, 100), std::out_of_range);
    EXPECT_NO_THROW(store(1, 15, 99));
    PerGroup<int16_t> counts;
    EXPECT_THROW(counts[0][16], std::out_of_range);
    EXPECT_THROW(counts[2][1], std::out_of_range);
}

}  // namespace
}  // namespace rv38
