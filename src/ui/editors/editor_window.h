#pragma once
// What the four editor windows share as children of the main window's frame.

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QObject>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>

namespace rv38 {

// An editor window as the main window sees it. When the document changes under an open
// editor (undo, redo, an import, another document), the editor shows it again in place:
// the same window, tab, band, group, grid cell, scroll position and focus. Nothing is
// stored while it does so, as while it opens. An editor keeps nothing of the document
// beyond what its widgets show.
class DocumentEditor {
public:
    virtual ~DocumentEditor() = default;
    // Shows the live document as it is now, in the current language.
    virtual void ShowDocument() = 0;
    // Stores into the document what is still being typed (an open cell or text box).
    virtual void StoreOpenEdit() = 0;
};

// Where a grid stands: the current cell and how far it is scrolled. Kept across a
// refresh, which refills the cells but must leave the user where they were.
struct GridView {
    int row = -1;
    int column = -1;
    int across = 0;
    int down = 0;

    static GridView Of(const QTableWidget* grid) {
        return {grid->currentRow(), grid->currentColumn(), grid->horizontalScrollBar()->value(),
                grid->verticalScrollBar()->value()};
    }
    // Puts the grid back; a cell the grid no longer has is left as the refresh chose it.
    void restore(QTableWidget* grid, bool withRow) const {
        const int r = withRow ? row : grid->currentRow();
        if (r >= 0 && r < grid->rowCount() && column >= 0 && column < grid->columnCount() &&
            (r != grid->currentRow() || column != grid->currentColumn())) {
            grid->setCurrentCell(r, column);
        }
        grid->horizontalScrollBar()->setValue(across);
        grid->verticalScrollBar()->setValue(down);
    }
};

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

// A grid the user moves through with the arrow keys, Enter and the mouse only. A table
// normally jumps to the next row whose text starts with the typed characters; here a
// digit typed by mistake would move the current row, and the next Enter would edit
// another channel than the one the user chose.
class EditorGrid : public QTableWidget {
public:
    // The arrow keys move between the cells; Tab leaves the grid for the next control, as
    // from any other control, so that a keyboard user is never trapped in it.
    explicit EditorGrid(QWidget* parent = nullptr) : QTableWidget(parent) { setTabKeyNavigation(false); }
    EditorGrid(int rows, int columns, QWidget* parent = nullptr) : QTableWidget(rows, columns, parent) {
        setTabKeyNavigation(false);
    }
    void keyboardSearch(const QString&) override {}
};

// The text boxes that filter what is typed take no text from the mouse either: the right
// button would offer a paste menu and the middle button pastes the X11 selection, both
// past the key filter. True for the mouse events to drop.
inline bool IsPasteClick(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
            return button == Qt::RightButton || button == Qt::MiddleButton;
        }
        default: return false;
    }
}

// A key that starts a frequency typed on a grid's cell: a digit or a point, from the main
// keys or the keypad, without Ctrl, Alt or Meta.
inline bool IsFrequencyKey(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    return text.size() == 1 && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'.');
}

// Lists change by the mouse wheel only while they have the focus: scrolling over a window
// full of lists must not change a setting on the way. A wheel turned over a list without
// the focus goes on to the list's parent, and does not give the list the focus.
class WheelOnlyWithFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            if (auto* list = qobject_cast<QComboBox*>(watched); list && !list->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Applies the wheel rule to every list of an editor window (call once all lists exist).
inline void KeepWheelForFocusedLists(QWidget* window) {
    auto* filter = new WheelOnlyWithFocus(window);
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(filter);
    }
}

}  // namespace rv38
