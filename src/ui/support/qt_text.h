#pragma once
// Qt glue the windows share: the core's texts as QString, twips to pixels on the window's
// screen, the twips layout of labels and lists, and a list's entries.

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/window_placement.h"

namespace rv38 {

// A text of the core (UTF-8) as a QString.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Texts of the core as list entries.
inline QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) out << QString::fromStdString(text);
    return out;
}

// The entries of a list, in order.
inline QStringList ListEntries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// The entries of a list as the core's texts.
inline std::vector<std::string> ListEntryTexts(const QComboBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
}

// Logical dots per inch of the screen a widget is on (96 before it has one).
inline double DotsPerInch(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// Twips (1/1440 inch) as pixels on the widget's screen.
inline int Twips(const QWidget* widget, int twips) { return TwipsToPixels(twips, DotsPerInch(widget)); }

// Places a control by its twips layout; at least 20 pixels high, so a list stays usable
// with a small font.
inline void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(Twips(control, left), Twips(control, top), Twips(control, width),
                         std::max(Twips(control, height), 20));
}

// A label sized to its text, ending 100 twips left of its control, centred on it. The
// label names the control for screen readers (its buddy).
inline void AlignLabel(QLabel* label, QWidget* control) {
    label->adjustSize();
    label->move(control->x() - label->width() - Twips(control, 100),
                control->y() + (control->height() - label->height()) / 2);
    label->setBuddy(control);
}

// Names a control for screen readers where no label of its own stands beside it. Qt on
// Linux reads a list by the label that names it, and its own name is the entry it shows:
// a list gets a label as well, never shown, that carries the name.
inline void NameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (!qobject_cast<QComboBox*>(control) || !control->parentWidget()) return;
    const QString labelName = control->objectName() + "_Name";
    QLabel* label = nullptr;
    for (QLabel* other : control->parentWidget()->findChildren<QLabel*>(labelName, Qt::FindDirectChildrenOnly)) {
        if (other->buddy() == control) label = other;
    }
    if (!label) {
        label = new QLabel(control->parentWidget());
        label->setObjectName(labelName);
        label->hide();
        label->setBuddy(control);
    }
    label->setText(name);
}

}  // namespace rv38
