#include "ui/support/guarded_application.h"

#include <exception>

namespace rv38 {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::Drop:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate: return true;
        default: return false;
    }
}

}  // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // What the window system delivered, not what the program sends itself (closing its
    // own windows, say): the event may be gone once handled.
    const bool fromUser = event->spontaneous() && isUserInput(event->type());
    if (depth_ == 0 && fromUser) emit inputStarting();
    ++depth_;
    const bool handled = handle(receiver, event);
    --depth_;
    if (depth_ == 0 && fromUser) emit inputHandled();
    return handled;
}

bool GuardedApplication::handle(QObject* receiver, QEvent* event) {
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
