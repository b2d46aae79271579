#pragma once
// The editor windows inside the main window's frame: at most one of each kind, opened,
// brought forward, closed, cascaded, and shown the live document again in place.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace rv38 {

enum class ChildKind { Channel, Options, Tones, Weather };

class EditorArea : public QObject {
    Q_OBJECT
public:
    // `language` tells the interface language, for the caption of an editor no factory
    // makes (an empty placeholder).
    EditorArea(QMdiArea* area, std::function<int()> language, QObject* parent);

    using Factory = std::function<QWidget*()>;
    void setFactory(ChildKind kind, Factory factory);

    // Brings the editor forward with the focus, or opens it and cascades all of them.
    QWidget* show(ChildKind kind);
    // The open editor of the kind; null when it is closed or closing.
    QWidget* window(ChildKind kind) const;
    // Each editor's own closing runs (it stores what is still being typed).
    void closeAll();
    void close(ChildKind kind);
    // Every editor but `kept` closes.
    void closeAllBut(ChildKind kept);
    void cascade();
    // The picture tiled behind the editors; the plain frame when there is none.
    void tileBackground(const QString& pictureFile);

    // The editor moves into a new frame where the old one stood: the frame's own menu is
    // made in the language of the moment and no other way.
    void reframe(ChildKind kind);

    // Each open editor shows the live document again where it is; closed ones cost nothing.
    void showDocument();
    // Each open editor stores what is still being typed.
    void storeOpenEdits();

    QMdiArea* area() const { return area_; }

private:
    void discard(QMdiSubWindow* frame);

    QMdiArea* area_;
    std::function<int()> language_;
    std::map<ChildKind, Factory> factories_;
    std::map<ChildKind, QPointer<QMdiSubWindow>> children_;
};

}  // namespace rv38
