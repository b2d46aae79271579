#pragma once
// The main window's tree pane: a root entry and one entry per editor window, a small close
// button, and a handle along its right edge that drags the pane wider or narrower.

#include <QWidget>
#include <functional>
#include <map>

#include "ui/shell/editor_area.h"

class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QAction;
class QTreeWidgetItem;

namespace rv38 {

class TreePane : public QWidget {
    Q_OBJECT
public:
    // `open` opens the editor of a chosen entry, `close` hides the pane (through the menu).
    TreePane(std::function<void(ChildKind)> open, std::function<void()> close, QWidget* parent = nullptr);

    // The entries again, with the editors' captions, the close button's tooltip and the
    // handle's name for screen readers, all in the current language; the pane widens to show
    // them whole.
    void build(const std::map<ChildKind, QString>& captions, const QString& closeTip, const QString& handleName);
    // Opens the editor of a tree entry (the root opens nothing).
    void choose(QTreeWidgetItem* node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(ChildKind)> open_;
    QWidget* Frame1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* closeTree_ = nullptr;
    QLabel* Label1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* CommandMove = nullptr;
    bool moveTree = false;
};

}  // namespace rv38
