#include "core/app/version_table.h"

#include <algorithm>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/ini_store.h"
#include "core/base/process_launcher.h"
#include "core/base/text_util.h"

namespace rv38 {

VersionTable VersionTable::OwnOnly() {
    VersionTable table;
    table.CurrentVersion = kOwnVersion;
    table.SoftVersions = {kOwnVersion};
    table.VersionPairs = {{kOwnVersion, kOwnVersion}};
    return table;
}

namespace {

std::optional<int> readCount(IniStore& ini, const std::string& key) {
    const auto text = ReadIniValue(ini, "Version", key);
    if (!text) return std::nullopt;
    const auto count = ParseInt16(*text);
    if (!count || *count < 1) return std::nullopt;
    return *count;
}

}  // namespace

VersionTable ReadVersionTable(IniStore& ini) {
    VersionTable table;
    table.CurrentVersion = ReadIniValue(ini, "Version", "CurrentVersion").value_or("");
    const auto softCount = readCount(ini, "SoftVersionCount");
    const auto firmCount = readCount(ini, "FirmVersionCount");
    if (!softCount || !firmCount) return VersionTable::OwnOnly();
    for (int i = 0; i < *softCount; ++i) {
        table.SoftVersions.push_back(ReadIniValue(ini, "Soft", "Version" + std::to_string(i)).value_or(""));
    }
    for (int i = 0; i < *firmCount; ++i) {
        const auto value = ReadIniValue(ini, "Firm", "Firm" + std::to_string(i));
        if (!value || value->size() < 4) return VersionTable::OwnOnly();
        table.VersionPairs.emplace_back(value->substr(0, 4), value->substr(value->size() - 4));
    }
    return table;
}

void LoadVersionTable(AppContext& app, IniStore& ini) {
    app.Live.Settings.DataVersion = kOwnVersion;
    app.versions = ReadVersionTable(ini);
}

bool IsValidDataVersion(std::string_view text) {
    const std::string v = TrimAtNul(text);
    if (v.size() != 4 || v[0] != 'V') return false;
    for (std::size_t i = 1; i < 4; ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
    }
    return true;
}

bool IsCompatibleVersion(const VersionTable& table, std::string_view software, std::string_view other) {
    for (const auto& [soft, handled] : table.VersionPairs) {
        if (soft == software && handled == other) return true;
    }
    return false;
}

std::string MatchingSoftware(const VersionTable& table, std::string_view other) {
    for (const auto& [soft, handled] : table.VersionPairs) {
        if (handled == other) return soft;
    }
    return {};
}

std::string ShownVersion(std::string_view version) {
    if (version.size() < 4) return std::string(version);
    return std::string(version.substr(0, 2)) + "." + std::string(version.substr(version.size() - 2));
}

std::string VersionMismatchText(std::string_view software, std::string_view other, VersionKind kind, int language) {
    const Msg label = kind == VersionKind::Firmware ? Msg::FirmwareVersionIs : Msg::DataFileVersionIs;
    return MessageText(Msg::IncompatibleVersion, language) + "\r\n" + MessageText(label, language) + " " +
           ShownVersion(other) + "\r\n" + MessageText(Msg::SoftwareVersionIs, language) + " " + ShownVersion(software);
}

bool StartMatchingVersion(AppContext& app, std::string_view other) {
    const std::string software = MatchingSoftware(app.versions, other);
    // The version becomes a folder name: only the plain "Vnnn" form may reach a path.
    if (software.empty() || !IsValidDataVersion(software) || TrimAtNul(software) != software || !app.launcher) {
        app.ask(Msg::FailToStartVersion);
        return false;
    }
    const auto program = app.paths.BaseFolder() / software / app.paths.ProgramFileName;
    if (app.beforeHandOver) app.beforeHandOver();
    if (!app.launcher->startDetached(program.string())) {
        app.ask(Msg::FailToStartVersion);
        return false;
    }
    app.launcher->exitNow(0);
    return true;
}

}  // namespace rv38
