#pragma once
// What the four editor windows share as children of the main window's frame.

#include <QMdiSubWindow>
#include <QWidget>

namespace rv38 {

// The editor's own Close button: closes the whole child window, frame included, exactly as
// the frame's close box does. The frame passes the close on to the editor first, so the
// editor's own closing (storing an open edit) runs; closing only the editor would leave an
// empty frame behind.
inline void CloseEditorWindow(QWidget* editor) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) {
        frame->close();
    } else {
        editor->close();
    }
}

}  // namespace rv38
