/*
 * Opens a single local .dat file dropped onto any widget of one window. An application-wide event
 * filter claims drag-enter, drag-move and drop events for that window's widgets, then hands the
 * path to the open callback once the drop has finished.
 */
#include "ui/shell/document_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace rv38 {

namespace {

// Only exactly one URL counts; two files or a non-local URL leave the event to the widget under
// the cursor.
bool isDocumentDrop(const QDropEvent* drop) {
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1) return false;
    const QUrl url = data->urls().front();
    return url.isLocalFile() && url.toLocalFile().endsWith(".dat", Qt::CaseInsensitive);
}

}  // namespace

DocumentDrop::DocumentDrop(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window), window_(window), open_(std::move(open)) {
    window->setAcceptDrops(true);
    // Filtering at application level sees each event before child widgets such as text boxes get
    // it.
    qApp->installEventFilter(this);
}

bool DocumentDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* drop = static_cast<QDropEvent*>(event);
        if (widget && widget->window() == window_ && isDocumentDrop(drop)) {
            drop->acceptProposedAction();
            if (type == QEvent::Drop) {
                const QString path = drop->mimeData()->urls().front().toLocalFile();
                // The drag's source waits for the drop to end: the questions come after it.
                QTimer::singleShot(0, this, [this, path] { open_(path); });
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rv38
