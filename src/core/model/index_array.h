#pragma once
// Arrays indexed the way the radio's documents number things: groups 1..15, channels
// 1..99, tone steps 1..14. An index outside the range throws instead of touching memory
// that is not there.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace rv38 {

template <class T, int First, int Last>
struct IndexArray {
    static_assert(Last >= First);
    static constexpr int first = First;
    static constexpr int last = Last;
    static constexpr std::size_t count = static_cast<std::size_t>(Last - First + 1);

    std::array<T, count> items{};

    static constexpr bool contains(int i) { return i >= First && i <= Last; }

    T& operator[](int i) { return items[slot(i)]; }
    const T& operator[](int i) const { return items[slot(i)]; }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    bool operator==(const IndexArray&) const = default;

private:
    static std::size_t slot(int i) {
        if (!contains(i)) throw std::out_of_range("index outside its range");
        return static_cast<std::size_t>(i - First);
    }
};

// Per-bank arrays: bank 0 (HF) and bank 1 (HAM) first, then the second index.
template <class T, int First, int Last>
using PerBank = IndexArray<IndexArray<T, First, Last>, 0, 1>;

template <class T>
using PerGroup = PerBank<T, 1, 15>;

}  // namespace rv38
