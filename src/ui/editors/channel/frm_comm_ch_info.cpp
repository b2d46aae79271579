#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/editor_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/model/channel_store.h"
#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"

namespace rv38 {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QStringList toList(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& item : items) out << QString::fromStdString(item);
    return out;
}

// Turns Ready off for a while and restores it.
class NotReady {
public:
    explicit NotReady(bool& ready) : ready_(ready), was_(ready) { ready_ = false; }
    ~NotReady() { ready_ = was_; }
    NotReady(const NotReady&) = delete;
    NotReady& operator=(const NotReady&) = delete;

private:
    bool& ready_;
    bool was_;
};

// Tops of the details lists inside Frame2, by list index; -1 for the unseen ones.
constexpr std::array<int, 21> kDetailTops = {-1,   -1,   3240, 3600, 3960, 4320, 2160, 2520, 1080, 2880, 1800,
                                             5040, -1,   4680, -1,   360,  720,  1440, 720,  1440, 5400};
// The label of each seen list.
constexpr std::array<int, 21> kDetailLabelOf = {-1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 13, -1, 15, -1, -1, -1, -1, 16};
// Group settings lists: top and left.
constexpr std::array<int, 7> kGroupTops = {720, 1440, 1080, 3960, 4320, 1800, 360};
constexpr std::array<int, 7> kGroupLefts = {2040, 2040, 2040, 1440, 1440, 2040, 2040};

}  // namespace

frmCommChInfo::frmCommChInfo(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName("frmCommChInfo");
    QFont font("Arial", 9);
    setFont(font);
    setMinimumSize(twips(11745), twips(9255));
    resize(minimumSize());

    auto label = [](QWidget* parent, const QString& name) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        return l;
    };
    auto list = [this](QWidget* parent, const QString& name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        c->installEventFilter(this);
        return c;
    };
    auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twips(left), twips(top), twips(width), std::max(twips(height), 20));
    };

    Label3 = label(this, "Label3");
    place(Label3, 240, 165, 720, 225);
    Combo2 = list(this, "Combo2");
    place(Combo2, 120, 480, 3255, 345);
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    place(Frame3, 120, 960, 11535, 7455);
    Label1 = label(Frame3, "Label1");
    Combo6 = list(Frame3, "Combo6");
    place(Combo6, 960, 405, 855, 345);
    Label6 = label(Frame3, "Label6");
    Combo3 = list(Frame3, "Combo3");
    place(Combo3, 3360, 405, 1215, 345);
    Frame1 = new QGroupBox(Frame3);
    Frame1->setObjectName("Frame1");
    place(Frame1, 120, 960, 11415, 6255);

    for (int i = 0; i < 7; ++i) {
        Label2[i] = label(Frame1, QString("Label2_%1").arg(i));
        Combo1[i] = list(Frame1, QString("Combo1_%1").arg(i));
        place(Combo1[i], kGroupLefts[i], kGroupTops[i], 1575, 345);
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    }

    MSFlexGrid1 = new EditorGrid(Frame1);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    place(MSFlexGrid1, 3840, 240, 3720, 5295);
    MSFlexGrid1->setColumnCount(2);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->installEventFilter(this);
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, &frmCommChInfo::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this] { ShowChIfoDataOther(); });

    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName("Frame2");
    place(Frame2, 7680, 240, 3615, 6375);
    for (int i = 0; i < 17; ++i) Label5[i] = label(Frame2, QString("Label5_%1").arg(i));
    for (int i = 0; i < 21; ++i) {
        Combo8[i] = list(Frame2, QString("Combo8_%1").arg(i));
        if (kDetailTops[i] >= 0) {
            place(Combo8[i], 1200, kDetailTops[i], 2055, 345);
        } else {
            Combo8[i]->hide();  // unseen lists kept in step with the seen ones
        }
        connect(Combo8[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo8_Click(i); });
    }
    for (int i : {0, 1, 12, 14}) Label5[i]->hide();

    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    place(Text1, 4200, 480, 975, 240);
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName("Text2");
    place(Text2, 3360, 5280, 1575, 285);
    for (QLineEdit* editor : {Text1, Text2}) {
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->installEventFilter(this);
        editor->hide();
    }

    CommandClose = new QPushButton(this);
    CommandClose->setObjectName("CommandClose");
    place(CommandClose, 8400, 8640, 1095, 375);
    connect(CommandClose, &QPushButton::clicked, this, [this] { CloseEditorWindow(this); });
    Combo4 = list(this, "Combo4");
    Combo4->hide();
    for (int code = 0; code <= 5; ++code) Combo4->addItem(QString::fromStdString(ModeText(code)));
    CommandCheckBand = new QPushButton(this);
    CommandCHInfoEdit = new QPushButton(this);
    CommandHelp = new QPushButton(this);
    Check1 = new QCheckBox(this);
    Label4 = label(this, "Label4");
    for (QWidget* unseen : std::initializer_list<QWidget*>{CommandCheckBand, CommandCHInfoEdit, CommandHelp, Check1, Label4}) {
        unseen->hide();
    }

    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo2_Click();
    });
    connect(Combo6, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo6_Click();
    });
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) Combo3_Click();
    });
    KeepWheelForFocusedLists(this);
    Form_Load();
}

frmCommChInfo::~frmCommChInfo() = default;

int frmCommChInfo::twips(int t) const {
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return static_cast<int>(t * dpi / 1440.0 + 0.5);
}

QString frmCommChInfo::channelHeader() const { return cornerLabel_ ? cornerLabel_->text() : QString(); }

int frmCommChInfo::bank() const { return std::max(0, Combo2->currentIndex()); }
int frmCommChInfo::group() const { return GroupNumber(bank(), Combo6->currentText().toStdString()); }

void frmCommChInfo::Form_Load() {
    Ready = false;
    InitShowGrid();
    ChangShowByLanguage();
    Combo2->setCurrentIndex(app_.Live.Settings.WorkBand == 0 ? 0 : 1);
    app_.BandText = BandTextOf(app_.Live.Settings.WorkBand);
    ReadBandLimits(app_);
    app_.notifyCaption();
    Ready = true;
}

void frmCommChInfo::InitShowGrid() {
    MSFlexGrid1->horizontalHeader()->setFixedHeight(twips(510));
    // Rows as high as the grid's cells (16 of them fill the grid); the channel column wide
    // enough for its heading in either language.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(std::max(twips(282), fontMetrics().height() + 4));
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
    const int headingWidth = std::max(fontMetrics().horizontalAdvance(qs(kChannelHeader[1])),
                                      fontMetrics().horizontalAdvance(qs(kChannelHeader[2])));
    MSFlexGrid1->verticalHeader()->setFixedWidth(std::max(twips(500), headingWidth + 8));
    MSFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSFlexGrid1->setColumnWidth(0, twips(1260));
    MSFlexGrid1->setColumnWidth(1, twips(1260));
    Frame2->hide();
    Text1->hide();
    Text2->hide();
}

void frmCommChInfo::ChangShowByLanguage() {
    const int language = app_.UiLanguage;
    setWindowTitle(qs(kChannelCaption[language]));
    Label3->setText(qs(kSelectBandLabel[language]));
    Label1->setText(qs(kGroupLabel[language]));
    Label6->setText(qs(kWorkGroupLabel[language]));
    Label4->setText(qs(kGroupNameLabel[language]));
    Check1->setText(qs(kGroupValidLabel[language]));
    Label2[6]->setText(qs(kGroupValidLabel[language]));
    Label2[0]->setText(qs(kEmgLabel[language]) + "1");
    Label2[1]->setText(qs(kEmgLabel[language]) + "2");
    Label2[2]->setText(qs(kEmgModeLabel[language]) + "1");
    Label2[5]->setText(qs(kEmgModeLabel[language]) + "2");
    Label2[3]->setText(qs(kDwLabel[language]) + "1");
    Label2[4]->setText(qs(kDwLabel[language]) + "2");
    for (int i = 0; i < 17; ++i) Label5[i]->setText(qs(kDetailLabels[static_cast<std::size_t>(i)][language]));
    CommandCheckBand->setText(qs(kCheckBandCaption[language]));
    CommandCHInfoEdit->setText(qs(kChannelEditCaption[language]));
    CommandClose->setText(qs(kButtonClose[language]));
    CommandHelp->setText(qs(kButtonHelp[language]));

    // Filling a list selects its first entry; none of that is a user's choice.
    auto fill = [](QComboBox* list, const QStringList& entries) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(entries);
        list->setCurrentIndex(-1);
    };
    QStringList bands;
    for (auto entry : kBandEntries) bands << qs(entry);
    fill(Combo2, bands);
    // Fixed lists of the group settings.
    for (int i : {2, 5}) fill(Combo1[static_cast<std::size_t>(i)], toList(EmergencyModeList()));
    fill(Combo1[6], {"Off", "On"});
    // Fixed lists of the details panel.
    const QStringList offOn = {qs(kChannelOffOn.text(1, language)), qs(kChannelOffOn.text(2, language))};
    for (int i : {2, 3, 4, 5, 6, 9, 20}) fill(Combo8[static_cast<std::size_t>(i)], offOn);
    fill(Combo8[10], {qs(kDelAdd.text(1, language)), qs(kDelAdd.text(2, language))});
    fill(Combo8[7], {offOn[0], "+", "-"});
    for (int i : {1, 12}) fill(Combo8[static_cast<std::size_t>(i)], {"Off", "On"});
    for (int i : {0, 14}) fill(Combo8[static_cast<std::size_t>(i)], toList(CombinedToneList()));
    for (int i : {15, 8}) fill(Combo8[static_cast<std::size_t>(i)], toList(ToneKindList()));
    for (int i : {16, 17}) fill(Combo8[static_cast<std::size_t>(i)], toList(CtcssToneList()));
    for (int i : {18, 19}) fill(Combo8[static_cast<std::size_t>(i)], toList(DcsToneList()));
    fill(Combo8[11], toList(RogerChoiceList(app_.Live.Settings, language)));
    placeLabels();
    // The fixed corner cell carries the heading of the channel column.
    MSFlexGrid1->setCornerButtonEnabled(false);
    if (!cornerLabel_) {
        cornerLabel_ = new QLabel(MSFlexGrid1);
        cornerLabel_->setObjectName("MSFlexGrid1_Corner");
        cornerLabel_->setAlignment(Qt::AlignCenter);
    }
    cornerLabel_->setText(qs(kChannelHeader[language]));
    cornerLabel_->setGeometry(MSFlexGrid1->frameWidth(), MSFlexGrid1->frameWidth(),
                              MSFlexGrid1->verticalHeader()->width(), twips(510));
    cornerLabel_->raise();
    MSFlexGrid1->setHorizontalHeaderLabels({qs(kChFreqHeader), qs(kVfoFreqHeader)});
}

void frmCommChInfo::placeLabels() {
    // Each label ends 100 twips left of its list.
    auto align = [this](QLabel* label, QWidget* list) {
        label->adjustSize();
        label->move(list->x() - label->width() - twips(100), list->y() + (list->height() - label->height()) / 2);
    };
    align(Label6, Combo3);
    align(Label1, Combo6);
    align(Label4, Text2);
    for (int i = 0; i < 7; ++i) align(Label2[static_cast<std::size_t>(i)], Combo1[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 21; ++i) {
        const int l = kDetailLabelOf[static_cast<std::size_t>(i)];
        if (l >= 0) align(Label5[static_cast<std::size_t>(l)], Combo8[static_cast<std::size_t>(i)]);
    }
    Label3->adjustSize();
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
    {
        const NotReady quiet(Ready);
        const QSignalBlocker block(Combo6);
        Combo6->clear();
        Combo6->addItems(toList(GroupList(b)));
        Combo6->setCurrentIndex(-1);
    }
    InitComboWorkGroup();
}

void frmCommChInfo::InitComboWorkGroup() {
    const int b = bank();
    RadioOptions& o = app_.Live.Settings.Options;
    {
        const QSignalBlocker block(Combo3);
        Combo3->clear();
        Combo3->addItems(toList(WorkGroupList(b)));
        Combo3->setCurrentIndex(-1);
    }
    if (o.HfWorkGroup == 0) o.HfWorkGroup = 1;
    if (o.HamWorkGroup == 0) o.HamWorkGroup = 1;
    const int work = b == 0 ? o.HfWorkGroup : o.HamWorkGroup;
    const int index = Combo3->findText(QString::fromStdString(GroupNameOf(b, work)));
    Combo3->setCurrentIndex(index >= 0 ? index : 0);  // the click stores the shown entry
}

void frmCommChInfo::Combo3_Click() {
    const int number = GroupNumber(bank(), Combo3->currentText().toStdString());
    (bank() == 0 ? app_.Live.Settings.Options.HfWorkGroup : app_.Live.Settings.Options.HamWorkGroup) =
        static_cast<int16_t>(number);
}

void frmCommChInfo::Combo6_Click() {
    const int b = bank();
    app_.Live.Settings.CurrentPos[b][0] = static_cast<int16_t>(group());
    Frame1->setTitle(Label1->text() + " -- " + Combo6->currentText());
    InitValidComboList();
    SetEditNoVisable();
    SetGridData();
}

void frmCommChInfo::SetGridRows(int g, int b) {
    const int rows = GridRows(b, g);
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(rows);
    QStringList labels;
    for (int r = 1; r <= rows; ++r) labels << (g == MemoryGroup(b) ? QString("%1M").arg(r) : QString::number(r));
    MSFlexGrid1->setVerticalHeaderLabels(labels);
    MSFlexGrid1->setColumnWidth(0, twips(1260));
    MSFlexGrid1->setColumnWidth(1, twips(1260));
}

void frmCommChInfo::setCell(int row, int col, const QString& text) {
    if (row < 1 || row > MSFlexGrid1->rowCount() || col < 1 || col > 2) return;
    QTableWidgetItem* item = MSFlexGrid1->item(row - 1, col - 1);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        MSFlexGrid1->setItem(row - 1, col - 1, item);
    }
    item->setText(text);
}

int frmCommChInfo::currentRow() const { return MSFlexGrid1->currentRow() + 1; }
int frmCommChInfo::currentCol() const {
    const int c = MSFlexGrid1->currentColumn();
    return c < 0 ? 0 : c + 1;
}

int frmCommChInfo::slotOfRow(int row, bool programmedOnly) const {
    const int b = bank();
    const int g = group();
    const int last = GridRows(b, g);
    for (int s = 1; s <= last; ++s) {
        const ChannelData& ch = app_.Live.Store(b, g, s);
        if (ch.ChNo == row && (!programmedOnly || ch.Valid == 1)) return s;
    }
    return 0;
}

ChannelData* frmCommChInfo::currentChannel() {
    const int s = slotOfRow(currentRow(), false);
    return s > 0 ? &app_.Live.Store(bank(), group(), s) : nullptr;
}

void frmCommChInfo::SetGridData() {
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    ShowGroupItems(g);
    if (!(b == 0 && g == 15)) {
        const int v = app_.Live.Settings.Options.GroupValid[b][g];
        Combo1[6]->setCurrentIndex(v == 0 || v == 1 ? v : 0);
    }
    ShowValidComboText();
    SetGridRows(g, b);
    const int last = MSFlexGrid1->rowCount();
    const int current = app_.Live.Settings.CurrentPos[b][g];
    bool matched = false;
    for (int s = 1; s <= last; ++s) {
        const ChannelData& ch = app_.Live.Store(b, g, s);
        const int n = ch.ChNo;
        if (ch.Valid != 1 || n < 1 || n > last) continue;
        if (n == current) {
            ShowChIfoData(s, n);
            MSFlexGrid1->setCurrentCell(n - 1, std::max(0, MSFlexGrid1->currentColumn()));
            EditRow = n;
            matched = true;
        } else {
            setCell(n, 1, QString::fromStdString(StoredToFrequency(app_, ch.TxFreq.str())));
            setCell(n, 2, QString::fromStdString(StoredToFrequency(app_, ch.RxFreq.str())));
        }
    }
    if (!matched) {
        const int row = std::clamp(current, 1, last);
        MSFlexGrid1->setCurrentCell(row - 1, std::max(0, MSFlexGrid1->currentColumn()));
        EditRow = currentRow();
    }
    const bool memory = g == MemoryGroup(b);
    MSFlexGrid1->setHorizontalHeaderLabels({qs(memory ? kMemFreqHeader : kChFreqHeader), qs(kVfoFreqHeader)});
    MSFlexGrid1->setColumnWidth(0, twips(memory ? 2000 : 1260));
    MSFlexGrid1->setColumnHidden(1, memory);
    if (!memory) MSFlexGrid1->setColumnWidth(1, twips(1260));
}

void frmCommChInfo::ShowChIfoData(int slot, int row) {
    const ChannelData& ch = app_.Live.Store(bank(), group(), slot);
    setCell(row, 1, QString::fromStdString(StoredToFrequency(app_, ch.TxFreq.str())));
    setCell(row, 2, QString::fromStdString(StoredToFrequency(app_, ch.RxFreq.str())));
    if (currentRow() == ch.ChNo || currentRow() == ch.ChNo - 40) showDetails(ch, 0);
}

void frmCommChInfo::ShowChIfoDataOther() {
    const int row = currentRow();
    if (row < 1) return;
    const int s = slotOfRow(row, true);
    if (s == 0) {
        Frame2->hide();
        return;
    }
    const ChannelData copy = app_.Live.Store(bank(), group(), s);
    showDetails(copy, group());
    const bool ukEditable = bank() == 0 && group() == MemoryGroup(0);
    Combo8[20]->setEnabled(ukEditable);
    Label5[16]->setEnabled(ukEditable);
}

void frmCommChInfo::showDetails(const ChannelData& ch, int titleGroup) {
    Frame2->setTitle(qs(kDetailsTitle) + QString::fromStdString(GetCHName(ch.ChNo, 0, titleGroup)));
    Frame2->show();
    const NotReady quiet(Ready);
    const DetailsView v = ShowDetails(ch);
    selectIndex(Combo8[0], v.rxCombined);
    selectIndex(Combo8[14], v.txCombined);
    selectIndex(Combo8[1], ch.RogerOn);
    selectIndex(Combo8[2], v.hiCut);
    selectIndex(Combo8[3], v.nbAnl);
    selectIndex(Combo8[4], v.echo);
    selectIndex(Combo8[5], v.add10k);
    selectIndex(Combo8[6], v.busy);
    selectIndex(Combo8[7], v.rep);
    selectIndex(Combo8[9], v.publicFlag);
    selectIndex(Combo8[10], v.scan);
    selectByText(Combo8[11], QString::fromStdString(v.roger));
    selectIndex(Combo8[12], ch.RepOn);
    {
        const QSignalBlocker block(Combo8[13]);
        Combo8[13]->clear();
        Combo8[13]->addItems(toList(FillModeList(app_.Live.Settings.Options, group() != MemoryGroup(bank()))));
        Combo8[13]->setCurrentIndex(-1);
    }
    selectByText(Combo8[13], QString::fromStdString(v.mode));
    ApplyPublic(Combo8[9]->currentIndex());
    selectIndex(Combo8[15], v.rxKind);
    selectIndex(Combo8[20], v.uk);
    selectIndex(Combo8[8], v.txKind);
    // The code list of each direction's kind shows the tone of the combined list.
    auto codeLists = [this](int kind, QComboBox* ctcss, QComboBox* dcs, QComboBox* combined) {
        ctcss->setVisible(kind == 1);
        dcs->setVisible(kind == 2);
        if (kind == 1) selectByText(ctcss, combined->currentText());
        if (kind == 2) selectByText(dcs, combined->currentText());
    };
    codeLists(Combo8[15]->currentIndex(), Combo8[16], Combo8[18], Combo8[0]);
    codeLists(Combo8[8]->currentIndex(), Combo8[17], Combo8[19], Combo8[14]);
}

void frmCommChInfo::selectIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

void frmCommChInfo::selectByText(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    list->setCurrentIndex(index >= 0 ? index : (list->count() > 0 ? 0 : -1));
}

void frmCommChInfo::ApplyPublic(int publicFlag) {
    const bool enabled = publicFlag <= 0;
    for (int i : {2, 3, 4, 5, 1, 11, 13}) {
        Label5[static_cast<std::size_t>(i)]->setEnabled(enabled);
        Combo8[static_cast<std::size_t>(i)]->setEnabled(enabled);
    }
    Label5[6]->setEnabled(true);
    Combo8[6]->setEnabled(true);
}

void frmCommChInfo::Combo8_Click(int index) {
    if (!Ready) return;
    ChannelData* ch = currentChannel();
    if (!ch) return;
    const int v = Combo8[static_cast<std::size_t>(index)]->currentIndex();
    if (v < 0) return;
    const std::string text = Combo8[static_cast<std::size_t>(index)]->currentText().toStdString();
    switch (index) {
        case 0: ChooseCombinedTone(*ch, ToneDirection::Rx, v); break;
        case 14: ChooseCombinedTone(*ch, ToneDirection::Tx, v); break;
        case 16: ChooseCodeTone(*ch, ToneDirection::Rx, ToneKind::Ctcss, v); break;
        case 18: ChooseCodeTone(*ch, ToneDirection::Rx, ToneKind::Dcs, v); break;
        case 17: ChooseCodeTone(*ch, ToneDirection::Tx, ToneKind::Ctcss, v); break;
        case 19: ChooseCodeTone(*ch, ToneDirection::Tx, ToneKind::Dcs, v); break;
        case 15: ChooseToneKind(*ch, ToneDirection::Rx, static_cast<ToneKind>(v)); break;
        case 8: ChooseToneKind(*ch, ToneDirection::Tx, static_cast<ToneKind>(v)); break;
        case 2: ch->HiCut = static_cast<int16_t>(v); break;
        case 3: ch->NbAnl = static_cast<int16_t>(v); break;
        case 4: ch->Echo = static_cast<int16_t>(v); break;
        case 5: ch->Add10K = static_cast<int16_t>(v); break;
        case 6: ch->Busy = static_cast<int16_t>(v); break;
        case 9:
            ch->Public = static_cast<int16_t>(v);
            ApplyPublic(v);
            break;
        case 10: ch->Scan = static_cast<int16_t>(v); break;
        case 7: ChooseRepeater(*ch, v); break;
        case 11: ChooseRoger(*ch, text); break;
        case 13: ch->Mode = ModeCode(text); break;
        case 20:
            if (!ChooseUk(*ch, v)) app_.dialogs.message(kUkRefusedMessage);
            break;
        default: return;  // the mirrors store nothing
    }
    // Show what the choice left in the channel (a kind opens its code list, and so on).
    const int row = currentRow();
    if (const int s = slotOfRow(row, true)) {
        const ChannelData copy = app_.Live.Store(bank(), group(), s);
        showDetails(copy, group());
    }
}

void frmCommChInfo::ShowRB() {
    const QString shown = Combo8[11]->currentText();
    {
        const QSignalBlocker block(Combo8[11]);
        Combo8[11]->clear();
        Combo8[11]->addItems(toList(RogerChoiceList(app_.Live.Settings, app_.UiLanguage)));
        Combo8[11]->setCurrentIndex(-1);
    }
    if (Frame2->isVisible()) selectByText(Combo8[11], shown);
}

void frmCommChInfo::ShowGroupItems(int g) {
    const int b = bank();
    const bool lettered = g >= 1 && g < MemoryGroup(b);
    for (int i : {6, 0, 2, 1, 5}) {
        Label2[static_cast<std::size_t>(i)]->setVisible(lettered);
        Combo1[static_cast<std::size_t>(i)]->setVisible(lettered);
    }
    Label2[3]->hide();
    Label2[4]->hide();
    Combo1[3]->show();
    Combo1[4]->show();
}

void frmCommChInfo::InitValidComboList() {
    const int b = bank();
    const int g = group();
    if (g == 13 || g == 0) return;  // "UK" keeps the lists of the group shown before
    const RadioOptions& o = app_.Live.Settings.Options;
    const QStringList channels = toList(FillChannelList(app_.Live, b, g));
    auto fill = [&](int i) {
        const QSignalBlocker block(Combo1[static_cast<std::size_t>(i)]);
        Combo1[static_cast<std::size_t>(i)]->clear();
        Combo1[static_cast<std::size_t>(i)]->addItems(channels);
        Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(-1);
    };
    auto mode = [&](int i, int value) {
        // A code outside the full mode list selects nothing.
        const QString text = value >= 0 && value <= 5 ? QString::fromStdString(ModeText(value)) : QString();
        Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(Combo1[static_cast<std::size_t>(i)]->findText(text));
    };
    fill(0);
    fill(1);
    mode(2, o.EmgMode1[b][g]);
    fill(3);
    fill(4);
    mode(5, o.EmgMode2[b][g]);
}

void frmCommChInfo::ShowValidComboText() {
    const int b = bank();
    const int g = group();
    if ((b == 0 && g == 15) || (b == 1 && g == 10) || g == 0) return;
    const RadioOptions& o = app_.Live.Settings.Options;
    const std::pair<int, int> pairs[] = {
        {0, o.EmgCh1[b][g]}, {1, o.EmgCh2[b][g]}, {3, o.DwCh1[b][g]}, {4, o.DwCh2[b][g]}};
    for (const auto& [i, value] : pairs) {
        QComboBox* list = Combo1[static_cast<std::size_t>(i)];
        if (list->count() == 0) {
            list->setCurrentIndex(-1);
            continue;
        }
        selectByText(list, QString::fromStdString(GetCHName(value, 0, 0)));
    }
}

void frmCommChInfo::Combo1_Click(int index) {
    if (!Ready) return;
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    QComboBox* list = Combo1[static_cast<std::size_t>(index)];
    if (list->currentIndex() < 0) return;
    RadioOptions& o = app_.Live.Settings.Options;
    const std::string text = list->currentText().toStdString();
    switch (index) {
        case 0: o.EmgCh1[b][g] = GetCHID(text); break;
        case 1: o.EmgCh2[b][g] = GetCHID(text); break;
        case 3: o.DwCh1[b][g] = GetCHID(text); break;
        case 4: o.DwCh2[b][g] = GetCHID(text); break;
        case 2:
        case 5: {
            (index == 2 ? o.EmgMode1 : o.EmgMode2)[b][g] = ModeCode(text);
            break;
        }
        case 6: {
            const int before = CountProgrammed(app_.Live.Store, b, g);
            const int shown = ChooseGroupValid(app_.Live, b, g, list->currentIndex());
            if (shown != list->currentIndex()) {
                const NotReady quiet(Ready);
                list->setCurrentIndex(shown);  // the last group in use stays on
            }
            if (CountProgrammed(app_.Live.Store, b, g) != before) reShowGrid(1);
            break;
        }
        default: break;
    }
}

void frmCommChInfo::reShowGrid(int row) {
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    if (g != MemoryGroup(b)) {
        const int v = app_.Live.Settings.Options.GroupValid[b][g];
        if (!(b == 0 && g == 15)) {
            const NotReady quiet(Ready);
            Combo1[6]->setCurrentIndex(v == 0 || v == 1 ? v : 0);
        }
        InitComboWorkGroup();
    }
    if (const int s = slotOfRow(row, true)) {
        ShowChIfoData(s, row);
        return;
    }
    setCell(row, 1, QString());
    setCell(row, 2, QString());
    Text1->clear();
    Text2->clear();
}

void frmCommChInfo::SetEditNoVisable() { Frame2->hide(); }

void frmCommChInfo::EnterGridEdit() {
    EditCol = currentCol();
    EditRow = currentRow();
    if (EditRow < 1) return;
    const int b = bank();
    const int g = group();
    if (g == 0) return;
    app_.Live.Settings.CurrentPos[b][g] = static_cast<int16_t>(EditRow);
    // The memory group hides its second column: a frequency there would be one the user
    // cannot see.
    if (EditCol >= 1 && MSFlexGrid1->isColumnHidden(EditCol - 1)) return;
    QLineEdit* editor = nullptr;
    if (EditCol == 1) {
        if (g == VfoGroup(b)) return;  // the VFO's first frequency is not edited
        editor = Text1;
    } else if (EditCol == 2) {
        editor = Text2;
    } else {
        return;
    }
    const QModelIndex cell = MSFlexGrid1->model()->index(EditRow - 1, EditCol - 1);
    const QRect rect = MSFlexGrid1->visualRect(cell);
    const QPoint topLeft = MSFlexGrid1->viewport()->mapTo(Frame1, rect.topLeft());
    editor->setGeometry(QRect(topLeft, rect.size()));
    const QTableWidgetItem* item = MSFlexGrid1->item(EditRow - 1, EditCol - 1);
    editor->setText(item ? item->text() : QString());
    editor->show();
    editor->raise();
    editor->setFocus();
    if (!editor->text().isEmpty()) editor->selectAll();
}

void frmCommChInfo::GridNextLine() {
    int row = currentRow() + 1;
    if (row > MSFlexGrid1->rowCount()) row = 1;
    MSFlexGrid1->setCurrentCell(row - 1, std::max(0, MSFlexGrid1->currentColumn()));
    MSFlexGrid1->setFocus();
}

void frmCommChInfo::GridNextCol() {
    const int col = currentCol() + 1;
    if (col > 2) {
        MSFlexGrid1->setCurrentCell(std::max(0, MSFlexGrid1->currentRow()), 0);
        GridNextLine();
        return;
    }
    MSFlexGrid1->setCurrentCell(std::max(0, MSFlexGrid1->currentRow()), col - 1);
}

void frmCommChInfo::SaveShowGridData() {
    if (storing_ || EditRow <= 0) return;
    QLineEdit* editor = EditCol == 1 ? Text1 : EditCol == 2 ? Text2 : nullptr;
    if (!editor || editor->isHidden()) return;
    storing_ = true;
    editor->hide();
    const std::string text = editor->text().toStdString();
    const auto number = ParseNumber(text);
    setCell(EditRow, EditCol, number ? QString::fromStdString(FormatFixed(*number, 4)) : editor->text());
    const StoreResult result = StoreChannelFrequency(app_, bank(), group(), EditRow, EditCol, text);
    if (result == StoreResult::Added || result == StoreResult::Deleted || result == StoreResult::DeletedGroupOff) {
        InitValidComboList();
        ShowValidComboText();
    }
    reShowGrid(EditRow);
    if (currentRow() == EditRow) ShowChIfoDataOther();
    storing_ = false;
}

void frmCommChInfo::RecheckShownMode() {
    if (!Frame2->isVisible() || !Combo8[13]->isVisible()) return;
    const int m = FirstEnabledMode(app_.Live.Settings.Options, ModeCode(Combo8[13]->currentText().toStdString()));
    {
        const QSignalBlocker block(Combo8[13]);
        Combo8[13]->clear();
        Combo8[13]->addItems(toList(FillModeList(app_.Live.Settings.Options, group() != MemoryGroup(bank()))));
        Combo8[13]->setCurrentIndex(-1);
    }
    selectByText(Combo8[13], QString::fromStdString(ModeText(m)));  // stored like a choice
}

void frmCommChInfo::MSFlexGrid1_DblClick(int tableRow, int tableColumn) {
    if (tableRow < 0 || tableColumn < 0) return;
    setWindowTitle(qs(kChannelCaption[app_.UiLanguage]));
    EnterGridEdit();
}

bool frmCommChInfo::editorKeyPress(QLineEdit* editor, int column, QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (currentCol() == column && editor->text().isEmpty()) {
            GridNextLine();
        } else if (currentCol() >= 1 && currentCol() < 3) {
            GridNextCol();
        }
        return true;
    }
    // Escape stores the edit, as leaving the editor does; what was typed is never thrown
    // away unseen. The grid takes the focus back.
    if (key->key() == Qt::Key_Escape) {
        SaveShowGridData();
        MSFlexGrid1->setFocus();
        return true;
    }
    // Cut, copy and paste do not reach the editors; only digits and points are typed.
    if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_X || key->key() == Qt::Key_C || key->key() == Qt::Key_V))) {
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;  // navigation and editing keys
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code > 127) return true;
        if (code >= 32 && code <= 126 && !(c.isDigit() || c == '.')) return true;
    }
    return false;
}

bool frmCommChInfo::eventFilter(QObject* watched, QEvent* event) {
    const bool editor = watched == Text1 || watched == Text2;
    if (editor) {
        auto* line = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
            case QEvent::KeyPress:
                return editorKeyPress(line, line == Text1 ? 1 : 2, static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                if (IsPasteClick(event)) return true;
                break;
            case QEvent::FocusOut:
                // Leaving the editor for any control, or leaving the window, stores it.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) SaveShowGridData();
                break;
            default:
                break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn && (Text1->isVisible() || Text2->isVisible())) SaveShowGridData();
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EnterGridEdit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCommChInfo::closeEvent(QCloseEvent* event) {
    SaveShowGridData();
    event->accept();
}

}  // namespace rv38
