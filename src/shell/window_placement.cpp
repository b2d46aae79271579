/*
 * Reads a saved window placement from four optional setting texts, keeping the default for each
 * value that is missing or unreadable.
 */
#include "shell/window_placement.h"

#include <charconv>

#include "shell/text_util.h"

namespace rv38 {

namespace {
std::optional<int> number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string t = TrimBlanks(*text);
    int value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // Surrounding blanks are trimmed first. "12px" fails because parsing stops before the end, and
    // an empty text fails outright.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return value;
}
}  // namespace

Placement PlacementFromSettings(const std::optional<std::string> values[4]) {
    Placement p;
    const Placement defaults;
    p.left = number(values[0]).value_or(defaults.left);
    p.top = number(values[1]).value_or(defaults.top);
    const auto w = number(values[2]);
    const auto h = number(values[3]);
    // A width or height below 1500 falls back to the default, so "900" gives the default width
    // while "1600" is kept.
    p.width = w && *w >= 1500 ? *w : defaults.width;
    p.height = h && *h >= 1500 ? *h : defaults.height;
    return p;
}

}  // namespace rv38
