#pragma once
// Stored channel frequency texts: the two integer digits of the frequency in MHz followed
// by its decimals, without the point ("28.015000" is stored as "28015000").

#include <string>
#include <string_view>

namespace rv38 {

// "" stays ""; a text without a point is kept as it is; otherwise the integer part is
// padded to two digits and the point removed ("27.1250" -> "271250", "7.5" -> "075").
std::string FrequencyToStored(std::string_view text);

}  // namespace rv38
