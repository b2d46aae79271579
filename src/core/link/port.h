#pragma once
// The serial port the radio hangs on: its settings, the choice of port in the port window,
// and opening it for an exchange.

#include <string>
#include <vector>

namespace rv38 {

struct AppContext;
class LinkEngine;
struct PortSettings;

// What the exchange needs of a serial port beyond sending (which its host does).
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens `device` at 9600 baud, no parity, 8 data bits, with the stop bits and
    // handshaking of the settings; on failure `reason` says why in the user's terms.
    virtual bool open(const std::string& device, const PortSettings& settings, std::string& reason) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// "9600,N,8," followed by the stop bits.
std::string PortSettingsText(const PortSettings& settings);

// How ports are named: "COM" and a number on Windows, device names elsewhere.
enum class PortNaming { ComNumbers, DeviceNames };
PortNaming SystemPortNaming();

// The device to open: on Windows "COM" + comPort (none for 0); elsewhere the stored port
// name, which may also be a full device path.
std::string PortDevice(const PortSettings& settings, PortNaming naming);

// Resets the exchange state and opens the port; shows "Cannot Open Communication Port."
// with the reason when it cannot.
bool OpenPort(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming);

// ---- The port window's list -----------------------------------------------------------

// Whether a list entry is the wanted port: equal to it, or its name when the port is given
// as a path in /dev ("ttyUSB0" for "/dev/ttyUSB0").
bool NamesPort(const std::string& entry, const std::string& wanted);
// The entry that names the wanted port; -1 when there is none.
int FindPort(const std::vector<std::string>& entries, const std::string& wanted);
// The entry shown for a wanted port: the entry that names it, else the first; -1 when the
// list is empty.
int SelectPort(const std::vector<std::string>& entries, const std::string& wanted);
// The number after "COM" in an entry ("COM12" -> 12); 0 when there is none.
int ComNumberOf(const std::string& entry);

// State of the port window: the list as last enumerated and the chosen port.
struct PortChoice {
    std::vector<std::string> entries;
    int selected = -1;   // index into entries, -1 for none
    std::string PortID;  // the chosen entry ("COM3" or "ttyUSB0"); "" for none
    // Device names only: the port this run uses when the system does not report it (a
    // device path given on the command line, a pseudo-terminal). It stays in the list after
    // the system's ports so the window shows the port in use and it can be chosen again.
    std::string inUse;
    std::vector<std::string> reported;  // the system's ports as last enumerated

    // Loading: enumerate and choose the port of the settings.
    void load(std::vector<std::string> ports, const PortSettings& settings, PortNaming naming);
    // Every second: enumerate again, keeping the chosen port while it exists. False, with
    // nothing changed, when the system reports the same set of ports as before.
    bool refresh(std::vector<std::string> ports);
    // The user picked an entry (-1 for none).
    void pick(int index);

private:
    void list(std::vector<std::string> ports);
};

// OK in the port window: stores the choice in the settings and returns the key and value
// to write to the settings file, or an empty key when nothing is to be written. With device
// names, keeping the port in use writes nothing, so a port given for one run only is not
// stored by a mere OK.
struct SettingWrite {
    std::string key;
    std::string value;
};
SettingWrite ApplyPortChoice(const PortChoice& choice, PortSettings& settings, PortNaming naming);

}  // namespace rv38
