#pragma once
// What a list shows, for checks in GUI tests.

#include <QComboBox>
#include <QStringList>
#include <string>
#include <vector>

namespace rv38::test {

inline QStringList Entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

inline std::vector<std::string> EntryTexts(const QComboBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
}

}  // namespace rv38::test
