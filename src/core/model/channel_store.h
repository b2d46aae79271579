#pragma once
// The channel half of a document: two banks (0 HF, 1 HAM), each of lettered groups plus a
// memory group and a single VFO channel. A channel always sits in the slot of its number.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/fixed_text.h"

namespace rv38 {

constexpr int kBankCount = 2;
constexpr int kHfBank = 0;
constexpr int kHamBank = 1;
constexpr int kMaxGroups = 15;    // group indices run 1..15 in both banks
constexpr int kMaxChannels = 99;  // slot indices run 1..99 in every group

// One memory channel, fields in the order the channel file stores them.
struct ChannelData {
    int16_t ChNo = 0;
    int16_t Valid = 0;
    int16_t Scan = 0;
    FixedText<8> RxFreq;
    FixedText<8> SpareFreq;
    int16_t Spare = 0;
    int16_t Mode = 0;
    int16_t RxTone = 0;
    int16_t TxTone = 0;
    int16_t HiCut = 0;
    int16_t NbAnl = 0;
    int16_t Echo = 0;
    int16_t Add10K = 0;
    int16_t Busy = 0;
    int16_t Roger = 0;
    int16_t RogerOn = 0;
    int16_t RepOn = 0;
    int16_t RepShift = 0;
    int16_t ToneOn = 0;
    int16_t Public = 0;
    int16_t TxToneKind = 0;
    int16_t RxToneKind = 0;
    FixedText<8> TxFreq;
    int16_t UkEnable = 0;

    bool operator==(const ChannelData&) const = default;
};

// Number of groups a bank really has: 15 in HF, 11 in HAM.
int GroupCount(int bank);
// Slots of a group: 99 in the memory group, 1 in the VFO group, 60 otherwise; 0 for a
// bank or group that does not exist (bank 1 groups 12..15), so nothing is ever kept there.
int GroupSize(int bank, int group);
// The memory, VFO and "UK" group numbers of a bank; 0 where the bank has no such group
// (HAM has no "UK" group).
int MemoryGroup(int bank);
int VfoGroup(int bank);
int UkGroup(int bank);
// The "UK" group shows only its first 40 slots, and the radio calls the channels in them
// 41..80: the number plus 40.
constexpr int kUkChannels = 40;
constexpr int kUkNumberOffset = 40;
// Rows the channel grid shows for a group: 99 in the memory group, 1 in the VFO group,
// 40 in the HF "UK" group (13), 60 otherwise; 0 for a group the bank lacks.
int GridRows(int bank, int group);
// Whether (bank, group, channel) is a slot the radio has.
bool IsRealSlot(int bank, int group, int channel);

// Group names of a bank by number - 1: "A".."L", "UK", "MEM", "VFO" in HF; "A".."I",
// "MEM", "VFO" in HAM; none for any other bank.
std::span<const std::string_view> GroupNames(int bank);
// Group name to number for the given bank; 0 for anything else. Names are compared exactly.
int GroupNumber(int bank, std::string_view name);

// Mode codes as channels and settings store them.
constexpr int kModeFM = 0;
constexpr int kModeAM = 1;
constexpr int kModeUSB = 2;
constexpr int kModeLSB = 3;
constexpr int kModePA = 4;
constexpr int kModeCW = 5;
constexpr int kModeCount = 6;
// Every mode text, position = code: "FM", "AM", "USB", "LSB", "PA", "CW".
const std::vector<std::string>& ModeList();
// The same without "PA", for the emergency and dual-watch modes, which cannot be PA. From
// "CW" on a position is not the code: a choice is stored as ModeCode of its text.
const std::vector<std::string>& ModeListWithoutPA();
// Mode code 1..5 gives "AM", "USB", "LSB", "PA", "CW"; every other code gives "FM".
std::string ModeText(int code);
// "FM" 0, "AM" 1, "USB" 2, "LSB" 3, "PA" 4, "CW" 5; anything else 0.
int16_t ModeCode(std::string_view text);

// Every slot of both banks, addressed [bank 0..1][group 1..15][channel 1..99]. Slots
// outside a group's size exist in the array but never hold a channel.
class ChannelStore {
public:
    ChannelStore();

    // Inline, as the codecs call these for every slot of a document.
    ChannelData& operator()(int bank, int group, int channel) { return slots_[SlotIndex(bank, group, channel)]; }
    const ChannelData& operator()(int bank, int group, int channel) const {
        return slots_[SlotIndex(bank, group, channel)];
    }

    void clear();
    bool operator==(const ChannelStore&) const = default;

    // Every slot in one flat run, for whole-store walks (the edit history's differences),
    // and where a slot sits in that run, for walks that work their slots out once (the
    // image codec's).
    std::span<ChannelData> AllSlots() { return slots_; }
    std::span<const ChannelData> AllSlots() const { return slots_; }
    static std::size_t SlotIndex(int bank, int group, int channel) {
        if (bank < 0 || bank >= kBankCount || group < 1 || group > kMaxGroups || channel < 1 ||
            channel > kMaxChannels) {
            throw std::out_of_range("channel slot outside the store");
        }
        return (static_cast<std::size_t>(bank) * kMaxGroups + static_cast<std::size_t>(group - 1)) * kMaxChannels +
               static_cast<std::size_t>(channel - 1);
    }
    // The bank, group and channel of a slot index; the inverse of SlotIndex.
    struct Place {
        int bank;
        int group;
        int channel;
    };
    static Place PlaceOf(std::size_t index) {
        const auto channels = static_cast<std::size_t>(kMaxChannels);
        const auto groups = static_cast<std::size_t>(kMaxGroups);
        return {static_cast<int>(index / channels / groups), static_cast<int>(index / channels % groups) + 1,
                static_cast<int>(index % channels) + 1};
    }

private:
    std::vector<ChannelData> slots_;
};

// Programmed slots (Valid = 1) of a group in slot order; the one way every loop over "the
// channels of a group" walks them, so gaps left by deleted channels are skipped and no
// programmed channel is missed. visit(channel, data) is called directly, not through a
// std::function: the file codec counts every group of a document with it.
template <class Visit>
void ForEachProgrammed(const ChannelStore& store, int bank, int group, Visit&& visit) {
    const int size = GroupSize(bank, group);
    for (int ch = 1; ch <= size; ++ch) {
        const ChannelData& data = store(bank, group, ch);
        if (data.Valid == 1) visit(ch, data);
    }
}
std::vector<int> ProgrammedSlots(const ChannelStore& store, int bank, int group);
// Number of programmed slots of a group, and the highest programmed slot (0 if none).
int CountProgrammed(const ChannelStore& store, int bank, int group);
int HighestProgrammed(const ChannelStore& store, int bank, int group);

// The slot that carries channel `number` (ChNo): the first of slots 1..lastSlot of the
// group, in slot order, that does; 0 when none does. A channel normally sits in the slot of
// its number, but a deleted slot keeps the number it had, and a file can hold a channel
// elsewhere. The grid searches its rows (GridRows), the file commands the whole group
// (GroupSize); slots past the group's size are never looked at.
enum class SlotSearch { AnySlot, ProgrammedOnly };
int FindSlot(const ChannelStore& store, int bank, int group, int number, int lastSlot, SlotSearch search);

}  // namespace rv38
