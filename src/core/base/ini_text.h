#pragma once
// Reading and changing sectioned key=value text ("[section]" lines, "key=value" lines) the
// way the settings files are kept: section and key names compared without regard to case,
// the first matching key wins, every other line is kept as it is.

#include <optional>
#include <string>
#include <string_view>

namespace rv38 {

std::optional<std::string> IniLookup(std::string_view text, std::string_view section, std::string_view key);
// The text with the key set (added to its section, or a new section at the end).
std::string IniAssign(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

}  // namespace rv38
