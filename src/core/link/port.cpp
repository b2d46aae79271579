#include "core/link/port.h"
#include "core/link/port_reasons.h"

#include <algorithm>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"
#include "core/link/exchange.h"

namespace rv38 {

std::string PortSettingsText(const PortSettings& settings) { return "9600,N,8," + std::to_string(settings.StopBit); }

PortNaming SystemPortNaming() {
#ifdef _WIN32
    return PortNaming::ComNumbers;
#else
    return PortNaming::DeviceNames;
#endif
}

std::string PortDevice(const PortSettings& settings, PortNaming naming) {
    if (naming == PortNaming::ComNumbers) {
        return settings.comPort > 0 ? "COM" + std::to_string(settings.comPort) : std::string();
    }
    return settings.portName;
}

bool OpenPort(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming) {
    engine.ResetState();
    if (port.isOpen()) port.close();
    const std::string device = PortDevice(app.port, naming);
    std::string reason;
    if (device.empty()) {
        reason = PortFailureText(PortFailure::NoneChosen, device, {}, app.UiLanguage);
    } else if (port.open(device, app.port, reason)) {
        return true;
    }
    app.ask(Msg::CannotOpenPort, Buttons::OK, Icon::Critical, reason);
    return false;
}

bool NamesPort(const std::string& entry, const std::string& wanted) {
    return !wanted.empty() && (entry == wanted || "/dev/" + entry == wanted);
}

int FindPort(const std::vector<std::string>& entries, const std::string& wanted) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (NamesPort(entries[i], wanted)) return static_cast<int>(i);
    }
    return -1;
}

int SelectPort(const std::vector<std::string>& entries, const std::string& wanted) {
    if (entries.empty()) return -1;
    return std::max(FindPort(entries, wanted), 0);
}

int ComNumberOf(const std::string& entry) {
    if (entry.size() <= 3) return 0;
    const auto number = ParseInt16(entry.substr(3));
    return number && *number > 0 ? *number : 0;
}

void PortChoice::load(std::vector<std::string> ports, const PortSettings& settings, PortNaming naming) {
    const std::string wanted =
        naming == PortNaming::ComNumbers ? "COM" + std::to_string(settings.comPort) : settings.portName;
    inUse.clear();
    if (naming == PortNaming::DeviceNames && FindPort(ports, wanted) < 0) inUse = wanted;
    list(std::move(ports));
    pick(SelectPort(entries, wanted));
}

bool PortChoice::refresh(std::vector<std::string> ports) {
    std::vector<std::string> before = reported;
    std::vector<std::string> now = ports;
    std::sort(before.begin(), before.end());
    std::sort(now.begin(), now.end());
    if (before == now) return false;
    const std::string wanted = PortID;
    list(std::move(ports));
    pick(SelectPort(entries, wanted));
    return true;
}

void PortChoice::list(std::vector<std::string> ports) {
    reported = ports;
    entries = std::move(ports);
    if (!inUse.empty() && FindPort(entries, inUse) < 0) entries.push_back(inUse);
}

void PortChoice::pick(int index) {
    selected = index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
    PortID = selected >= 0 ? entries[static_cast<std::size_t>(selected)] : std::string();
}

SettingWrite ApplyPortChoice(const PortChoice& choice, PortSettings& settings, PortNaming naming) {
    if (naming == PortNaming::ComNumbers) {
        if (choice.selected < 0) {
            settings.comPort = 0;  // no port for the rest of the run; the file keeps its value
            return {};
        }
        const int number = ComNumberOf(choice.PortID);
        if (number <= 0) return {};
        settings.comPort = static_cast<int16_t>(number);
        return {"comPort", std::to_string(number)};
    }
    if (choice.selected < 0) {
        settings.portName.clear();
        return {};
    }
    if (NamesPort(choice.PortID, settings.portName)) return {};  // the port in use, kept as it is
    settings.portName = choice.PortID;
    return {"portName", choice.PortID};
}

}  // namespace rv38
