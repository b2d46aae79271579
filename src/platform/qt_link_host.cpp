#include "platform/qt_link_host.h"

#include <QSerialPortInfo>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

#include "core/app/app_context.h"
#include "core/link/port_reasons.h"

namespace rv38 {

namespace {

// A USB serial adapter holds received bytes back until its buffer fills or its latency
// timer runs out (16 ms on common adapters), and each block of the exchange is a short
// request and a short reply: in low-latency mode the driver hands them on at once. Only a
// request: a port without the mode (a pseudo-terminal, a built-in UART) refuses or ignores
// it, and the exchange goes on as before. True when this call turned the mode on.
bool requestLowLatency([[maybe_unused]] QSerialPort& port) {
#ifdef __linux__
    const int fd = static_cast<int>(port.handle());
    serial_struct serial{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0) return false;
    if (serial.flags & ASYNC_LOW_LATENCY) return false;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
#else
    return false;
#endif
}

// The driver keeps the mode after the port is closed: it goes back as it was found.
void endLowLatency([[maybe_unused]] QSerialPort& port) {
#ifdef __linux__
    const int fd = static_cast<int>(port.handle());
    serial_struct serial{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
    serial.flags &= ~ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#endif
}

}  // namespace

QtLinkHost::QtLinkHost(AppContext& app, QObject* parent) : QObject(parent), app_(app), engine_(app, *this) {
    wait_.setSingleShot(true);
    wait_.setTimerType(Qt::PreciseTimer);
    wait_.setInterval(kWaitTimeoutMs);
    connect(&wait_, &QTimer::timeout, this, [this] { engine_.OnWaitTimeout(); });
    connect(&port_, &QSerialPort::readyRead, this, &QtLinkHost::onReadyRead);
    // Heard at once, so an error can be told apart from the open that raised it; the
    // exchange hears of it only afterwards, as errors can be raised from inside a write.
    connect(&port_, &QSerialPort::errorOccurred, this, &QtLinkHost::onError, Qt::DirectConnection);
}

QtLinkHost::~QtLinkHost() {
    port_.disconnect(this);  // closing must not call back into a host being taken apart
    close();
}

std::string OpenFailureReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText, int language) {
    const PortFailure failure = error == QSerialPort::DeviceNotFoundError ? PortFailure::NotFound
                                : error == QSerialPort::PermissionError   ? PortFailure::NoPermission
                                : error == QSerialPort::OpenError         ? PortFailure::InUse
                                                                          : PortFailure::OpenFailed;
    return PortFailureText(failure, device, systemText, language);
}

std::string LineFailureReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText, int language) {
    const PortFailure failure = error == QSerialPort::WriteError  ? PortFailure::NoLongerWritable
                                : error == QSerialPort::ReadError ? PortFailure::NoLongerReadable
                                                                  : PortFailure::Gone;
    return PortFailureText(failure, device, systemText, language);
}

bool QtLinkHost::open(const std::string& device, const PortSettings& settings, std::string& reason) {
    close();
    device_ = device;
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
    opening_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    opening_ = false;
    if (!opened) {
        reason = OpenFailureReason(port_.error(), device, port_.errorString().toStdString(), app_.UiLanguage);
        return false;
    }
    lowLatencySet_ = requestLowLatency(port_);
    ++session_;
    lineFailed_ = false;
    return true;
}

void QtLinkHost::close() {
    wait_.stop();
    if (port_.isOpen()) {
        if (lowLatencySet_) endLowLatency(port_);
        port_.close();
    }
    lowLatencySet_ = false;
}

bool QtLinkHost::isOpen() const { return port_.isOpen(); }

void QtLinkHost::send(std::span<const uint8_t> frame, int) {
    if (!port_.isOpen()) return;  // the time-out will report it
    port_.clear(QSerialPort::AllDirections);
    port_.readAll();
    port_.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    port_.flush();
}

void QtLinkHost::startWaitTimer(int milliseconds) { wait_.start(milliseconds); }
void QtLinkHost::stopWaitTimer() { wait_.stop(); }

void QtLinkHost::onReadyRead() {
    // Everything goes on as it comes: the exchange finds the reply among echoes and noise.
    const QByteArray bytes = port_.readAll();
    engine_.OnReceive(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

void QtLinkHost::onError(QSerialPort::SerialPortError error) {
    // A failed open is the caller's to report, with its own message.
    if (opening_ || !port_.isOpen() || lineFailed_) return;
    // A port that went away (cable pulled, adapter removed) cannot recover on its own, and
    // keeps raising errors until it is closed: the first one is the one to report.
    if (error != QSerialPort::ResourceError && error != QSerialPort::DeviceNotFoundError &&
        error != QSerialPort::PermissionError && error != QSerialPort::WriteError && error != QSerialPort::ReadError) {
        return;
    }
    lineFailed_ = true;
    failure_ = error;
    failureText_ = port_.errorString();
    const unsigned session = session_;
    QMetaObject::invokeMethod(
        this, [this, session] { onLineFailed(session); }, Qt::QueuedConnection);
}

void QtLinkHost::onLineFailed(unsigned session) {
    if (session != session_) return;  // the port has been opened again since
    close();
    engine_.OnPortFailure(LineFailureReason(failure_, device_, failureText_.toStdString(), app_.UiLanguage));
}

std::vector<std::string> SystemPortNames() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    return names;
}

}  // namespace rv38
