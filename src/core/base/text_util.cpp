#include "core/base/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace rv38 {

std::string TrimAtNul(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    text = text.substr(0, end);
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return std::string(text);
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedView(text)); }

std::string_view TrimmedView(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string ParentFolder(std::string_view path) {
    const std::size_t pos = path.find_last_of("\\/");
    // pos is 0-based: "at the second character or later" means pos >= 1.
    if (pos == std::string_view::npos || pos < 1) return std::string(path);
    return std::string(path.substr(0, pos));
}

namespace {

// Returns the trimmed text when it has the shape of a plain decimal number.
std::optional<std::string_view> numericCore(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return text;
}

}  // namespace

bool IsNumeric(std::string_view text) { return numericCore(text).has_value(); }

std::optional<double> ParseNumber(std::string_view text) {
    auto core = numericCore(text);
    if (!core) return std::nullopt;
    std::string_view t = *core;
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int16_t> ParseInt16(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view t = trimmed;
    // from_chars takes no '+' but does take '-': strip one '+' only when a digit follows,
    // so "+-5" is refused.
    if (t.size() > 1 && t.front() == '+' && t[1] >= '0' && t[1] <= '9') t.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size()) {
        return std::nullopt;
    }
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value, guarding against binary noise
    // (28.01505 stored as 28.0150499999...).
    double scaled = value * scale;
    scaled = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7));
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, scaled / scale, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) {
        if (!text.empty() && text.front() == '-') text.erase(0, 1);
    }
    return text;
}

int64_t RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    auto result = static_cast<int64_t>(lower);
    if (diff > 0.5 || (diff == 0.5 && result % 2 != 0)) ++result;
    return result;
}

std::string WithoutAccelerator(std::string_view caption) {
    // "(&C)" at the end: the letter only repeats the key, so the brackets go with it.
    if (caption.size() >= 4 && caption.back() == ')' && caption[caption.size() - 4] == '(' &&
        caption[caption.size() - 3] == '&' && caption[caption.size() - 2] != '&') {
        caption.remove_suffix(4);
    }
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

}  // namespace rv38
