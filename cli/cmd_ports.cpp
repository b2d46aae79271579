// rv38-cli ports [--json]: the serial ports the system reports, one a line (see
// PortListingLine), or as a JSON array of objects. No ports: nothing, or "[]".

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

#include "cli_support.h"
#include "platform/serial_ports.h"

namespace rv38::cli {

namespace {

QJsonObject portObject(const SerialPortListing& port) {
    const std::string usb = UsbIdText(port);
    return {
        {"name", QString::fromStdString(port.name)},
        {"path", QString::fromStdString(port.path)},
        {"description", QString::fromStdString(port.description)},
        {"manufacturer", QString::fromStdString(port.manufacturer)},
        {"usb", usb.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(usb))},
        {"openable", port.openable},
    };
}

}  // namespace

int CommandPorts(const Invocation& call) {
    const std::vector<SerialPortListing> ports = SystemSerialPorts();
    if (call.has("--json")) {
        QJsonArray array;
        for (const SerialPortListing& port : ports) array.append(portObject(port));
        std::cout << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString() << '\n';
    } else {
        for (const SerialPortListing& port : ports) std::cout << PortListingLine(port) << '\n';
    }
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
