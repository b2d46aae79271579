#pragma once
// The one boundary where window events enter the program's code. Nothing thrown there may
// reach Qt's event loop (which cannot pass exceptions on and would end the program): it is
// caught here, reported, and the program goes on with its document as it is.

#include <QApplication>
#include <functional>
#include <string>

namespace rv38 {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Told what went wrong; by default nothing is shown. The program shows a message box.
    void setReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(const std::string&)> reporter_;
    bool reporting_ = false;
};

}  // namespace rv38
