#pragma once
// The weather channel window: the table of 40 channels and the VFO entry with in-place
// editors, and the six weather settings.

#include <QWidget>
#include <array>

#include "ui/editors/editor_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rv38 {

struct AppContext;

class FrmTVCH : public QWidget, public DocumentEditor {
    Q_OBJECT
public:
    explicit FrmTVCH(AppContext& app, QWidget* parent = nullptr);

    // Commits the in-place editor that is open, if any.
    void Save_TVChannel();
    // The lists and the grid show the live settings again, relabelled when the language
    // changed; an open cell editor closes without storing, the grid keeps its cell.
    void ShowDocument() override;
    void StoreOpenEdit() override { Save_TVChannel(); }
    // Opens the editor of a cell (row 1..41, column 1..4), as a double click does.
    void EditCell(int row, int column);

    bool loaded() const { return loaded_; }
    int CurrentEntry = 0;
    int CurrentColumn = 0;

    QComboBox* Combo1 = nullptr;              // current weather channel
    std::array<QComboBox*, 5> SettingList{};  // Alert, Scan, Vfo, Display, Sql
    std::array<QLabel*, 6> Label{};
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;              // frequency editor
    std::array<QComboBox*, 3> ColumnList{};  // editors of columns 2, 3, 4
    QPushButton* CommandClose = nullptr;
    QPushButton* CommandHelp = nullptr;

    QString cellText(int row, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void showRow(int row);
    void rebuildChannelList();
    void relabel();

    AppContext& app_;
    bool loaded_ = false;
    QLabel* corner_ = nullptr;  // the heading of the row numbers
    int labelledIn_ = -1;       // the language of the labels
};

}  // namespace rv38
