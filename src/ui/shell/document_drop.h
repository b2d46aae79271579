#pragma once
// A document dropped anywhere on a window opens: one local .dat file, dragged from a file
// manager. The editors' text boxes would otherwise take it as text.

#include <QObject>
#include <functional>

class QWidget;

namespace rv38 {

class DocumentDrop : public QObject {
    Q_OBJECT
public:
    // Watches every widget of `window`; `open` gets the dropped file once the drop has ended.
    DocumentDrop(QWidget* window, std::function<void(const QString&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(const QString&)> open_;
};

}  // namespace rv38
