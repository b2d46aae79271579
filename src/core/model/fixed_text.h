#pragma once
// Fixed-length single-byte text fields as the radio's files hold them: exactly N bytes,
// padded with blanks when a shorter text is assigned, NUL bytes kept as they are.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rv38 {

template <std::size_t N>
struct FixedText {
    std::array<char, N> bytes;

    FixedText() { bytes.fill(' '); }
    FixedText(std::string_view text) { assign(text); }  // NOLINT: assignment from text is the point

    // Longer texts are cut, shorter ones padded with blanks.
    void assign(std::string_view text) {
        bytes.fill(' ');
        std::copy_n(text.begin(), std::min(text.size(), N), bytes.begin());
    }
    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    std::string str() const { return std::string(bytes.data(), N); }
    static constexpr std::size_t size() { return N; }

    bool operator==(const FixedText&) const = default;
};

}  // namespace rv38
