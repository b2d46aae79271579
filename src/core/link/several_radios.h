#pragma once
// Writing one document into several radios at once, each on its port: what each radio's
// conversation with the user looks like, and the table of results at the end.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/dialogs.h"
#include "core/link/port.h"

namespace rv38 {

// How the write into one radio ended.
struct RadioResult {
    std::string port;
    std::string model;      // as the radio identified itself; empty when it never did
    bool written = false;   // the write ended well (and, when verifying, was verified)
    bool verified = false;  // read back and found equal
    std::string reason;     // why it failed, in the user's language
};

// The dialogs of one radio among several. Each message names the port before its text and
// goes on to `inner`; the first one that tells of a fault is kept as the radio's reason, in
// `language`. A reason states what went wrong: a question stands for the fault that raised
// it ("Check Connection" for a radio that did not answer). A radio that needs another
// software version is told so and answered No: the program cannot hand over to another
// version while it writes the other radios.
class RadioDialogs : public Dialogs {
public:
    // `quietWhenWritten`: the end of a good write is shown by the caller (a window's table),
    // not by a message of its own for every radio.
    RadioDialogs(std::string port, int language, Dialogs& inner, bool quietWhenWritten = false)
        : port_(std::move(port)), inner_(inner), language_(language), quietWhenWritten_(quietWhenWritten) {}

    Answer message(const MessageRequest& request) override;
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;

    const std::string& reason() const { return reason_; }

private:
    std::string port_;
    Dialogs& inner_;
    int language_;
    std::string reason_;
    bool quietWhenWritten_;
};

// ---- One radio, one port --------------------------------------------------------------
// Two threads driving one radio garble both writes, so every port of a write must be a
// device of its own, however it is spelt.

// The device a port name opens with device names, as the serial port opens it: a path
// ("/dev/ttyUSB0", "./radio", "../radio") as it is, any other name in /dev ("ttyUSB0" is
// /dev/ttyUSB0, "pts/5" is /dev/pts/5).
std::string PortDevicePath(const std::string& port);
// Whether two ports open one device. Names that exist are compared by what they lead to,
// links followed: a device node by its device number, anything else by its file. A name
// that does not exist is compared by its absolute path as text. COM names are compared by
// their number.
bool SameDevice(const std::string& a, const std::string& b, PortNaming naming = PortNaming::DeviceNames);
// The places of the first two ports of the list that open one device; none when every port
// is a device of its own.
std::optional<std::pair<std::size_t, std::size_t>> FirstSameDevice(const std::vector<std::string>& ports,
                                                                   PortNaming naming = PortNaming::DeviceNames);
// "a and b are the same device...": two ports chosen for one radio, in the given language.
std::string SameDeviceText(const std::string& a, const std::string& b, int language);

// The word for a result ("verified", "written", "failed") in the given language.
std::string ResultWord(const RadioResult& result, int language);
// The results as a table, one line per radio under a heading line: port, model, result and
// the reason, in columns as wide as their widest entry.
std::vector<std::string> ResultTable(const std::vector<RadioResult>& results, int language);

}  // namespace rv38
