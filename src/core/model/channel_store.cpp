#include "core/model/channel_store.h"

#include <algorithm>
#include <array>

namespace rv38 {

namespace {

constexpr std::array<std::string_view, 15> kHfGroupNames = {"A", "B", "C", "D", "E",  "F",   "G",  "H",
                                                            "I", "J", "K", "L", "UK", "MEM", "VFO"};
constexpr std::array<std::string_view, 11> kHamGroupNames = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "MEM", "VFO"};

// Slots of a lettered group and of the "UK" group.
constexpr int kGroupSlots = 60;
constexpr int kMemorySlots = 99;
constexpr int kVfoSlots = 1;

}  // namespace

int GroupCount(int bank) { return static_cast<int>(GroupNames(bank).size()); }

// The memory and VFO groups are the last two of each bank, "UK" the one before them in HF.
int MemoryGroup(int bank) { return GroupCount(bank) > 0 ? GroupCount(bank) - 1 : 0; }
int VfoGroup(int bank) { return GroupCount(bank); }
int UkGroup(int bank) { return bank == kHfBank ? 13 : 0; }

int GroupSize(int bank, int group) {
    if (group < 1 || group > GroupCount(bank)) return 0;
    if (group == MemoryGroup(bank)) return kMemorySlots;
    if (group == VfoGroup(bank)) return kVfoSlots;
    return kGroupSlots;
}

bool IsRealSlot(int bank, int group, int channel) { return channel >= 1 && channel <= GroupSize(bank, group); }

int GridRows(int bank, int group) {
    if (GroupSize(bank, group) == 0) return 0;
    if (group == UkGroup(bank)) return kUkChannels;
    return GroupSize(bank, group);
}

std::span<const std::string_view> GroupNames(int bank) {
    if (bank == kHfBank) return kHfGroupNames;
    if (bank == kHamBank) return kHamGroupNames;
    return {};
}

int GroupNumber(int bank, std::string_view name) {
    const std::span<const std::string_view> names = GroupNames(bank);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

const std::vector<std::string>& ModeList() {
    static const std::vector<std::string> list = {"FM", "AM", "USB", "LSB", "PA", "CW"};
    return list;
}

const std::vector<std::string>& ModeListWithoutPA() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out = ModeList();
        out.erase(out.begin() + kModePA);
        return out;
    }();
    return list;
}

std::string ModeText(int code) {
    if (code < 0 || code >= kModeCount) return ModeList()[kModeFM];
    return ModeList()[static_cast<std::size_t>(code)];
}

int16_t ModeCode(std::string_view text) {
    const std::vector<std::string>& modes = ModeList();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == text) return static_cast<int16_t>(i);
    }
    return kModeFM;
}

ChannelStore::ChannelStore() : slots_(kBankCount * kMaxGroups * kMaxChannels) {}

void ChannelStore::clear() { std::fill(slots_.begin(), slots_.end(), ChannelData{}); }

std::vector<int> ProgrammedSlots(const ChannelStore& store, int bank, int group) {
    std::vector<int> slots;
    ForEachProgrammed(store, bank, group, [&](int ch, const ChannelData&) { slots.push_back(ch); });
    return slots;
}

int CountProgrammed(const ChannelStore& store, int bank, int group) {
    int count = 0;
    ForEachProgrammed(store, bank, group, [&](int, const ChannelData&) { ++count; });
    return count;
}

int HighestProgrammed(const ChannelStore& store, int bank, int group) {
    // From the top down: a save asks this of every group, and most groups are full.
    for (int ch = GroupSize(bank, group); ch >= 1; --ch) {
        if (store(bank, group, ch).Valid == 1) return ch;
    }
    return 0;
}

int FindSlot(const ChannelStore& store, int bank, int group, int number, int lastSlot, SlotSearch search) {
    const int last = std::min(lastSlot, GroupSize(bank, group));
    for (int slot = 1; slot <= last; ++slot) {
        const ChannelData& ch = store(bank, group, slot);
        if (ch.ChNo == number && (search == SlotSearch::AnySlot || ch.Valid == 1)) return slot;
    }
    return 0;
}

}  // namespace rv38
