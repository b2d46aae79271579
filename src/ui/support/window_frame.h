#pragma once
// The frame the window manager draws around a window, as the window manager states it.
// Qt works the frame out once, when the window manager frames the window; when the window
// manager is itself still starting, Qt can take the frame's size for its place and never
// look again. The window manager's own word (_NET_FRAME_EXTENTS on X11) is asked each time.

#include <QMargins>
#include <optional>

class QWidget;

namespace rv38 {

// The frame around `window` by the window manager's word; nothing when it has not framed the
// window or gives no word (other window systems, no window manager).
std::optional<QMargins> StatedFrame(const QWidget& window);

}  // namespace rv38
