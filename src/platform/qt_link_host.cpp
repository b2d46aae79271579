#include "platform/qt_link_host.h"

#include <QSerialPortInfo>

#include "shell/app_context.h"

namespace rv38 {

QtLinkHost::QtLinkHost(AppContext& app, QObject* parent) : QObject(parent), engine_(app, *this) {
    wait_.setSingleShot(true);
    wait_.setTimerType(Qt::PreciseTimer);
    wait_.setInterval(kWaitTimeoutMs);
    connect(&wait_, &QTimer::timeout, this, [this] { engine_.OnWaitTimeout(); });
    connect(&port_, &QSerialPort::readyRead, this, &QtLinkHost::onReadyRead);
    // Errors can be raised from inside a write; let the exchange hear of them afterwards.
    connect(&port_, &QSerialPort::errorOccurred, this, &QtLinkHost::onError, Qt::QueuedConnection);
}

QtLinkHost::~QtLinkHost() { close(); }

std::string OpenFailureReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return "The port " + device + " does not exist. Check that the programming cable is plugged in "
                   "and choose its port in the Communication Port window.";
        case QSerialPort::PermissionError:
            return "You have no permission to use the port " + device +
                   ", or another program is using it. On Linux, serial ports belong to the group "
                   "\"dialout\": add yourself with \"sudo usermod -aG dialout $USER\", then log out and in again.";
        case QSerialPort::OpenError:
            return "The port " + device + " is already in use.";
        default:
            return systemText.empty() ? "The port " + device + " could not be opened." : systemText;
    }
}

bool QtLinkHost::open(const std::string& device, const PortSettings& settings, std::string& reason) {
    close();
    port_.setPortName(QString::fromStdString(device));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(settings.StopBit == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    switch (settings.Handshaking) {
        case 1: port_.setFlowControl(QSerialPort::SoftwareControl); break;
        case 2:
        case 3: port_.setFlowControl(QSerialPort::HardwareControl); break;
        default: port_.setFlowControl(QSerialPort::NoFlowControl); break;
    }
    if (!port_.open(QIODevice::ReadWrite)) {
        reason = OpenFailureReason(port_.error(), device, port_.errorString().toStdString());
        return false;
    }
    pending_.clear();
    return true;
}

void QtLinkHost::close() {
    wait_.stop();
    if (port_.isOpen()) port_.close();
    pending_.clear();
}

bool QtLinkHost::isOpen() const { return port_.isOpen(); }

void QtLinkHost::send(std::span<const uint8_t> frame, int) {
    if (!port_.isOpen()) return;  // the time-out will report it
    pending_.clear();
    port_.clear(QSerialPort::AllDirections);
    port_.readAll();
    port_.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    port_.flush();
}

void QtLinkHost::startWaitTimer() { wait_.start(); }
void QtLinkHost::stopWaitTimer() { wait_.stop(); }

void QtLinkHost::onReadyRead() {
    pending_ += port_.readAll();
    if (engine_.ExpectedLength <= 0 || pending_.size() < engine_.ExpectedLength) return;
    const QByteArray reply = std::exchange(pending_, QByteArray());
    engine_.OnReceive(std::span(reinterpret_cast<const uint8_t*>(reply.constData()),
                                static_cast<std::size_t>(reply.size())));
}

void QtLinkHost::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    if (!engine_.running()) return;
    // A port that went away (cable pulled, adapter removed) cannot recover on its own.
    if (error == QSerialPort::ResourceError || error == QSerialPort::DeviceNotFoundError ||
        error == QSerialPort::PermissionError || error == QSerialPort::WriteError ||
        error == QSerialPort::ReadError) {
        const std::string reason = port_.errorString().toStdString();
        close();
        engine_.OnPortFailure(reason);
    }
}

std::vector<std::string> SystemPortNames() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names.push_back(info.portName().toStdString());
    return names;
}

}  // namespace rv38
