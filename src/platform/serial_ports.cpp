#include "platform/serial_ports.h"

#include <unistd.h>

#include <QFile>
#include <QSerialPortInfo>

namespace rv38 {

namespace {

// Asked of the permissions rather than by opening the device: opening a serial port raises
// DTR and RTS, and on many programming cables those key the transmitter or reset the
// adapter, which nobody expects of a listing. A port that another program holds exclusively
// still reads "yes" here; opening it then says why it cannot.
bool userMayOpen(const QString& path) {
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

}  // namespace

std::vector<SerialPortListing> SystemSerialPorts() {
    std::vector<SerialPortListing> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortListing port;
        port.name = info.portName().toStdString();
        port.path = info.systemLocation().toStdString();
        port.description = info.description().toStdString();
        port.manufacturer = info.manufacturer().toStdString();
        if (info.hasVendorIdentifier()) port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) port.productId = info.productIdentifier();
        port.openable = userMayOpen(info.systemLocation());
        ports.push_back(std::move(port));
    }
    return ports;
}

}  // namespace rv38
