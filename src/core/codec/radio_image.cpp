#include "core/codec/radio_image.h"

#include <algorithm>
#include <stdexcept>

#include "core/model/channel_store.h"

namespace rv38 {

void RadioImage::Prepare() {
    std::fill(bytes.begin() + memmap::kErasedFrom, bytes.begin() + memmap::kZeroedFrom, uint8_t{0xFF});
    std::fill(bytes.begin() + memmap::kZeroedFrom, bytes.begin() + memmap::kKeptFrom, uint8_t{0x00});
}

namespace {


ImageBit bitOf(std::size_t base, int channel) {
    const int i = channel - 1;
    return {base + static_cast<std::size_t>(i / 8), static_cast<uint8_t>(1u << (i % 8))};
}

void requireSlot(int bank, int group, int channel) {
    if (!IsRealSlot(bank, group, channel)) throw std::out_of_range("no such channel slot in the radio");
}

}  // namespace

EntryLocation EntryAddress(int bank, int group, int channel) {
    if (!IsRealSlot(bank, group, channel)) return {false, 0};
    const std::size_t c = static_cast<std::size_t>(channel - 1);
    if (group == VfoGroup(bank)) return {true, bank == 0 ? memmap::kHfVfoEntry : memmap::kHamVfoEntry};
    if (group == MemoryGroup(bank)) {
        return {true, (bank == 0 ? memmap::kHfMemEntries : memmap::kHamMemEntries) + c * memmap::kEntrySize};
    }
    const std::size_t g = static_cast<std::size_t>(group - 1);
    return {true, (g * memmap::kOrdinarySlots + c) * memmap::kEntrySize +
                      static_cast<std::size_t>(bank) * memmap::kBankStride};
}

ImageBit PresentBit(int bank, int group, int channel) {
    requireSlot(bank, group, channel);
    if (group == VfoGroup(bank)) return {bank == 0 ? memmap::kHfVfoBits : memmap::kHamVfoBits, 1};
    if (group == MemoryGroup(bank)) {
        return bitOf(bank == 0 ? memmap::kHfMemPresent : memmap::kHamMemPresent, channel);
    }
    const std::size_t base = bank == 0 ? memmap::kHfPresent : memmap::kHamPresent;
    return bitOf(base + memmap::kBitmapStride * static_cast<std::size_t>(group - 1), channel);
}

ImageBit ScanBit(int bank, int group, int channel) {
    requireSlot(bank, group, channel);
    if (group == VfoGroup(bank)) return {bank == 0 ? memmap::kHfVfoBits : memmap::kHamVfoBits, 1};
    if (group == MemoryGroup(bank)) {
        return bitOf(bank == 0 ? memmap::kHfMemScan : memmap::kHamMemScan, channel);
    }
    const std::size_t base = bank == 0 ? memmap::kHfScan : memmap::kHamScan;
    return bitOf(base + memmap::kBitmapStride * static_cast<std::size_t>(group - 1), channel);
}

}  // namespace rv38
