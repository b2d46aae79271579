#pragma once
// The lists of the channel window by name, and the list operations its parts share.

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include "core/editing/channel/channel_texts.h"

namespace rv38 {

// Combo1(i) of the group settings panel, and Label2(i) beside it.
struct GroupSetting {
    enum : int {
        EmgCh1 = 0,
        EmgCh2 = 1,
        EmgMode1 = 2,
        DwCh1 = 3,
        DwCh2 = 4,
        EmgMode2 = 5,
        GroupValid = 6,
        Count = 7,
    };
};

inline QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

inline QComboBox* NewList(QWidget* parent, const QString& name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

// Fills a list without selecting an entry. Filling a list selects its first entry, and
// that is no user's choice: nothing is signalled.
inline void FillList(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

// Selects an entry by index; an index outside the list selects the first entry.
inline void SelectIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

// Selects the entry with the text; the first entry when there is none, nothing in an empty list.
inline void SelectByText(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    list->setCurrentIndex(index >= 0 ? index : (list->count() > 0 ? 0 : -1));
}

}  // namespace rv38
