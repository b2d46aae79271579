#pragma once
// Putting document values into image bytes: every value is clamped into what its byte or
// bit field can hold, so an odd value in a document never spills into a neighbour.

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/codec/radio_image.h"

namespace rv38 {

inline uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
// A value clamped into a field of `width` bits.
inline uint8_t ClampBits(int value, int width) { return static_cast<uint8_t>(std::clamp(value, 0, (1 << width) - 1)); }
// A 0/1 flag from a document field (anything above 0 counts as on).
inline uint8_t FlagBit(int value) { return ClampBits(value, 1); }

// The value of a named bit field, and a value put into one (clamped into its width); the
// other bits of the byte keep theirs.
inline int ReadBits(const RadioImage& image, memmap::Bit field) {
    return (image[field.address] & field.mask()) >> field.bit;
}
inline void WriteBits(RadioImage& image, memmap::Bit field, int value) {
    uint8_t& byte = image[field.address];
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

// Two upper-case hexadecimal digits.
inline std::string HexPair(uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}
// The byte whose hexadecimal form is the two decimal digits (BCD): "28" -> 0x28.
inline uint8_t BcdByte(char high, char low) { return static_cast<uint8_t>(((high - '0') << 4) | (low - '0')); }
inline bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace rv38
