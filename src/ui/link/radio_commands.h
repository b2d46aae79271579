#pragma once
// The main window's "Read from Radio" and "Write to Radio" commands: they open the port,
// ask, and run the exchange under the modal progress window.

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace rv38 {

struct AppContext;
struct RadioImage;
class QtLinkHost;
enum class PortNaming;

class RadioCommands : public QObject {
    Q_OBJECT
public:
    RadioCommands(AppContext& app, QtLinkHost& host, PortNaming naming, QWidget* window);

    // Makes the open editor windows commit an edit in progress (set by the main window).
    std::function<void()> commitPendingEdits;

    void mnuReadFromRadio_Click();
    // Lets the editors finish committing through the event loop, then writes 20 ms later.
    void mnuWriteToRadio_Click();
    void TimerWrite_Timer();
    // Writes an image into the radio byte for byte (a backup's), after the same confirmation
    // and identity check as a write of the document.
    void WriteImage(const RadioImage& image);

    QTimer* TimerWrite = nullptr;

private:
    void runProgress();
    // Runs a write's begin with the verify choice read from and kept in the user's settings.
    bool beginWrite(const std::function<bool()>& begin);

    AppContext& app_;
    QtLinkHost& host_;
    PortNaming naming_;
    QWidget* window_;
};

}  // namespace rv38
