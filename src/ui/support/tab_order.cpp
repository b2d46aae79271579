#include "ui/support/tab_order.h"

#include <QApplication>

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace rv38 {

namespace {

// Controls that touch by this much still stand side by side (or one above the other).
constexpr int kOverlap = 3;

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

bool holdsTabStops(const QWidget* w) {
    const auto children = w->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* c) { return !c->isWindow() && takesTab(c); });
}

struct Unit {
    QWidget* widget;
    QRect rect;  // in the parent's coordinates
};

// Cuts `units` into bands along one axis wherever nothing spans the gap between two of them.
template <typename Lo, typename Hi>
std::vector<std::vector<Unit>> bands(std::vector<Unit> units, Lo lo, Hi hi) {
    std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) { return lo(a) < lo(b); });
    std::vector<std::vector<Unit>> result;
    int end = 0;
    for (const Unit& u : units) {
        if (result.empty() || lo(u) > end - kOverlap) {
            result.emplace_back();
            end = hi(u);
        }
        result.back().push_back(u);
        end = std::max(end, hi(u));
    }
    return result;
}

// Rows top to bottom where the controls fall into rows across the whole area, otherwise
// columns left to right, and the same again inside each.
void readingOrder(std::vector<Unit> units, std::vector<Unit>& out) {
    if (units.size() < 2) {
        out.insert(out.end(), units.begin(), units.end());
        return;
    }
    auto rows = bands(
        units, [](const Unit& u) { return u.rect.top(); }, [](const Unit& u) { return u.rect.bottom() + 1; });
    if (rows.size() < 2) {
        rows = bands(
            units, [](const Unit& u) { return u.rect.left(); }, [](const Unit& u) { return u.rect.right() + 1; });
    }
    if (rows.size() < 2) {
        // Neither rows nor columns: by their top, then their left.
        std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
            return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
        });
        out.insert(out.end(), units.begin(), units.end());
        return;
    }
    for (auto& band : rows) readingOrder(std::move(band), out);
}

void collectStops(QWidget* container, std::vector<QWidget*>& stops) {
    std::vector<Unit> units;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        if (takesTab(w) || holdsTabStops(w)) units.push_back({w, w->geometry()});
    }
    std::vector<Unit> ordered;
    readingOrder(std::move(units), ordered);
    for (const Unit& u : ordered) {
        // A control that takes Tab itself is one stop, however it is made up inside.
        if (takesTab(u.widget)) {
            stops.push_back(u.widget);
            // Its parts follow it, so that Tab from a cell editor goes on from the grid.
            for (QWidget* part : u.widget->findChildren<QWidget*>()) {
                // A list's drop-down is a window of its own.
                if (part->window() == u.widget->window() && takesTab(part) && !part->focusProxy()) {
                    stops.push_back(part);
                }
            }
        } else {
            collectStops(u.widget, stops);
        }
    }
}

class FocusShower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

class ReadingOrderKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) OrderTabsByPosition(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void OrderTabsByPosition(QWidget* window) {
    std::vector<QWidget*> stops;
    collectStops(window, stops);
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void FocusFirstControl(QWidget* window) {
    const auto usable = [window](const QWidget* w) {
        return window->isAncestorOf(w) && takesTab(w) && w->isEnabled() && w->isVisibleTo(window);
    };
    // The control of it last focused, when it still takes the focus.
    if (QWidget* last = window->focusWidget(); last && usable(last)) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (usable(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void KeepTabsInReadingOrder(QWidget* window) {
    OrderTabsByPosition(window);
    window->installEventFilter(new ReadingOrderKeeper(window));
}

void ShowFocusFromTheStart(QApplication& application) { application.installEventFilter(new FocusShower(&application)); }

}  // namespace rv38
