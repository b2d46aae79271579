#pragma once
// Sectioned key=value settings files (mysetup.ini, Version.ini). The core reads and writes
// them through this interface; the platform layer keeps them on disk.

#include <optional>
#include <string>

namespace rv38 {

class IniStore {
public:
    virtual ~IniStore() = default;
    // The value of a key, or nothing when the file, the section or the key is missing.
    virtual std::optional<std::string> read(const std::string& section, const std::string& key) = 0;
    // Writes one key, keeping the rest of the file; false when it could not be written.
    virtual bool write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// A value as the program reads its settings files: at most 511 characters, cut at the
// first NUL, blanks trimmed at both ends; nothing when the key is missing.
std::optional<std::string> ReadIniValue(IniStore& ini, const std::string& section, const std::string& key);

}  // namespace rv38
