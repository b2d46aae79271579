#pragma once
// What the system tells of its serial ports, as "rv38-cli ports" lists them and the port
// window labels them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rv38 {

struct SerialPortListing;

// The names of the serial ports the system reports, in its order (a seam for tests).
using PortLister = std::function<std::vector<std::string>()>;
// What the system tells of its ports, for their descriptions; an empty one tells nothing.
using PortDescriber = std::function<std::vector<SerialPortListing>()>;

struct SerialPortListing {
    std::string name;                  // "ttyUSB0"
    std::string path;                  // "/dev/ttyUSB0"
    std::string description;           // "FT232R USB UART"; "" when the system has none
    std::string manufacturer;          // "" when the system has none
    std::optional<uint16_t> vendorId;  // USB identifiers, for a USB adapter
    std::optional<uint16_t> productId;
    bool openable = false;  // this user may open it for reading and writing
};

// "0403:6001", four lower-case hex digits each, as lsusb shows them; "" unless both are
// known.
std::string UsbIdText(const SerialPortListing& port);

// One line of the listing, without its end: name, path, description, manufacturer, USB id
// and "yes" or "no" for openable, separated by tabs. An empty column reads "-", and tabs and
// line breaks inside a text become spaces, so every port is one line of six columns.
std::string PortListingLine(const SerialPortListing& port);

// A port's entry in the port window: "ttyUSB0 — FT232R USB UART", or the name alone when
// the system has no description.
std::string PortEntryLabel(const std::string& name, const std::string& description);
// The same for a port the system described, with "(no permission)" (in the given language)
// after a port this user may not open.
std::string PortEntryLabel(const std::string& name, const std::string& description, bool openable, int language);

}  // namespace rv38
