#pragma once
// The channel window: band and group choice, the channel grid with in-place frequency
// editing, the details of the current channel and the settings of the shown group. The
// window builds and labels its parts and passes events between them; each part holds its
// own job (channel_grid, channel_details_panel, channel_group_panel).

#include <QWidget>
#include <array>

#include "core/editing/channel/channel_rules.h"
#include "ui/editors/channel/channel_lists.h"
#include "ui/editors/channel/channel_window_state.h"
#include "ui/editors/editor_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QCheckBox;

namespace rv38 {

struct AppContext;
class ChannelDetailsPanel;
class ChannelGrid;
class ChannelGroupPanel;

class frmCommChInfo : public QWidget, public DocumentEditor {
    Q_OBJECT
public:
    explicit frmCommChInfo(AppContext& app, QWidget* parent = nullptr);
    ~frmCommChInfo() override;

    // Band, group, grid and details show the live document again, in the current language;
    // the grid keeps its column and scroll position while the band and group stay.
    void ShowDocument() override;
    void StoreOpenEdit() override { SaveShowGridData(); }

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

    // Controls, named and numbered as the rest of the program knows them; the parts' controls
    // point into the parts that own them.
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;  // band
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo6 = nullptr;  // group
    QLabel* Label6 = nullptr;
    QComboBox* Combo3 = nullptr;  // work group
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, GroupSetting::Count> Label2{};
    std::array<QComboBox*, GroupSetting::Count> Combo1{};  // group settings
    QTableWidget* MSFlexGrid1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // details
    std::array<QLabel*, DetailLabel::Count> Label5{};
    std::array<QComboBox*, Detail::Count> Combo8{};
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
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void InitShowGrid();
    void ChangShowByLanguage();
    void Combo2_Click();
    void Combo6_Click();
    void Combo3_Click();
    void FillGroupList(int bank);
    void SetGridData();
    void ShowChIfoData(int slot, int row);
    // What a stored cell edit changes beyond its cell.
    void editStored(StoreResult result);

    AppContext& app_;
    ChannelWindowState state_;
    ChannelGroupPanel* group_ = nullptr;
    ChannelGrid* grid_ = nullptr;
    ChannelDetailsPanel* details_ = nullptr;
    int labelledIn_ = -1;  // the language of the labels
};

}  // namespace rv38
