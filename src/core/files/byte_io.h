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

template <class T>
void PutLE(std::span<uint8_t> out, std::size_t at, T value) {
    if constexpr (std::is_same_v<T, double>) {
        PutLE(out, at, std::bit_cast<uint64_t>(value));
    } else {
        using U = std::make_unsigned_t<T>;
        U u = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out[at + i] = static_cast<uint8_t>(u & 0xFFu);
            u = static_cast<U>(u >> 8);
        }
    }
}

template <class T>
T GetLE(std::span<const uint8_t> in, std::size_t at) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(GetLE<uint64_t>(in, at));
    } else {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) u = static_cast<U>((u << 8) | in[at + i]);
        return static_cast<T>(u);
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
