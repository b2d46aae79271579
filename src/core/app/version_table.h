#pragma once
// The shared version table (Version.ini in the base folder): which data or firmware
// versions each installed software version handles.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv38 {

class IniStore;
struct AppContext;

inline constexpr const char* kOwnVersion = "V300";

struct VersionTable {
    std::string CurrentVersion;
    std::vector<std::string> SoftVersions;
    // (software version, handled version) in key order.
    std::vector<std::pair<std::string, std::string>> VersionPairs;

    // The table a missing, unreadable or incomplete Version.ini stands for.
    static VersionTable OwnOnly();
};

enum class VersionKind { Firmware, DataFile };

// Reads the table; anything missing or malformed gives VersionTable::OwnOnly().
VersionTable ReadVersionTable(IniStore& ini);
// Start-up step: sets the document's data version and reads the table into the context.
void LoadVersionTable(AppContext& app, IniStore& ini);

// "V" followed by three digits, after TrimAtNul.
bool IsValidDataVersion(std::string_view text);
bool IsCompatibleVersion(const VersionTable& table, std::string_view software, std::string_view other);
// Software version of the first pair that handles `other`; "" when none.
std::string MatchingSoftware(const VersionTable& table, std::string_view other);
// "V300" is shown as "V3.00".
std::string ShownVersion(std::string_view version);
std::string VersionMismatchText(std::string_view software, std::string_view other, VersionKind kind, int language);
// Starts the software version listed for `other` and ends this program; when there is
// none, or it cannot be started, says so and returns false (the program goes on).
bool StartMatchingVersion(AppContext& app, std::string_view other);

}  // namespace rv38
