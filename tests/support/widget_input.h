#pragma once
// Input the QTest helpers lack: a turn of the mouse wheel over a widget.

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace rv38::test {

// One wheel step over the middle of the widget, delivered as if from the window system, so
// that focus-by-wheel, event filters and passing the event on to the parent all take part.
// A negative delta turns the wheel towards the user (down a list).
inline void Wheel(QWidget* widget, int delta) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

}  // namespace rv38::test
