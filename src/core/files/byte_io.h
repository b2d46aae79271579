#pragma once
// Little-endian reads and writes of the fixed-size fields of the radio's files.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "core/model/fixed_text.h"

namespace rv38 {

// The bytes of an unsigned value in little-endian order: as they are on the machines we
// build for, reversed on any other.
template <class U>
U LittleEndian(U value) {
    if constexpr (std::endian::native == std::endian::big) {
        U reversed = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i, value = static_cast<U>(value >> 8)) {
            reversed = static_cast<U>(reversed << 8 | (value & 0xFFu));
        }
        return reversed;
    }
    return value;
}

// One copy per field rather than a store per byte: the codec writes every field of every
// channel record, and the compiler must assume each byte stored may change what it reads
// next.
template <class T>
void PutLE(std::span<uint8_t> out, std::size_t at, T value) {
    if constexpr (std::is_same_v<T, double>) {
        PutLE(out, at, std::bit_cast<uint64_t>(value));
    } else {
        const auto u = LittleEndian(static_cast<std::make_unsigned_t<T>>(value));
        std::memcpy(out.data() + at, &u, sizeof u);
    }
}

template <class T>
T GetLE(std::span<const uint8_t> in, std::size_t at) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(GetLE<uint64_t>(in, at));
    } else {
        std::make_unsigned_t<T> u = 0;
        std::memcpy(&u, in.data() + at, sizeof u);
        return static_cast<T>(LittleEndian(u));
    }
}

template <std::size_t N>
void PutLE(std::span<uint8_t> out, std::size_t at, const FixedText<N>& text) {
    std::memcpy(out.data() + at, text.bytes.data(), N);
}

template <std::size_t N>
void GetText(std::span<const uint8_t> in, std::size_t at, FixedText<N>& text) {
    std::memcpy(text.bytes.data(), in.data() + at, N);
}

}  // namespace rv38
