#include "core/startup/startup.h"

#include "core/app/app_context.h"
#include "core/app/version_table.h"
#include "core/base/ini_store.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"

namespace rv38 {

std::string ReadSetting(IniStore& settings, const std::string& key) {
    return ReadIniValue(settings, kSettingsSection, key).value_or("");
}

std::optional<bool> ParseTruthValue(const std::string& text) {
    if (SameIgnoringCase(text, "true")) return true;
    if (SameIgnoringCase(text, "false")) return false;
    const auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    return *number != 0.0;
}

void Startup(AppContext& app, const StartupFiles& files) {
    LoadVersionTable(app, files.versionTable);
    app.BatchWriteEnabled = false;
    // Numbers are parsed and formatted with "." everywhere inside the program, so the
    // user's locale is neither consulted nor changed.

    app.port = PortSettings{};
    app.MessageQueue = ::rv38::MessageQueue{};
    app.UiLanguage = 1;
    app.SingleLanguage = true;
    app.ShownLanguage = 1;
    // Both languages are offered only when the settings say so ("SingleLanguage=0"); then
    // the language last chosen comes back at start-up.
    app.SingleLanguage = ParseTruthValue(ReadSetting(files.settings, "SingleLanguage")).value_or(true);
    if (!app.SingleLanguage) {
        const auto stored = ParseInt16(ReadSetting(files.settings, "CurrentLanguage"));
        if (stored == kEnglish || stored == kChinese) app.UiLanguage = *stored;
    }
    app.ShownLanguage = app.UiLanguage;
    const bool firstRun = ParseTruthValue(ReadSetting(files.settings, "IsFirstRun")).value_or(false);
    app.DefaultModelName = "ZB7171M";
    app.RadioModelName = "ZB7171K";
    app.Live.Settings.WorkBand = 1;
    app.BandText = kHamBandText;
    app.CurrentDataVersion = kOwnVersion;
    const PortSettings fallback;
    app.port.comPort = ParseInt16(ReadSetting(files.settings, "comPort")).value_or(fallback.comPort);
    app.port.Handshaking = ParseInt16(ReadSetting(files.settings, "Handshaking")).value_or(fallback.Handshaking);
    app.port.StopBit = ParseInt16(ReadSetting(files.settings, "StopBit")).value_or(fallback.StopBit);
    // Systems without COM numbers keep the chosen port's name under a key of their own, so
    // sibling versions still find their "comPort".
    app.port.portName = ReadSetting(files.settings, "portName");
    if (files.writeSettings) {
        if (firstRun) files.settings.write(kSettingsSection, "IsFirstRun", "0");
        files.settings.write(kSettingsSection, "comPort", std::to_string(app.port.comPort));
    }
    ReadBandLimits(app);

    MakeDefaultDocument(app);
}

}  // namespace rv38
