#pragma once
// The radio's memory image and the addresses of each channel slot in it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "core/codec/memory_map.h"

namespace rv38 {

struct RadioImage {
    std::array<uint8_t, memmap::kImageSize> bytes{};

    uint8_t& operator[](std::size_t address) { return bytes.at(address); }
    uint8_t operator[](std::size_t address) const { return bytes.at(address); }

    // The 16 bytes of the channel entry at `address`, checked once for the whole entry.
    using EntryBytes = std::span<uint8_t, memmap::kEntrySize>;
    using ConstEntryBytes = std::span<const uint8_t, memmap::kEntrySize>;
    EntryBytes Entry(std::size_t address) { return EntryBytes(bytes.data() + entryStart(address), memmap::kEntrySize); }
    ConstEntryBytes Entry(std::size_t address) const {
        return ConstEntryBytes(bytes.data() + entryStart(address), memmap::kEntrySize);
    }

    // Before every read or write: channel entries erased (FF), bitmaps and group data
    // zeroed; tone sequences, option bytes and the display text keep what they held.
    void Prepare();

private:
    static std::size_t entryStart(std::size_t address) {
        if (address > memmap::kImageSize - memmap::kEntrySize)
            throw std::out_of_range("channel entry outside the image");
        return address;
    }
};

// Address of a slot's 16-byte entry; 0 with ok = false for a slot the radio lacks.
struct EntryLocation {
    bool ok;
    std::size_t address;
};
EntryLocation EntryAddress(int bank, int group, int channel);
// Present and scan bits of a slot (the VFO's are one and the same bit).
memmap::Bit PresentBit(int bank, int group, int channel);
memmap::Bit ScanBit(int bank, int group, int channel);

// Everything the codec needs to know of a slot the radio has, worked out from the
// functions above: where the document keeps it (also as its place in the channel store's
// AllSlots), whether it is the VFO, its entry and its present and scan bits.
struct RadioSlot {
    int bank;
    int group;
    int channel;
    std::size_t store;
    bool vfo;
    std::size_t entry;
    memmap::Bit present;
    memmap::Bit scan;
};
// Nothing for a slot the radio lacks.
std::optional<RadioSlot> RadioSlotOf(int bank, int group, int channel);
// Every slot the radio has, bank 0 then bank 1, groups and their slots in order: the
// image codec's walk, worked out once.
std::span<const RadioSlot> RadioSlots();

}  // namespace rv38
