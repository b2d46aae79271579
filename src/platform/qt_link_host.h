#pragma once
// Binds the programming exchange to a real serial port and a real timer, on the thread of
// the Qt event loop: bytes that arrive are handed to the exchange as they come.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include "core/link/exchange.h"
#include "core/link/port.h"

namespace rv38 {

class QtLinkHost : public QObject, public LinkHost, public SerialPort {
    Q_OBJECT
public:
    explicit QtLinkHost(AppContext& app, QObject* parent = nullptr);
    ~QtLinkHost() override;

    LinkEngine& engine() { return engine_; }

    // SerialPort
    bool open(const std::string& device, const PortSettings& settings, std::string& reason) override;
    void close() override;
    bool isOpen() const override;

    // LinkHost
    void send(std::span<const uint8_t> frame, int expectedLength) override;
    void startWaitTimer(int milliseconds) override;
    void stopWaitTimer() override;
    void closePort() override { close(); }
    void showProgress(int percent) override { emit progressChanged(percent); }
    void closeProgress() override { emit progressClosed(); }
    void beforeReadDecoded() override { emit readDecoding(); }
    void afterReadDecoded() override { emit readDecoded(); }
    void verifyStarting() override { emit verifyStarted(); }
    void finished(bool success) override { emit linkFinished(success); }

signals:
    void progressChanged(int percent);
    void progressClosed();
    void readDecoding();
    void readDecoded();
    void verifyStarted();
    void linkFinished(bool success);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void onLineFailed(unsigned session);

    AppContext& app_;
    QSerialPort port_;
    QTimer wait_;
    LinkEngine engine_;
    std::string device_;
    // Each successful open starts a session; a failure is reported once per session.
    unsigned session_ = 0;
    bool opening_ = false;        // inside open(): its failure is reported by the caller
    bool lineFailed_ = false;     // this session's failure is on its way to the exchange
    bool lowLatencySet_ = false;  // the driver's low-latency mode was turned on by this open
    QSerialPort::SerialPortError failure_ = QSerialPort::NoError;
    QString failureText_;
};

// The reason a port could not be opened, in words a user can act on, in the given language.
std::string OpenFailureReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText, int language);

// Why an open port stopped working, in words a user can act on, with the system's text.
std::string LineFailureReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText, int language);

// Names of the serial ports the system reports, in its order.
std::vector<std::string> SystemPortNames();

}  // namespace rv38
