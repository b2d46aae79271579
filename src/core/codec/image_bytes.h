#pragma once
// Putting document values into image bytes: every value is clamped into what its byte or
// bit field can hold, so an odd value in a document never spills into a neighbour.

#include <algorithm>
#include <cstdint>

#include "core/codec/radio_image.h"

namespace rv38 {

inline uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
// A value clamped into a field of `width` bits; for a flag (one bit) anything above 0
// counts as on, which is the same clamp said the short way for the compiler.
inline uint8_t ClampBits(int value, int width) {
    if (width == 1) return value > 0 ? 1 : 0;
    return static_cast<uint8_t>(std::clamp(value, 0, (1 << width) - 1));
}

// The value of a named bit field, and a value put into one (clamped into its width); the
// other bits of the byte keep theirs. `bytes` is the image, or one entry of it for the
// fields of an entry.
template <class Bytes>
int ReadBits(const Bytes& bytes, memmap::Bit field) {
    return (bytes[field.address] & field.mask()) >> field.bit;
}
template <class Bytes>
void WriteBits(Bytes&& bytes, memmap::Bit field, int value) {
    uint8_t& byte = bytes[field.address];
    byte = static_cast<uint8_t>((byte & ~field.mask()) | ClampBits(value, field.width) << field.bit);
}

// A 16-bit value, low byte first.
inline uint16_t ReadWord(const RadioImage& image, std::size_t at) {
    return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}
inline void WriteWord(RadioImage& image, std::size_t at, uint16_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Decimal digits as the radio keeps them, two to a byte (BCD): the byte whose hexadecimal
// form is the two digits, "28" -> 0x28. A byte with a half above 9 is no pair of digits:
// that is how an erased (FF) frequency reads.
inline bool IsBcd(uint8_t byte) { return (byte >> 4) <= 9 && (byte & 0x0F) <= 9; }
// 0..99 from a pair of digits, and the pair of 0..99.
inline int BcdValue(uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }
inline uint8_t BcdOf(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

}  // namespace rv38
