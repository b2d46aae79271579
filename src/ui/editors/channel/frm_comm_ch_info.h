#pragma once
// The channel window: band and group choice, the channel grid with in-place frequency
// editing, the details of the current channel and the settings of the shown group.

#include <QWidget>
#include <array>
#include "core/model/channel_store.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QCheckBox;

namespace rv38 {

struct AppContext;
struct ChannelData;

class frmCommChInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmCommChInfo(AppContext& app, QWidget* parent = nullptr);
    ~frmCommChInfo() override;

    // Public methods other windows call.
    void ShowRB();
    void InitValidComboList();
    void ShowValidComboText();
    void reShowGrid(int row);
    void SetEditNoVisable();
    void InitComboWorkGroup();
    void EnterGridEdit();
    void GridNextLine();
    void GridNextCol();
    // Stores an unfinished cell edit (the write command and closing call it).
    void SaveShowGridData();
    // Brings the shown mode in line with the mode enables (after they change).
    void RecheckShownMode();

    int bank() const;
    int group() const;  // the group shown
    bool Ready = false;
    int EditRow = 0;
    int EditCol = 0;

    // Controls, named and numbered as the rest of the program knows them.
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;  // band
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo6 = nullptr;  // group
    QLabel* Label6 = nullptr;
    QComboBox* Combo3 = nullptr;  // work group
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 7> Label2{};
    std::array<QComboBox*, 7> Combo1{};  // group settings
    QTableWidget* MSFlexGrid1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // details
    std::array<QLabel*, 17> Label5{};
    std::array<QComboBox*, 21> Combo8{};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* CommandClose = nullptr;
    QComboBox* Combo4 = nullptr;  // unseen: mode texts to codes
    QPushButton* CommandCheckBand = nullptr;
    QPushButton* CommandCHInfoEdit = nullptr;
    QPushButton* CommandHelp = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label4 = nullptr;

    // The heading of the channel-number column ("CH No.").
    QString channelHeader() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void InitShowGrid();
    void ChangShowByLanguage();
    void placeLabels();
    void Combo2_Click();
    void Combo6_Click();
    void Combo3_Click();
    void FillGroupList(int bank);
    void SetGridRows(int group, int bank);
    void SetGridData();
    void ShowChIfoData(int slot, int row);
    void ShowChIfoDataOther();
    void showDetails(const ChannelData& channel, int titleGroup);
    void ApplyPublic(int publicFlag);
    void ShowGroupItems(int group);
    void Combo1_Click(int index);
    void Combo8_Click(int index);
    void MSFlexGrid1_DblClick(int tableRow, int tableColumn);
    bool editorKeyPress(QLineEdit* editor, int column, class QKeyEvent* key);
    void setCell(int row, int col, const QString& text);
    int currentRow() const;  // grid row, 1-based; 0 when none
    int currentCol() const;  // grid column, 1 or 2; 0 when none
    int slotOfRow(int row, bool programmedOnly) const;
    ChannelData* currentChannel();
    void selectByText(QComboBox* list, const QString& text);
    void selectIndex(QComboBox* list, int index);
    int twips(int t) const;

    AppContext& app_;
    bool storing_ = false;
    QLabel* cornerLabel_ = nullptr;
};

}  // namespace rv38
