#include "core/link/port_listing.h"

#include <charconv>

#include "core/base/label_tables.h"
#include "core/base/text_util.h"

namespace rv38 {

namespace {

void appendHex4(std::string& out, uint16_t value) {
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    out.append(static_cast<std::size_t>(digits + sizeof digits - end), '0').append(digits, end);
}

// The text on one line, blanks trimmed.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
    return TrimBlanks(out);
}

std::string column(const std::string& text) {
    std::string out = oneLine(text);
    return out.empty() ? std::string("-") : out;
}

}  // namespace

std::string UsbIdText(const SerialPortListing& port) {
    if (!port.vendorId || !port.productId) return {};
    std::string out;
    appendHex4(out, *port.vendorId);
    out.push_back(':');
    appendHex4(out, *port.productId);
    return out;
}

std::string PortListingLine(const SerialPortListing& port) {
    std::string line;
    for (const std::string& text : {port.name, port.path, port.description, port.manufacturer, UsbIdText(port)}) {
        line.append(column(text)).push_back('\t');
    }
    line.append(port.openable ? "yes" : "no");
    return line;
}

std::string PortEntryLabel(const std::string& name, const std::string& description) {
    const std::string shown = oneLine(description);
    if (shown.empty()) return name;
    std::string label = name;
    label.append(" \u2014 ").append(shown);
    return label;
}

std::string PortEntryLabel(const std::string& name, const std::string& description, bool openable, int language) {
    std::string label = PortEntryLabel(name, description);
    if (!openable) label += language == kChinese ? "（无权限）" : " (no permission)";
    return label;
}

}  // namespace rv38
