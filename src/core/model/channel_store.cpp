#include "core/model/channel_store.h"

#include <array>
#include <stdexcept>

namespace rv38 {

int GroupCount(int bank) {
    switch (bank) {
        case 0: return 15;
        case 1: return 11;
        default: return 0;
    }
}

int MemoryGroup(int bank) { return bank == 0 ? 14 : bank == 1 ? 10 : 0; }
int VfoGroup(int bank) { return bank == 0 ? 15 : bank == 1 ? 11 : 0; }

int GroupSize(int bank, int group) {
    if (group < 1 || group > GroupCount(bank)) return 0;
    if (group == MemoryGroup(bank)) return 99;
    if (group == VfoGroup(bank)) return 1;
    return 60;
}

bool IsRealSlot(int bank, int group, int channel) {
    return channel >= 1 && channel <= GroupSize(bank, group);
}

int GroupNumber(int bank, std::string_view name) {
    static constexpr std::array<std::string_view, 15> hf = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "UK", "MEM", "VFO"};
    static constexpr std::array<std::string_view, 11> ham = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "MEM", "VFO"};
    auto find = [&](const auto& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i) + 1;
        }
        return 0;
    };
    if (bank == 0) return find(hf);
    if (bank == 1) return find(ham);
    return 0;
}

namespace {
constexpr std::array<std::string_view, 6> kModeTexts = {"FM", "AM", "USB", "LSB", "PA", "CW"};
}

std::string ModeText(int code) {
    if (code < 1 || code > 5) return "FM";
    return std::string(kModeTexts[static_cast<std::size_t>(code)]);
}

int16_t ModeCode(std::string_view text) {
    for (std::size_t i = 0; i < kModeTexts.size(); ++i) {
        if (kModeTexts[i] == text) return static_cast<int16_t>(i);
    }
    return 0;
}

ChannelStore::ChannelStore() : slots_(kBankCount * kMaxGroups * kMaxChannels) {}

std::size_t ChannelStore::index(int bank, int group, int channel) {
    if (bank < 0 || bank >= kBankCount || group < 1 || group > kMaxGroups || channel < 1 ||
        channel > kMaxChannels) {
        throw std::out_of_range("channel slot outside the store");
    }
    return (static_cast<std::size_t>(bank) * kMaxGroups + static_cast<std::size_t>(group - 1)) *
               kMaxChannels +
           static_cast<std::size_t>(channel - 1);
}

ChannelData& ChannelStore::operator()(int bank, int group, int channel) {
    return slots_[index(bank, group, channel)];
}

const ChannelData& ChannelStore::operator()(int bank, int group, int channel) const {
    return slots_[index(bank, group, channel)];
}

void ChannelStore::clear() {
    for (auto& slot : slots_) slot = ChannelData{};
}

void ForEachProgrammed(const ChannelStore& store, int bank, int group,
                       const std::function<void(int, const ChannelData&)>& visit) {
    const int size = GroupSize(bank, group);
    for (int ch = 1; ch <= size; ++ch) {
        const ChannelData& data = store(bank, group, ch);
        if (data.Valid == 1) visit(ch, data);
    }
}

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
    int highest = 0;
    ForEachProgrammed(store, bank, group, [&](int ch, const ChannelData&) { highest = ch; });
    return highest;
}

int GridRows(int bank, int group) {
    if (GroupSize(bank, group) == 0) return 0;
    if (bank == 0 && group == 13) return 40;
    return GroupSize(bank, group);
}

}  // namespace rv38
