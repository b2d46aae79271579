#include "ui/editors/channel/frm_comm_ch_info.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "core/app/app_context.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/step_names.h"
#include "core/model/channel_store.h"
#include "ui/editors/channel/channel_details_panel.h"
#include "ui/editors/channel/channel_grid.h"
#include "ui/editors/channel/channel_group_panel.h"
#include "ui/editors/editor_window.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

frmCommChInfo::frmCommChInfo(AppContext& app, QWidget* parent)
    : QWidget(parent), app_(app), state_(app, Ready, EditRow, EditCol) {
    setObjectName("frmCommChInfo");
    setFont(QFont("Arial", 9));
    setMinimumSize(Twips(this, 11745), Twips(this, 9255));
    resize(minimumSize());

    Label3 = NewLabel(this, "Label3");
    PlaceTwips(Label3, 240, 165, 720, 225);
    Combo2 = NewList(this, "Combo2");
    PlaceTwips(Combo2, 120, 480, 3255, 345);
    Label3->setBuddy(Combo2);  // the label above the band list names it
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    PlaceTwips(Frame3, 120, 960, 11535, 7455);
    Label1 = NewLabel(Frame3, "Label1");
    Combo6 = NewList(Frame3, "Combo6");
    PlaceTwips(Combo6, 960, 405, 855, 345);
    Label6 = NewLabel(Frame3, "Label6");
    Combo3 = NewList(Frame3, "Combo3");
    PlaceTwips(Combo3, 3360, 405, 1215, 345);
    Frame1 = new QGroupBox(Frame3);
    Frame1->setObjectName("Frame1");
    PlaceTwips(Frame1, 120, 960, 11415, 6255);
    state_.bandList = Combo2;
    state_.groupList = Combo6;

    group_ = new ChannelGroupPanel(state_, Frame1, this);
    grid_ = new ChannelGrid(state_, Frame1, this);
    details_ = new ChannelDetailsPanel(state_, *grid_, Frame1, this);
    grid_->addCellEditors();
    Label2 = group_->Label2;
    Combo1 = group_->Combo1;
    MSFlexGrid1 = grid_->MSFlexGrid1;
    Text1 = grid_->Text1;
    Text2 = grid_->Text2;
    Frame2 = details_->Frame2;
    Label5 = details_->Label5;
    Combo8 = details_->Combo8;

    CommandClose = new QPushButton(this);
    CommandClose->setObjectName("CommandClose");
    PlaceTwips(CommandClose, 8400, 8640, 1095, 375);
    connect(CommandClose, &QPushButton::clicked, this, [this] { CloseEditorWindow(this); });
    Combo4 = NewList(this, "Combo4");
    Combo4->hide();
    Combo4->addItems(toQStringList(ModeList()));
    CommandCheckBand = new QPushButton(this);
    CommandCHInfoEdit = new QPushButton(this);
    CommandHelp = new QPushButton(this);
    Check1 = new QCheckBox(this);
    Label4 = NewLabel(this, "Label4");
    for (QWidget* unseen :
         std::initializer_list<QWidget*>{CommandCheckBand, CommandCHInfoEdit, CommandHelp, Check1, Label4}) {
        unseen->hide();
    }

    // Every list stores an open cell edit when it takes the focus.
    for (QComboBox* list : {Combo2, Combo6, Combo3}) grid_->storeEditOnFocus(list);
    for (QComboBox* list : Combo1) grid_->storeEditOnFocus(list);
    for (QComboBox* list : Combo8) grid_->storeEditOnFocus(list);
    grid_->storeEditOnFocus(Combo4);

    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo2_Click();
    });
    connect(Combo6, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo6_Click();
    });
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo3_Click();
    });
    connect(grid_, &ChannelGrid::cellDoubleClicked, this,
            [this] { setWindowTitle(qs(kChannelCaption[app_.UiLanguage])); });
    connect(grid_, &ChannelGrid::currentCellChanged, details_, &ChannelDetailsPanel::ShowChIfoDataOther);
    connect(grid_, &ChannelGrid::editStored, this, &frmCommChInfo::editStored);
    connect(group_, &ChannelGroupPanel::firstChannelMade, this, [this] { reShowGrid(1); });
    KeepWheelForFocusedLists(this);
    Form_Load();
    KeepTabsInReadingOrder(this);
}

frmCommChInfo::~frmCommChInfo() {
    // Taking the window apart moves the focus off an open cell editor, which stores the edit;
    // the parts must no longer call back into a window that is already half gone.
    grid_->disconnect();
}

QString frmCommChInfo::channelHeader() const { return grid_->channelHeader(); }

int frmCommChInfo::bank() const { return state_.bank(); }
int frmCommChInfo::group() const { return state_.group(); }

void frmCommChInfo::ShowRB() { details_->ShowRB(); }
void frmCommChInfo::InitValidComboList() { group_->InitValidComboList(); }
void frmCommChInfo::ShowValidComboText() { group_->ShowValidComboText(); }
void frmCommChInfo::SetEditNoVisable() { details_->SetEditNoVisable(); }
void frmCommChInfo::EnterGridEdit() { grid_->EnterGridEdit(); }
void frmCommChInfo::GridNextLine() { grid_->GridNextLine(); }
void frmCommChInfo::GridNextCol() { grid_->GridNextCol(); }
void frmCommChInfo::SaveShowGridData() { grid_->SaveShowGridData(); }
void frmCommChInfo::RecheckShownMode() { details_->RecheckShownMode(); }

void frmCommChInfo::Form_Load() {
    Ready = false;
    InitShowGrid();
    ShowDocument();
}

void frmCommChInfo::ShowDocument() {
    const GridView view = GridView::Of(MSFlexGrid1);
    const int shownBank = bank();
    const int shownGroup = group();
    Ready = false;
    details_->SetEditNoVisable();
    if (labelledIn_ != app_.UiLanguage) ChangShowByLanguage();
    // The roger list offers the sequences that play in this document: an undo, a read or
    // another file can bring back one that was switched off.
    details_->ShowRB();
    const int band = app_.Live.Settings.WorkBand == kHfBank ? kHfBank : kHamBank;
    {
        const QSignalBlocker quiet(Combo2);
        Combo2->setCurrentIndex(band);
    }
    app_.BandText = BandTextOf(app_.Live.Settings.WorkBand);
    ReadBandLimits(app_);
    app_.notifyCaption();
    Combo2_Click();  // the group list, the group's settings, the grid and the details
    if (bank() == shownBank && group() == shownGroup) view.restore(MSFlexGrid1, true);
    Ready = true;
}

void frmCommChInfo::InitShowGrid() {
    grid_->InitShowGrid();
    details_->SetEditNoVisable();
}

void frmCommChInfo::ChangShowByLanguage() {
    const int language = app_.UiLanguage;
    labelledIn_ = language;
    setWindowTitle(qs(kChannelCaption[language]));
    Label3->setText(qs(kSelectBandLabel[language]));
    Label1->setText(qs(kGroupLabel[language]));
    Label6->setText(qs(kWorkGroupLabel[language]));
    Label4->setText(qs(kGroupNameLabel[language]));
    Check1->setText(qs(kGroupValidLabel[language]));
    CommandCheckBand->setText(qs(kCheckBandCaption[language]));
    CommandCHInfoEdit->setText(qs(kChannelEditCaption[language]));
    CommandClose->setText(qs(kButtonClose[language]));
    CommandHelp->setText(qs(kButtonHelp[language]));
    QStringList bands;
    for (int bank = 0; bank < kBankCount; ++bank) bands << qs(BandEntry(bank));
    FillList(Combo2, bands);
    group_->relabel(language);
    details_->relabel(language);
    // Each label ends 100 twips left of its control.
    AlignLabel(Label6, Combo3);
    AlignLabel(Label1, Combo6);
    AlignLabel(Label4, Text2);
    Label3->adjustSize();
    grid_->relabel(language);
}

void frmCommChInfo::Combo2_Click() {
    const int chosen = Combo2->currentIndex();
    if (chosen != app_.Live.Settings.WorkBand) {
        if (Ready) {
            app_.Live.Settings.WorkBand = static_cast<int16_t>(chosen);
            app_.BandText = BandTextOf(chosen);
            ReadBandLimits(app_);
            app_.notifyCaption();
        }
        const NotReady quiet(Ready);
        Combo6->clear();
    }
    Frame3->setTitle(Combo2->currentText());
    FillGroupList(chosen);
    Ready = false;
    const int b = chosen;
    const int index = Combo6->findText(QString::fromStdString(GroupNameOf(b, app_.Live.Settings.CurrentPos[b][0])));
    if (index == Combo6->currentIndex() && index >= 0) Combo6_Click();
    Combo6->setCurrentIndex(index >= 0 ? index : 0);
    Ready = true;
}

void frmCommChInfo::FillGroupList(int b) {
    FillList(Combo6, toQStringList(GroupList(b)));
    InitComboWorkGroup();
}

void frmCommChInfo::InitComboWorkGroup() {
    const int b = bank();
    RadioOptions& o = app_.Live.Settings.Options;
    FillList(Combo3, toQStringList(WorkGroupList(b)));
    if (o.HfWorkGroup == 0) o.HfWorkGroup = 1;
    if (o.HamWorkGroup == 0) o.HamWorkGroup = 1;
    const int work = b == kHfBank ? o.HfWorkGroup : o.HamWorkGroup;
    const int index = Combo3->findText(QString::fromStdString(GroupNameOf(b, work)));
    Combo3->setCurrentIndex(index >= 0 ? index : 0);  // the click stores the shown entry
}

void frmCommChInfo::Combo3_Click() {
    const int number = GroupNumber(bank(), Combo3->currentText().toStdString());
    app_.NameStep(LabelStep(kStepWorkGroup));
    (bank() == kHfBank ? app_.Live.Settings.Options.HfWorkGroup : app_.Live.Settings.Options.HamWorkGroup) =
        static_cast<int16_t>(number);
}

void frmCommChInfo::Combo6_Click() {
    const int b = bank();
    app_.Live.Settings.CurrentPos[b][0] = static_cast<int16_t>(group());
    Frame1->setTitle(Label1->text() + " -- " + Combo6->currentText());
    group_->InitValidComboList();
    details_->SetEditNoVisable();
    SetGridData();
}

void frmCommChInfo::SetGridData() {
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    group_->ShowGroupItems(g);
    group_->showGroupValid();
    group_->ShowValidComboText();
    grid_->SetGridRows(g, b);
    const int last = grid_->rowCount();
    const int current = app_.Live.Settings.CurrentPos[b][g];
    bool matched = false;
    for (int s = 1; s <= last; ++s) {
        const ChannelData& ch = app_.Live.Store(b, g, s);
        const int n = ch.ChNo;
        if (ch.Valid != 1 || n < 1 || n > last) continue;
        if (n == current) {
            ShowChIfoData(s, n);
            grid_->setCurrentRow(n);
            EditRow = n;
            matched = true;
        } else {
            grid_->showFrequencies(n, ch);
        }
    }
    if (!matched) {
        grid_->setCurrentRow(std::clamp(current, 1, last));
        EditRow = grid_->currentRow();
    }
    grid_->showColumns(g == MemoryGroup(b));
}

void frmCommChInfo::ShowChIfoData(int slot, int row) {
    const ChannelData& ch = app_.Live.Store(bank(), group(), slot);
    grid_->showFrequencies(row, ch);
    // A "UK" channel named 41..80 stands in row 1..40.
    const int current = grid_->currentRow();
    if (current == ch.ChNo || current == ch.ChNo - kUkNumberOffset) details_->showChannel(ch, 0);
}

void frmCommChInfo::reShowGrid(int row) {
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    if (g != MemoryGroup(b)) {
        {
            const NotReady quiet(Ready);
            group_->showGroupValid();
        }
        InitComboWorkGroup();
    }
    if (const int s = grid_->slotOfRow(row, SlotSearch::ProgrammedOnly)) {
        ShowChIfoData(s, row);
        return;
    }
    grid_->setCell(row, kChFreqColumn, QString());
    grid_->setCell(row, kVfoFreqColumn, QString());
    Text1->clear();
    Text2->clear();
}

void frmCommChInfo::editStored(StoreResult result) {
    if (result == StoreResult::Added || result == StoreResult::Deleted || result == StoreResult::DeletedGroupOff) {
        group_->InitValidComboList();
        group_->ShowValidComboText();
    }
    reShowGrid(EditRow);
    if (grid_->currentRow() == EditRow) details_->ShowChIfoDataOther();
}

void frmCommChInfo::closeEvent(QCloseEvent* event) {
    SaveShowGridData();
    event->accept();
}

}  // namespace rv38
