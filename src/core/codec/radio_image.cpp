/*
 * Works out where each channel slot lives in the image: its 16-byte entry, its present and scan
 * bits and its channel store index. EntryAddress and slotBit test the group against VfoGroup and
 * MemoryGroup of the bank before treating it as an ordinary group. RadioSlotOf joins these for one
 * slot, and RadioSlots builds the list for every slot once and keeps it.
 */
#include "core/codec/radio_image.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/model/channel_store.h"

namespace rv38 {

void RadioImage::Prepare() {
    // Entries (below 25344) become FF, and bitmaps and group data (25344 up to 26624) become 0.
    std::fill(bytes.begin() + memmap::kErasedFrom, bytes.begin() + memmap::kZeroedFrom, memmap::kErased);
    std::fill(bytes.begin() + memmap::kZeroedFrom, bytes.begin() + memmap::kKeptFrom, uint8_t{0x00});
}

namespace {

namespace m = memmap;

void requireSlot(int bank, int group, int channel) {
    // Throwing here means slotBit never returns a bit for a slot the radio lacks.
    if (!IsRealSlot(bank, group, channel)) throw std::out_of_range("no such channel slot in the radio");
}

// The bit of a slot in the present (or scan) bitmaps, whose first bytes for the ordinary
// groups and the memory group of each bank are given.
m::Bit slotBit(int bank, int group, int channel, std::size_t hfBase, std::size_t hamBase, std::size_t hfMem,
               std::size_t hamMem) {
    requireSlot(bank, group, channel);
    if (group == VfoGroup(bank)) return bank == 0 ? m::kHfVfoBit : m::kHamVfoBit;
    if (group == MemoryGroup(bank)) return m::BitmapBit(bank == 0 ? hfMem : hamMem, channel);
    const std::size_t base = bank == 0 ? hfBase : hamBase;
    // Example: bank 1, group 3, channel 10 gives base 25472 + 8 × 2 = 25488, and BitmapBit then
    // gives byte 25489, bit 1.
    return m::BitmapBit(base + m::kBitmapStride * static_cast<std::size_t>(group - 1), channel);
}

}  // namespace

EntryLocation EntryAddress(int bank, int group, int channel) {
    // Callers must go by ok, not by the address, since 0 is returned here too.
    if (!IsRealSlot(bank, group, channel)) return {false, 0};
    const std::size_t c = static_cast<std::size_t>(channel - 1);
    if (group == VfoGroup(bank)) return {true, bank == 0 ? m::kHfVfoEntry : m::kHamVfoEntry};
    if (group == MemoryGroup(bank)) {
        return {true, (bank == 0 ? m::kHfMemEntries : m::kHamMemEntries) + c * m::kEntrySize};
    }
    const std::size_t g = static_cast<std::size_t>(group - 1);
    // Example: bank 1, group 2, channel 5 gives (1 × 60 + 4) × 16 + 12480 = 13504.
    return {true, (g * m::kOrdinarySlots + c) * m::kEntrySize + static_cast<std::size_t>(bank) * m::kBankStride};
}

m::Bit PresentBit(int bank, int group, int channel) {
    return slotBit(bank, group, channel, m::kHfPresent, m::kHamPresent, m::kHfMemPresent, m::kHamMemPresent);
}

m::Bit ScanBit(int bank, int group, int channel) {
    return slotBit(bank, group, channel, m::kHfScan, m::kHamScan, m::kHfMemScan, m::kHamMemScan);
}

std::optional<RadioSlot> RadioSlotOf(int bank, int group, int channel) {
    const EntryLocation where = EntryAddress(bank, group, channel);
    // Past this check the slot is real, so requireSlot inside PresentBit and ScanBit does not
    // throw.
    if (!where.ok) return std::nullopt;
    return RadioSlot{bank,
                     group,
                     channel,
                     ChannelStore::SlotIndex(bank, group, channel),
                     group == VfoGroup(bank),
                     where.address,
                     PresentBit(bank, group, channel),
                     ScanBit(bank, group, channel)};
}

std::span<const RadioSlot> RadioSlots() {
    // The static is built on the first call only, and later calls return the same list.
    static const std::vector<RadioSlot> slots = [] {
        std::vector<RadioSlot> all;
        for (int bank = 0; bank < kBankCount; ++bank) {
            for (int group = 1; group <= GroupCount(bank); ++group) {
                for (int ch = 1; ch <= GroupSize(bank, group); ++ch) all.push_back(*RadioSlotOf(bank, group, ch));
            }
        }
        return all;
    }();
    return slots;
}

}  // namespace rv38
