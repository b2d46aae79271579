#pragma once
// The one boundary where window events enter the program's code. Nothing thrown there may
// reach Qt's event loop (which cannot pass exceptions on and would end the program): it is
// caught here, reported, and the program goes on with its document as it is.
// It is also where the program learns that a user's action has been handled completely.

#include <QApplication>
#include <functional>
#include <string>

namespace rv38 {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Told what went wrong; by default nothing is shown. The program shows a message box.
    void setReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // A user's input from the window system (a key, a click, the wheel, a window closed or
    // left) has been handled to its end, including every message box it opened: the moment
    // a change it made is complete. Not sent for events that arrive while another one is
    // being handled, nor for events the program sends itself.
    void inputHandled();
    // The same input, before it is handled.
    void inputStarting();

private:
    bool handle(QObject* receiver, QEvent* event);

    int depth_ = 0;
    std::function<void(const std::string&)> reporter_;
    bool reporting_ = false;
};

}  // namespace rv38
