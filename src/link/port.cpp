/*
 * Handles the serial-port side of the link. It builds the fixed line-settings text, picks the port
 * naming by platform (COM numbers on Windows, device names elsewhere) and derives the device from
 * the settings. It opens the port, reporting any failure in a dialog. PortChoice keeps a list of
 * ports and its selection across reloads, and ApplyPortChoice copies the selection into the
 * settings, returning the key and value to store.
 */
#include "link/port.h"

#include "link/exchange.h"
#include "shell/app_context.h"
#include "shell/dialogs.h"
#include "shell/text_util.h"

namespace rv38 {

std::string PortSettingsText(const PortSettings& settings) {
    // Only the stop bits vary: StopBit 2 gives "9600,N,8,2".
    return "9600,N,8," + std::to_string(settings.StopBit);
}

PortNaming SystemPortNaming() {
#ifdef _WIN32
    return PortNaming::ComNumbers;
#else
    return PortNaming::DeviceNames;
#endif
}

std::string PortDevice(const PortSettings& settings, PortNaming naming) {
    if (naming == PortNaming::ComNumbers) {
        // comPort 3 gives "COM3"; 0 or below gives an empty device, which OpenPort reports as no
        // port chosen.
        return settings.comPort > 0 ? "COM" + std::to_string(settings.comPort) : std::string();
    }
    return settings.portName;
}

bool OpenPort(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming) {
    // The engine is reset and any open port is closed before the new open, even when that open
    // then fails.
    engine.ResetState();
    if (port.isOpen()) port.close();
    const std::string device = PortDevice(app.port, naming);
    std::string reason;
    if (device.empty()) {
        reason = "No serial port is chosen. Choose the port the radio is connected to in the "
                 "Communication Port window.";
    } else if (port.open(device, app.port, reason)) {
        return true;
    }
    // One message covers both causes, with the reason given as the details.
    app.dialogs.message(MessageRequest{app.message(Msg::CannotOpenPort), Buttons::OK, Icon::Critical, reason});
    return false;
}

int SelectPort(const std::vector<std::string>& entries, const std::string& wanted) {
    // Returns -1 for an empty list, and falls back to the first entry (0) when the wanted name is
    // not listed.
    if (entries.empty()) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == wanted) return static_cast<int>(i);
    }
    return 0;
}

int ComNumberOf(const std::string& entry) {
    // Skips a three-character prefix: "COM12" gives 12, while "COM" or shorter gives 0, as does
    // any number that is not positive.
    if (entry.size() <= 3) return 0;
    const auto number = ParseInt16(entry.substr(3));
    return number && *number > 0 ? *number : 0;
}

void PortChoice::load(std::vector<std::string> ports, const PortSettings& settings, PortNaming naming) {
    const std::string wanted = naming == PortNaming::ComNumbers
                                   ? "COM" + std::to_string(settings.comPort)
                                   : settings.portName;
    entries = std::move(ports);
    pick(SelectPort(entries, wanted));
}

void PortChoice::refresh(std::vector<std::string> ports) {
    // PortID is copied before the list is replaced, so the previous choice stays selected when it
    // is still listed; otherwise the first entry is chosen.
    const std::string wanted = PortID;
    entries = std::move(ports);
    pick(SelectPort(entries, wanted));
}

void PortChoice::pick(int index) {
    // An index outside the list leaves nothing selected and PortID empty.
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
        // An entry without a usable number changes neither the settings nor the file.
        if (number <= 0) return {};
        settings.comPort = static_cast<int16_t>(number);
        // The key and value returned here are for the settings file; the other branches return an
        // empty SettingWrite.
        return {"comPort", std::to_string(number)};
    }
    if (choice.selected < 0) {
        settings.portName.clear();
        return {};
    }
    settings.portName = choice.PortID;
    // Device-name systems store the port under "portName", the key Startup reads back.
    return {"portName", choice.PortID};
}

}  // namespace rv38
