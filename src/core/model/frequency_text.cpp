#include "core/model/frequency_text.h"

namespace rv38 {

std::string FrequencyToStored(std::string_view text) {
    if (text.empty()) return {};
    std::string padded(text);
    std::size_t point = padded.find('.');
    if (point == std::string::npos) return padded;
    while (point < 2) {
        padded.insert(padded.begin(), '0');
        ++point;
    }
    return padded.substr(0, 2) + padded.substr(point + 1);
}

}  // namespace rv38
