#include "ui/editors/options/frm_opt_features.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/app/app_context.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/step_names.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

namespace {

// Geometry in twips: where each area's controls stand.
struct AreaGeometry {
    int left;   // list left edge (inside its frame for the framed areas)
    int top;    // first row
    int width;  // list width
};
AreaGeometry geometryOf(OptionArea area) {
    switch (area) {
        case OptionArea::Left: return {2280, 720, 2655};
        case OptionArea::Middle: return {6600, 1200, 2655};
        case OptionArea::Public: return {1320, 300, 1815};
        case OptionArea::ModeEnable: return {360, 260, 2655};
        case OptionArea::Right: return {11400, 480, 2655};
        case OptionArea::DwData: return {2010, 300, 2655};
    }
    return {0, 0, 0};
}

}  // namespace

FrmOptFeatures::FrmOptFeatures(AppContext& app, Hooks hooks, QWidget* parent)
    : QWidget(parent), app_(app), hooks_(std::move(hooks)) {
    setObjectName("FrmOptFeatures");
    setFont(QFont("Arial", 9));
    setMinimumSize(Twips(this, 14445), Twips(this, 9630));
    resize(minimumSize());
    buildControls();
    KeepWheelForFocusedLists(this);
    Form_Load();
    KeepTabsInReadingOrder(this);
}

QWidget* FrmOptFeatures::controlOf(int id) const {
    if (id >= kCombo2IdBase) return Combo2[static_cast<std::size_t>(id - kCombo2IdBase)];
    if (id >= kCheckIdBase) return Check1[static_cast<std::size_t>(id - kCheckIdBase)];
    return Combo1[static_cast<std::size_t>(id)];
}

QLabel* FrmOptFeatures::labelOf(int id) const {
    return id >= 0 && id < static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(id)] : nullptr;
}

void FrmOptFeatures::buildControls() {
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    PlaceTwips(Frame2, 5040, 3960, 3255, 2655);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    PlaceTwips(Frame1, 5040, 6840, 3255, 1935);
    FraDWData = new QGroupBox(this);
    FraDWData->setObjectName("FraDWData");
    // Kept inside the window's right edge.
    PlaceTwips(FraDWData, 9600, 2880, 4785, 2655);

    for (const OptionControl& c : OptionCatalogue()) {
        QWidget* parent = c.area == OptionArea::Public       ? Frame2
                          : c.area == OptionArea::ModeEnable ? Frame1
                          : c.area == OptionArea::DwData     ? FraDWData
                                                             : static_cast<QWidget*>(this);
        const AreaGeometry g = geometryOf(c.area);
        if (c.kind == OptionKind::Check) {
            auto* box = new QCheckBox(parent);
            box->setObjectName(QString("Check1_%1").arg(c.id - kCheckIdBase));
            Check1[static_cast<std::size_t>(c.id - kCheckIdBase)] = box;
            if (c.area == OptionArea::Middle) {
                PlaceTwips(box, 5280, c.row == 0 ? 120 : 480, 2400, 285);
            } else {
                PlaceTwips(box, g.left, g.top + 260 * c.row, 2655, 255);
            }
            connect(box, &QCheckBox::clicked, this, [this, id = c.id] { SaveOptFeat(id); });
            continue;
        }
        auto* list = new QComboBox(parent);
        const bool second = c.id >= kCombo2IdBase;
        list->setObjectName(QString(second ? "Combo2_%1" : "Combo1_%1").arg(second ? c.id - kCombo2IdBase : c.id));
        (second ? Combo2[static_cast<std::size_t>(c.id - kCombo2IdBase)] : Combo1[static_cast<std::size_t>(c.id)]) =
            list;
        const int row = c.area == OptionArea::Middle ? c.row - 2 : c.row;
        PlaceTwips(list, g.left, g.top + 360 * row, g.width, 345);
        // A user's pick is stored even when it is the entry already shown (OFF of a public
        // roger that was on with a sequence no longer offered, for one).
        connect(list, &QComboBox::activated, this, [this, id = c.id] { SaveOptFeat(id); });
        auto* label = new QLabel(parent);
        label->setObjectName(QString("Label1_%1").arg(c.id));
        labels_[static_cast<std::size_t>(c.id)] = label;
    }

    // Text boxes: "Start Char" above the left column, "Tx Offset" in it, "Max" in the middle.
    for (int i = 0; i < 5; ++i) {
        Text3[static_cast<std::size_t>(i)] = new QLineEdit(this);
        Text3[static_cast<std::size_t>(i)]->setObjectName(QString("Text3_%1").arg(i));
        Text3[static_cast<std::size_t>(i)]->setMaxLength(1);
        Text3[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
        PlaceTwips(Text3[static_cast<std::size_t>(i)], 2280 + 300 * i, 240, 255, 345);
        connect(Text3[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this, [this, i] {
            std::array<std::string, 5> boxes;
            for (int k = 0; k < 5; ++k)
                boxes[static_cast<std::size_t>(k)] = Text3[static_cast<std::size_t>(k)]->text().toStdString();
            app_.NameStep(OptionStep(kStartCharLabel[kEnglish], kStartCharLabel[kChinese]));
            StoreStartChars(app_.Live.Settings, boxes);
            // The typed character stays selected, for the next one to replace it; a box the
            // window fills shows no selection.
            QLineEdit* box = Text3[static_cast<std::size_t>(i)];
            if (box->hasFocus()) box->selectAll();
        });
    }
    Text5 = new QLineEdit(this);
    Text5->setObjectName("Text5");
    PlaceTwips(Text5, 2280, 720 + 360 * 5, 1215, 345);
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2_0");
    PlaceTwips(Text2, 6120, 840, 735, 345);
    for (QLineEdit* box : {Text2, Text5, Text3[0], Text3[1], Text3[2], Text3[3], Text3[4]}) {
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        box->installEventFilter(this);
    }
    startCharLabel_ = new QLabel(this);
    txOffsetLabel_ = new QLabel(this);
    maxLabel_ = new QLabel(this);
    mhzLabel_ = new QLabel(qs(kMhzUnit), this);
    mhzLabel_->adjustSize();
    mhzLabel_->move(Text5->geometry().right() + Twips(this, 100),
                    Text5->y() + (Text5->height() - mhzLabel_->height()) / 2);

    CommandClose = new QPushButton(this);
    CommandClose->setObjectName("CommandClose");
    PlaceTwips(CommandClose, 5280, 8880, 1095, 375);
    connect(CommandClose, &QPushButton::clicked, this, [this] { CloseEditorWindow(this); });
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName("CommandHelp");
    PlaceTwips(CommandHelp, 6600, 8880, 1095, 375);  // no action
}

void FrmOptFeatures::Form_Load() { ShowDocument(); }

void FrmOptFeatures::ShowDocument() {
    loaded_ = false;
    fillLists();
    if (labelledIn_ != app_.UiLanguage) setCaptions();
    showValues();
    loaded_ = true;
}

void FrmOptFeatures::fillLists() {
    filling_ = true;
    for (const OptionControl& c : OptionCatalogue()) {
        if (c.kind == OptionKind::Check) continue;
        auto* list = static_cast<QComboBox*>(controlOf(c.id));
        const auto entries = OptionEntries(c, app_.Live.Settings, app_.UiLanguage);
        // Most entries follow only the language: a list that already holds them is left be.
        if (ListEntryTexts(list) == entries) continue;
        list->clear();
        for (const auto& entry : entries) list->addItem(QString::fromStdString(entry));
    }
    filling_ = false;
}

void FrmOptFeatures::setCaptions() {
    const int language = app_.UiLanguage;
    labelledIn_ = language;
    setWindowTitle(qs(kOptionsCaption[language]));
    for (const OptionControl& c : OptionCatalogue()) {
        const QString text = qs(c.label[language]);
        if (c.kind == OptionKind::Check) {
            Check1[static_cast<std::size_t>(c.id - kCheckIdBase)]->setText(text);
        } else {
            labels_[static_cast<std::size_t>(c.id)]->setText(text);
        }
    }
    startCharLabel_->setText(qs(kStartCharLabel[language]));
    // One label stands before the five boxes; each box goes by it and its place.
    for (int i = 0; i < 5; ++i) {
        NameControl(Text3[static_cast<std::size_t>(i)], QString("%1 %2").arg(startCharLabel_->text()).arg(i + 1));
    }
    txOffsetLabel_->setText(qs(kTxOffsetLabel[language]));
    maxLabel_->setText(qs(kMaxLabel[language]));
    Frame2->setTitle(qs(kPublicFrame[language]));
    Frame1->setTitle(qs(kModeEnableFrame[language]));
    FraDWData->setTitle(qs(kDwDataFrame[language]));
    CommandClose->setText(qs(kButtonClose[language]));
    CommandHelp->setText(qs(kButtonHelp[language]));
    placeLabels();
}

void FrmOptFeatures::placeLabels() {
    // Each label ends 100 twips left of its control.
    for (const OptionControl& c : OptionCatalogue()) {
        if (c.kind != OptionKind::Check) AlignLabel(labels_[static_cast<std::size_t>(c.id)], controlOf(c.id));
    }
    AlignLabel(startCharLabel_, Text3[0]);
    AlignLabel(txOffsetLabel_, Text5);
    AlignLabel(maxLabel_, Text2);
}

void FrmOptFeatures::showList(int id) {
    const OptionControl* c = FindOption(id);
    if (!c) return;
    std::vector<std::string> entries;
    if (auto* list = qobject_cast<QComboBox*>(controlOf(id))) {
        entries = ListEntryTexts(list);
        list->setCurrentIndex(ShownOption(*c, app_.Live.Settings, entries));
    } else if (auto* box = qobject_cast<QCheckBox*>(controlOf(id))) {
        box->setChecked(ShownOption(*c, app_.Live.Settings, entries) == 1);
    }
}

void FrmOptFeatures::showValues() {
    for (const OptionControl& c : OptionCatalogue()) showList(c.id);
    const auto chars = ShownStartChars(app_.Live.Settings);
    for (int i = 0; i < 5; ++i)
        Text3[static_cast<std::size_t>(i)]->setText(QString::fromStdString(chars[static_cast<std::size_t>(i)]));
    Text2->setText(QString::fromStdString(ShownMax(app_.Live.Settings)));
    Text5->setText(QString::fromStdString(ShownTxOffset(app_.Live.Settings)));
}

void FrmOptFeatures::SaveOptFeat(int id) {
    if (!loaded_ || filling_) return;
    int position = 0;
    std::string text;
    if (auto* list = qobject_cast<QComboBox*>(controlOf(id))) {
        if (list->currentIndex() < 0) return;
        position = list->currentIndex();
        text = list->currentText().toStdString();
    } else if (auto* box = qobject_cast<QCheckBox*>(controlOf(id))) {
        position = box->isChecked() ? 1 : 0;
    }
    if (const OptionControl* c = FindOption(id)) app_.NameStep(OptionStep(c->label[kEnglish], c->label[kChinese]));
    const OptionStored result = rv38::SaveOptFeat(app_.Live, id, position, text);
    if (result.checkState >= 0) {
        auto* box = qobject_cast<QCheckBox*>(controlOf(id));
        if (box && box->isChecked() != (result.checkState == 1)) {
            const QSignalBlocker block(box);
            box->setChecked(result.checkState == 1);  // the last mode enable stays on
        }
    }
    if (result.modeEnablesChanged) afterModeEnables();
    if (result.publicBank >= 0 && hooks_.publicFlagsChanged) hooks_.publicFlagsChanged();
}

void FrmOptFeatures::afterModeEnables() {
    // The public-mode list follows the enables; its shown mode is stored like a choice.
    QComboBox* mode = Combo1[kPublicModeId];
    const OptionControl* c = FindOption(kPublicModeId);
    filling_ = true;
    mode->clear();
    for (const auto& entry : OptionEntries(*c, app_.Live.Settings, app_.UiLanguage))
        mode->addItem(QString::fromStdString(entry));
    filling_ = false;
    if (hooks_.modesChanged) hooks_.modesChanged();
    mode->setCurrentIndex(ShownOption(*c, app_.Live.Settings, ListEntryTexts(mode)));
    SaveOptFeat(kPublicModeId);  // stored like a user's choice
}

void FrmOptFeatures::ShowRB() {
    QComboBox* roger = Combo2[kPublicRogerId - kCombo2IdBase];
    const OptionControl* c = FindOption(kPublicRogerId);
    filling_ = true;
    roger->clear();
    for (const auto& entry : OptionEntries(*c, app_.Live.Settings, app_.UiLanguage))
        roger->addItem(QString::fromStdString(entry));
    roger->setCurrentIndex(-1);
    filling_ = false;
    roger->setCurrentIndex(ShownOption(*c, app_.Live.Settings, ListEntryTexts(roger)));
    SaveOptFeat(kPublicRogerId);  // stored like a user's choice
}

void FrmOptFeatures::commitTextBoxes() {
    // A box holds an open edit when the user typed into it since it last showed a stored
    // value (showing and committing set the text, which clears the mark). Whether it still
    // has the focus does not matter: the window need not be the active one.
    if (Text2->isModified()) commitTextBox(Text2);
    if (Text5->isModified() && loaded_) commitTextBox(Text5);
}

void FrmOptFeatures::commitTextBox(QLineEdit* box) {
    const LabelTable& label = box == Text2 ? kMaxLabel : kTxOffsetLabel;
    app_.NameStep(OptionStep(label[kEnglish], label[kChinese]));
    if (box == Text2) box->setText(QString::fromStdString(CommitMax(app_.Live.Settings, box->text().toStdString())));
    if (box == Text5)
        box->setText(QString::fromStdString(CommitTxOffset(app_.Live.Settings, box->text().toStdString())));
}

bool FrmOptFeatures::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QWidget::eventFilter(watched, event);
    const OptionTextBox kind = box == Text2   ? OptionTextBox::Max
                               : box == Text5 ? OptionTextBox::TxOffset
                                              : OptionTextBox::StartChar;
    if (IsPasteClick(event)) return true;
    switch (event->type()) {
        case QEvent::FocusIn: QTimer::singleShot(0, box, [box] { box->selectAll(); }); break;
        case QEvent::FocusOut:
            // Only what was typed is stored: the focus passing through a box that shows a
            // value beyond its limits leaves the value as it is.
            if ((box == Text2 || (box == Text5 && loaded_)) && box->isModified()) commitTextBox(box);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && kind != OptionTextBox::StartChar) {
                commitTextBox(box);
                focusNextChild();
                return true;
            }
            if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
                key->matches(QKeySequence::Paste)) {
                return true;
            }
            const QString typed = key->text();
            if (typed.size() != 1) return false;
            const char16_t code = typed.at(0).unicode();
            if (code > 127) return true;
            const char filtered = FilterOptionKey(kind, static_cast<char>(code));
            if (filtered == 0) return true;
            if (filtered != static_cast<char>(code)) {
                // A lower-case letter goes in as its capital.
                QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier,
                                QString(QChar(filtered)));
                box->event(&upper);  // the filter is not consulted again for the capital
                return true;
            }
            return false;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace rv38
