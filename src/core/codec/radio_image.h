#pragma once
// The radio's memory image and the addresses of each channel slot in it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/codec/memory_map.h"

namespace rv38 {

struct RadioImage {
    std::array<uint8_t, memmap::kImageSize> bytes{};

    uint8_t& operator[](std::size_t address) { return bytes.at(address); }
    uint8_t operator[](std::size_t address) const { return bytes.at(address); }

    // Before every read or write: channel entries erased (FF), bitmaps and group data
    // zeroed; tone sequences, option bytes and the display text keep what they held.
    void Prepare();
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

}  // namespace rv38
