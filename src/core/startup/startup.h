#pragma once
// Start-up of the program up to (not including) the main window, and the settings file
// shared with sibling versions (<base>/language/mysetup.ini, section "language").

#include <optional>
#include <string>

namespace rv38 {

struct AppContext;
class IniStore;

inline constexpr const char* kSettingsSection = "language";

// A key of section "language": blanks trimmed, cut at a NUL, at most 511 characters;
// "" when missing.
std::string ReadSetting(IniStore& settings, const std::string& key);
// "0" false, any other number true, the words True/False; nothing otherwise.
std::optional<bool> ParseTruthValue(const std::string& text);

struct StartupFiles {
    IniStore& versionTable;
    IniStore& settings;
    // The windowed program records the first run and the port in the settings file; the
    // command-line companion only reads it.
    bool writeSettings = true;
};

// Version table, program-wide values, settings file, default document with its snapshot.
// Missing or malformed settings fall back to comPort 1, Handshaking 0, StopBit 1 and
// "not the first run".
void Startup(AppContext& app, const StartupFiles& files);

}  // namespace rv38
