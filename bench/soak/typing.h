#pragma once
// Input into the editor windows as a user gives it, for both soaks: clicks on grid cells,
// text typed into a box, a frequency put into the channel grid.

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "ui/editors/channel/frm_comm_ch_info.h"

namespace rv38::soak {

inline void clickCell(QTableWidget* grid, int row, int column, bool twice = false) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // A double click is a click and then the second press, which the view takes as the double.
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline void typeInto(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromStdString(text));
}

// Puts a frequency into a cell of the channel grid as a user does: click, Enter, type, and
// Escape, which stores it. False when the cell has no editor (the VFO's first frequency).
inline bool typeChannelFrequency(frmCommChInfo* channels, int row, int column, const std::string& text,
                                 Qt::Key finish) {
    QTableWidget* grid = channels->MSFlexGrid1;
    if (row >= grid->rowCount() || grid->isColumnHidden(column)) return false;
    grid->setFocus();
    clickCell(grid, row, column);
    QTest::keyClick(grid, Qt::Key_Return);
    QLineEdit* box = channels->Text1->isVisible() ? channels->Text1 : channels->Text2;
    if (!box->isVisible()) return false;
    typeInto(box, text);
    QTest::keyClick(box, finish);
    return true;
}

}  // namespace rv38::soak
