#pragma once
// The radio's two banks, HF and HAM: the name each goes by in the windows, the CSV, the
// differences and the printed sheet, and its band as the program writes it and reads the
// frequency limits from.

#include <array>
#include <string_view>

#include "core/model/channel_store.h"

namespace rv38 {

inline constexpr std::array<std::string_view, kBankCount> kBankNames = {"HF", "HAM"};

inline constexpr std::string_view kHfBandText = "24.7150 - 30.1050 MHz";
inline constexpr std::string_view kHamBandText = "28.0000 - 29.7000 MHz";
inline constexpr std::array<std::string_view, kBankCount> kBandTexts = {kHfBandText, kHamBandText};

// The frequencies of a band, in MHz, limits included.
struct BandLimits {
    double low;
    double high;

    constexpr bool outside(double mhz) const { return mhz < low || mhz > high; }
};

}  // namespace rv38
