#include "ui/shell/main_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "core/app/window_placement.h"
#include "ui/support/qt_text.h"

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

void MainPlacement::placeOnScreen(const QRect& wanted) {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back(ScreenRect{area.x(), area.y(), area.width(), area.height()});
    }
    // The frame the window manager adds around the window must fit on the screen as well.
    const QRect inside = window_.geometry();
    const QRect outside = window_.frameGeometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    const QRect outer = wanted.marginsAdded(frame);
    const ScreenRect placed = KeepOnScreen(ScreenRect{outer.x(), outer.y(), outer.width(), outer.height()}, screens);
    const QRect inner = QRect(placed.x, placed.y, placed.width, placed.height).marginsRemoved(frame);
    window_.move(inner.topLeft() - QPoint(frame.left(), frame.top()));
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
    placeWithFrame();
    // The frame may arrive without the window moving, so no move event tells of it: look
    // again a few times while the window manager settles.
    for (const int ms : {50, 250, 1000, 3000}) QTimer::singleShot(ms, this, [this] { placeWithFrame(); });
}

void MainPlacement::placeWithFrame() {
    // The window manager adds its frame after the window is shown, often some time later:
    // the first time it is known, the window is kept on the screen frame and all, so that
    // its title bar can always be reached.
    if (placedWithFrame_ || !window_.isVisible()) return;
    if (window_.frameGeometry() == window_.geometry() && QGuiApplication::platformName() == QLatin1String("xcb"))
        return;
    placedWithFrame_ = true;
    placeOnScreen(window_.geometry());
}

void MainPlacement::store() const {
    if (window_.isMinimized()) return;
    const double dpi = DotsPerInch(&window_);
    QSettings store;
    store.beginGroup(kPlacementSection);
    const int values[4] = {PixelsToTwips(window_.pos().x(), dpi), PixelsToTwips(window_.pos().y(), dpi),
                           PixelsToTwips(window_.width(), dpi), PixelsToTwips(window_.height(), dpi)};
    for (int i = 0; i < 4; ++i) store.setValue(kPlacementKeys[i], QString::number(values[i]));
}

}  // namespace rv38
