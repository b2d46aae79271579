#pragma once
// The channel grid of the channel window: one row per channel number, the two frequencies
// of the channel in columns 1 and 2, and the in-place editors that store a typed frequency.

#include <QObject>
#include <QString>

#include "core/editing/channel/channel_rules.h"
#include "core/model/channel_store.h"

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace rv38 {

class ChannelWindowState;

// Grid columns, as the store numbers them: column 1 holds TxFreq, column 2 RxFreq.
inline constexpr int kChFreqColumn = 1;
inline constexpr int kVfoFreqColumn = 2;

class ChannelGrid : public QObject {
    Q_OBJECT
public:
    // Builds the grid in `frame`; the cell editors come with addCellEditors.
    ChannelGrid(ChannelWindowState& state, QWidget* frame, QObject* parent);
    // Builds Text1 and Text2 in the grid's frame. Made after everything else of the frame,
    // they lie above the grid and come last in its focus chain.
    void addCellEditors();

    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;  // editor of column 1
    QLineEdit* Text2 = nullptr;  // editor of column 2

    // Header sizes and column widths of a new grid; the editors hidden.
    void InitShowGrid();
    // The heading of the channel-number column and the frequency headers in a language.
    void relabel(int language);
    QString channelHeader() const;

    // Rows and row labels of a group, every cell empty.
    void SetGridRows(int group, int bank);
    // Headers and widths: the memory group shows one wide frequency column.
    void showColumns(bool memory);
    void setCell(int row, int col, const QString& text);
    // The shown frequencies of a channel in its row.
    void showFrequencies(int row, const ChannelData& channel);
    int rowCount() const;
    int currentRow() const;  // 1-based; 0 when none
    int currentCol() const;  // 1 or 2; 0 when none
    // Makes `row` current, keeping the current column.
    void setCurrentRow(int row);
    // The slot of the shown group whose channel sits in grid row `row`; 0 when none.
    int slotOfRow(int row, SlotSearch search) const;

    // Opens the editor of the current cell.
    void EnterGridEdit();
    void GridNextLine();
    void GridNextCol();
    // Stores an unfinished cell edit, if there is one.
    void SaveShowGridData();
    // An open edit is stored when `control` takes the focus.
    void storeEditOnFocus(QWidget* control);

signals:
    // A cell edit was handed to the store; `result` says what it did.
    void editStored(rv38::StoreResult result);
    void currentCellChanged();
    // A double-click on a cell; the editor opens right after.
    void cellDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editorKeyPress(QLineEdit* editor, int column, QKeyEvent* key);
    QLineEdit* editorOf(int column) const;
    // Names the editors by their columns' headings.
    void nameEditors();

    ChannelWindowState& state_;
    bool storing_ = false;
    QLabel* cornerLabel_ = nullptr;
};

}  // namespace rv38
