#pragma once
// Where the main window stands on the screen: restored from the per-user settings at start,
// kept on a screen frame and all once the window manager has framed it, fitted to the
// channel window on a first start, and stored when the program ends.

#include <QObject>
#include <QRect>
#include <functional>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace rv38 {

class MainPlacement : public QObject {
    Q_OBJECT
public:
    // `channelFrame` gives the channel window's frame in `area`, or null while it is closed.
    MainPlacement(QMainWindow& window, QMdiArea& area, std::function<QWidget*()> channelFrame);

    // Places the window as stored, or as on a first start; true when a placement was stored.
    bool restore();
    void store() const;
    // The window has been shown: fitted to the channel window when nothing was stored, and
    // kept on the screen once its frame is known.
    void shown(bool fit);
    void moved() { placeWithFrame(); }

private:
    void placeOnScreen(const QRect& wanted);
    void fitChannelWindow();
    void placeWithFrame();
    void settled();

    // How long after showing the window a frame off the screen is still brought back.
    static constexpr int kLongestSettle = 10000;

    QMainWindow& window_;
    QMdiArea& area_;
    std::function<QWidget*()> channelFrame_;
    bool settling_ = false;      // the window manager may still place the window after showing it
    bool lateLook_ = false;      // it has had its time to frame the window
    bool settleEnding_ = false;  // the frame was seen; the settling ends shortly
};

}  // namespace rv38
