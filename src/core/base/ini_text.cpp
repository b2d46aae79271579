#include "core/base/ini_text.h"
#include "core/base/ini_store.h"

#include <algorithm>
#include <vector>

#include "core/base/text_util.h"

namespace rv38 {

namespace {

// Section and key names are matched without regard to case, as ini files are.
bool sameName(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }

std::string_view trim(std::string_view s) { return TrimmedView(s, " \t\r"); }

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The section name when the line is a section header.
std::optional<std::string_view> sectionOf(std::string_view line) {
    // A file saved by an editor that marks UTF-8 starts with a byte-order mark.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::string_view t = trim(line);
    if (t.size() >= 2 && t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) return trim(t.substr(1, close - 1));
    }
    return std::nullopt;
}

// Key and value when the line is a key=value line.
std::optional<std::pair<std::string_view, std::string_view>> entryOf(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::make_pair(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
}

}  // namespace

std::optional<std::string> IniLookup(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const std::string_view line : splitLines(text)) {
        if (auto name = sectionOf(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto entry = entryOf(line); entry && sameName(entry->first, key)) {
            std::string value(entry->second);
            // A value written in double quotes is read without them.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return std::nullopt;
}

std::string IniAssign(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    const std::string newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string entry(key);
    entry.append("=").append(value);
    std::vector<std::string> lines;
    for (const std::string_view line : splitLines(text)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
    }

    bool inSection = false;
    std::optional<std::size_t> existing;
    std::optional<std::size_t> lastOfSection;  // where a new key of the section goes
    for (std::size_t i = 0; i < lines.size() && !existing; ++i) {
        if (auto name = sectionOf(lines[i])) {
            inSection = sameName(*name, section);
            if (inSection && !lastOfSection) lastOfSection = i;
        } else if (inSection) {
            if (auto e = entryOf(lines[i]); e && sameName(e->first, key)) existing = i;
            else if (!trim(lines[i]).empty()) lastOfSection = i;
        }
    }
    if (existing) {
        lines[*existing] = entry;
    } else if (lastOfSection) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastOfSection) + 1, entry);
    } else {
        if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
        std::string header("[");
        header.append(section).append("]");
        lines.push_back(std::move(header));
        lines.push_back(entry);
    }

    std::string out;
    for (const auto& line : lines) out.append(line).append(newline);
    return out;
}

std::optional<std::string> ReadIniValue(IniStore& ini, const std::string& section, const std::string& key) {
    const auto value = ini.read(section, key);
    if (!value) return std::nullopt;
    // Cut at the NUL before trimming, so blanks in front of a NUL do not end up in the value.
    std::string text = value->substr(0, 511);
    text.resize(std::min(text.size(), text.find('\0')));
    return TrimBlanks(text);
}

}  // namespace rv38
