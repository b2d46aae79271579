#include "ui/support/guarded_application.h"

#include <exception>

namespace rv38 {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    std::string what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown error";
    }
    // The report may itself run events (a message box); a fault while it is shown is not
    // reported a second time.
    if (reporter_ && !reporting_) {
        reporting_ = true;
        reporter_(what);
        reporting_ = false;
    }
    return false;
}

}  // namespace rv38
