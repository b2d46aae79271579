#include "ui/shell/main_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "core/app/window_placement.h"
#include "ui/support/qt_text.h"
#include "ui/support/window_frame.h"

namespace rv38 {

MainPlacement::MainPlacement(QMainWindow& window, QMdiArea& area, std::function<QWidget*()> channelFrame)
    : QObject(&window), window_(window), area_(area), channelFrame_(std::move(channelFrame)) {}

bool MainPlacement::restore() {
    QSettings store;
    store.beginGroup(kPlacementSection);
    std::optional<std::string> values[4];
    bool stored = false;
    for (int i = 0; i < 4; ++i) {
        if (store.contains(kPlacementKeys[i])) {
            values[i] = store.value(kPlacementKeys[i]).toString().toStdString();
            stored = true;
        }
    }
    const Placement p = PlacementFromSettings(values);
    const double dpi = DotsPerInch(&window_);
    placeOnScreen(QRect(TwipsToPixels(p.left, dpi), TwipsToPixels(p.top, dpi), TwipsToPixels(p.width, dpi),
                        TwipsToPixels(p.height, dpi)));
    return stored;
}

namespace {

std::vector<ScreenRect> availableScreens() {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back(ScreenRect{area.x(), area.y(), area.width(), area.height()});
    }
    return screens;
}

// The frame around the window as Qt has it; window positions are given with it.
QMargins frameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    return QMargins(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                    outside.bottom() - inside.bottom());
}

// The frame around the window as it is: the window manager's word where it gives one, which
// stays true where Qt's may not (Qt, framed while the window manager was still starting,
// can keep the frame's size with none of it above the window).
QMargins trueFrameOf(const QWidget& window) { return StatedFrame(window).value_or(frameOf(window)); }

// The window's frame kept on the screens, title bar and all.
QRect frameOnScreen(const QRect& outer) {
    const ScreenRect placed =
        KeepOnScreen(ScreenRect{outer.x(), outer.y(), outer.width(), outer.height()}, availableScreens());
    return QRect(placed.x, placed.y, placed.width, placed.height);
}

}  // namespace

void MainPlacement::placeOnScreen(const QRect& wanted) {
    // The frame the window manager adds around the window must fit on the screen as well.
    const QMargins frame = trueFrameOf(window_);
    const QRect inner = frameOnScreen(wanted.marginsAdded(frame)).marginsRemoved(frame);
    const QMargins qtFrame = frameOf(window_);
    window_.move(inner.topLeft() - QPoint(qtFrame.left(), qtFrame.top()));
    window_.resize(inner.size());
}

void MainPlacement::fitChannelWindow() {
    // Without a stored placement the window opens large enough to show the channel window
    // whole, as far as the screen allows.
    const QWidget* frame = channelFrame_();
    if (!frame) return;
    const QSize viewport = area_.contentsRect().size();
    const int growX = std::max(0, frame->x() + frame->width() - viewport.width());
    const int growY = std::max(0, frame->y() + frame->height() - viewport.height());
    if (growX == 0 && growY == 0) return;
    placeOnScreen(QRect(window_.pos(), window_.size() + QSize(growX, growY)));
}

void MainPlacement::shown(bool fit) {
    // Once shown, the sizes of the frame and its parts are known.
    if (fit) fitChannelWindow();
    // The frame may arrive without the window moving, so no move event tells of it: look
    // again a few times while the window manager settles. A window manager that is itself
    // still starting (a session just begun, a busy machine) frames the window seconds later.
    settling_ = true;
    placeWithFrame();
    for (const int ms : {50, 250}) QTimer::singleShot(ms, this, [this] { placeWithFrame(); });
    for (const int ms : {1000, 3000, 6000, kLongestSettle}) {
        QTimer::singleShot(ms, this, [this] {
            lateLook_ = true;
            placeWithFrame();
        });
    }
    // After that the window is where the user puts it.
    QTimer::singleShot(kLongestSettle, this, [this] { settled(); });
}

void MainPlacement::settled() {
    settling_ = false;
    lateLook_ = false;
}

void MainPlacement::placeWithFrame() {
    // The window manager adds its frame after the window is shown, often some time later,
    // and may place the window again when it does: each time the frame is known, a frame
    // that reaches off the screen is brought back, so that its title bar can always be
    // reached. A window on the screen is left where it is.
    if (!settling_ || !window_.isVisible() || window_.isMinimized() || window_.isMaximized() || window_.isFullScreen())
        return;
    const QRect outer = window_.geometry().marginsAdded(trueFrameOf(window_));
    if (outer == window_.geometry() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // No frame told yet. Some window managers, asked to move the window before they
        // framed it, put the window itself where the frame was meant to go, and then never
        // say how large the frame is: the title bar would sit above the screen. Once the
        // window manager has had its time, room for a title bar is kept at the top.
        if (!lateLook_) return;
        const int titleBar = window_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window_);
        const QRect area = window_.screen() ? window_.screen()->availableGeometry() : QRect();
        if (area.isValid() && outer.top() < area.top() + titleBar) window_.move(outer.left(), area.top() + titleBar);
        return;
    }
    if (frameOnScreen(outer) != outer) placeOnScreen(window_.geometry());
    // The frame is known and on the screen: a second later the window is the user's to place.
    if (!settleEnding_) {
        settleEnding_ = true;
        QTimer::singleShot(1000, this, [this] { settled(); });
    }
}

void MainPlacement::store() const {
    if (window_.isMinimized()) return;
    const double dpi = DotsPerInch(&window_);
    QSettings store;
    store.beginGroup(kPlacementSection);
    // Never a placement that puts the title bar off the screen: the frame as it would be
    // kept on the screen (the position is the frame's).
    const QRect outer = window_.geometry().marginsAdded(trueFrameOf(window_));
    const QPoint at = frameOnScreen(outer).topLeft();
    const int values[4] = {PixelsToTwips(at.x(), dpi), PixelsToTwips(at.y(), dpi), PixelsToTwips(window_.width(), dpi),
                           PixelsToTwips(window_.height(), dpi)};
    for (int i = 0; i < 4; ++i) store.setValue(kPlacementKeys[i], QString::number(values[i]));
}

}  // namespace rv38
