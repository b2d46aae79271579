/*
 * Edits the weather broadcast channels and the weather settings of the live settings. A grid shows
 * 41 rows, which are 40 numbered channels and a VFO row, with frequency, bandwidth and scan
 * columns. A double click, Enter, F2 or a typed digit opens one editor over a cell, and
 * Save_TVChannel stores it at the next commit point: another cell, Tab, Enter in the frequency
 * editor, a click on the grid, focus on the channel list, or closing. CurrentEntry and
 * CurrentColumn name the edited cell, 1-based, and 0 means no edit. The channel list and the five
 * setting lists store their choice at once.
 */
#include "ui/editors/weather/frm_tvch.h"
#include "ui/editors/editor_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "core/app/app_context.h"
#include "core/base/text_util.h"
#include "core/editing/step_names.h"
#include "core/editing/weather/weather_rules.h"
#include "core/model/radio_settings.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

namespace {
// SettingList[i] edits the setting kSettings[i]; the same order picks each list's entries in
// relabel and its stored value in ShowDocument.
constexpr WeatherSetting kSettings[5] = {WeatherSetting::Alert, WeatherSetting::Scan, WeatherSetting::Vfo,
                                         WeatherSetting::Display, WeatherSetting::Sql};
}  // namespace

FrmTVCH::FrmTVCH(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName("FrmTVCH");
    setFont(QFont("Arial", 9));
    setMinimumSize(Twips(this, 5115), Twips(this, 7740));
    resize(minimumSize());
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    // The filter watches for the channel list gaining focus, which commits a pending cell edit.
    Combo1->installEventFilter(this);
    PlaceTwips(Combo1, 2280, 120, 1335, 345);
    for (int i = 0; i < 6; ++i) Label[static_cast<std::size_t>(i)] = new QLabel(this);
    for (int i = 0; i < 5; ++i) {
        SettingList[static_cast<std::size_t>(i)] = new QComboBox(this);
        SettingList[static_cast<std::size_t>(i)]->setObjectName(QString("Combo%1").arg(i + 2));
        PlaceTwips(SettingList[static_cast<std::size_t>(i)], 2280, 480 + 360 * i, 1335, 345);
    }
    // There are 41 rows, channels 1 to 40 and the VFO row, and 4 columns; this class counts both
    // from 1, as CurrentEntry and CurrentColumn do.
    MSFlexGrid1 = new EditorGrid(41, 4, this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    PlaceTwips(MSFlexGrid1, 360, 2280, 4515, 4935);
    // Cells never edit themselves: Text1 or a ColumnList covers the cell instead, and the filters
    // on the grid and its viewport open and commit them.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    // The editors are children of the viewport, so the cell rectangles from visualRect place them
    // directly.
    Text1 = new QLineEdit(MSFlexGrid1->viewport());
    Text1->setObjectName("Text1");
    // The frequency editor takes nine characters at most, and the filter lets only digits, points
    // and control characters through.
    Text1->setMaxLength(9);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    Text1->setAcceptDrops(false);
    Text1->installEventFilter(this);
    Text1->hide();
    for (int i = 0; i < 3; ++i) {
        // ColumnList[c - 2] edits grid column c, for columns 2 to 4.
        ColumnList[static_cast<std::size_t>(i)] = new QComboBox(MSFlexGrid1->viewport());
        ColumnList[static_cast<std::size_t>(i)]->setObjectName(QString("ColumnList%1").arg(i + 2));
        ColumnList[static_cast<std::size_t>(i)]->hide();
        ColumnList[static_cast<std::size_t>(i)]->installEventFilter(this);
    }
    CommandClose = new QPushButton(this);
    PlaceTwips(CommandClose, 1200, 7320, 1095, 375);
    connect(CommandClose, &QPushButton::clicked, this, [this] { CloseEditorWindow(this); });
    CommandHelp = new QPushButton(this);
    PlaceTwips(CommandHelp, 2520, 7320, 1095, 375);  // no action
    KeepWheelForFocusedLists(this);

    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { EditCell(row + 1, column + 1); });
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (!loaded_) return;
        // A channel text that does not parse stores 0; otherwise the number minus one is stored,
        // so choosing "12" sets WxChannel to 11.
        const auto number = ParseInt16(Combo1->currentText().toStdString());
        app_.NameStep(LabelStep(kCurrentWeatherLabel));
        app_.Live.Settings.Options.WxChannel = static_cast<int16_t>(number.value_or(1) - 1);
    });
    for (int i = 0; i < 5; ++i) {
        // A selection stores at once, also while the window selects the shown entry.
        connect(SettingList[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            // Clearing a list or setting it to -1 reports index -1, which is not stored.
            if (index < 0) return;
            app_.NameStep(LabelStep(kStepWeatherSettings));
            WeatherSettingField(app_.Live.Settings, kSettings[i]) = static_cast<int16_t>(index);
        });
    }
    // Columns 2 and 3 commit on a choice; the scan column waits for the next commit point.
    for (int i = 0; i < 2; ++i) {
        connect(ColumnList[static_cast<std::size_t>(i)], &QComboBox::activated, this, [this] {
            if (loaded_) Save_TVChannel();
        });
    }
    Form_Load();
    KeepTabsInReadingOrder(this);
}

void FrmTVCH::Form_Load() {
    MSFlexGrid1->horizontalHeader()->setFixedHeight(Twips(this, 510));
    MSFlexGrid1->verticalHeader()->setFixedWidth(Twips(this, 700));
    // Rows are at least the font height plus four pixels high, so the text fits even when the
    // fixed height is smaller.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(std::max(Twips(this, 282), fontMetrics().height() + 4));
    MSFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSFlexGrid1->setColumnWidth(0, Twips(this, 1200));
    // Index 1 here is 0-based: it is the grid's second column, which showRow leaves empty.
    MSFlexGrid1->setColumnHidden(1, true);  // the flag without a visible column
    MSFlexGrid1->setColumnWidth(2, Twips(this, 1200));
    MSFlexGrid1->setColumnWidth(3, Twips(this, 1000));
    QStringList rows;
    for (int r = 1; r <= 40; ++r) rows << QString::number(r);
    rows << "VFO";
    MSFlexGrid1->setVerticalHeaderLabels(rows);
    MSFlexGrid1->setCornerButtonEnabled(false);
    // A label over the disabled corner button carries the channel heading; it is inset by the
    // frame width so that it sits inside the frame.
    corner_ = new QLabel(MSFlexGrid1);
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setGeometry(MSFlexGrid1->frameWidth(), MSFlexGrid1->frameWidth(), Twips(this, 700), Twips(this, 510));
    // labelledIn_ starts at -1, so this first call always relabels.
    ShowDocument();
}

void FrmTVCH::relabel() {
    const int language = app_.UiLanguage;
    labelledIn_ = language;
    // ShowDocument hides every editor before it calls relabel, so no open editor loses its entries
    // here.
    for (int c = 2; c <= 4; ++c) {
        QComboBox* list = ColumnList[static_cast<std::size_t>(c - 2)];
        list->clear();
        list->addItems(toQStringList(WeatherColumnEntries(c, language)));
    }
    setWindowTitle(qs(kWeatherCaption[language]));
    Label[0]->setText(qs(kCurrentWeatherLabel[language]));
    for (int i = 0; i < 5; ++i) Label[static_cast<std::size_t>(i) + 1]->setText(qs(kWeatherSettingLabels[i]));
    QWidget* lists[6] = {Combo1, SettingList[0], SettingList[1], SettingList[2], SettingList[3], SettingList[4]};
    for (int i = 0; i < 6; ++i) AlignLabel(Label[static_cast<std::size_t>(i)], lists[i]);
    // The hidden second column gets an empty heading.
    MSFlexGrid1->setHorizontalHeaderLabels({qs(kWeatherFrequencyHeader[language]), QString(),
                                            qs(kWeatherBandwidthHeader[language]), qs(kWeatherScanHeader[language])});
    corner_->setText(qs(kWeatherChannelHeader[language]));
    NameControl(MSFlexGrid1, qs(kWeatherGridName[language]));
    // An editor goes by the heading of the column it edits in, as the cells below it do.
    NameControl(Text1, qs(kWeatherFrequencyHeader[language]));
    NameControl(ColumnList[1], qs(kWeatherBandwidthHeader[language]));
    NameControl(ColumnList[2], qs(kWeatherScanHeader[language]));
    CommandClose->setText(qs(kButtonClose[language]));
    CommandHelp->setText(qs(kButtonHelp[language]));
    for (int i = 0; i < 5; ++i) {
        QComboBox* list = SettingList[static_cast<std::size_t>(i)];
        // Filling an empty list selects its first entry: that is no selection of the shown
        // entry, and storing it would lose the stored value before it is read.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(toQStringList(WeatherSettingEntries(kSettings[i], language)));
        list->setCurrentIndex(-1);
    }
}

void FrmTVCH::ShowDocument() {
    // With loaded_ false, the channel list and the column editors store nothing while the window
    // refreshes.
    loaded_ = false;
    // An edit still open belongs to the document that was shown: it goes without storing.
    CurrentEntry = 0;
    CurrentColumn = 0;
    Text1->hide();
    for (QComboBox* list : ColumnList) list->hide();
    if (labelledIn_ != app_.UiLanguage) relabel();

    rebuildChannelList();
    // Entries 1 to 41 of the document's Broadcast array map one to one to grid rows 0 to 40.
    for (int r = 1; r <= 41; ++r) showRow(r);
    for (int i = 0; i < 5; ++i) {
        QComboBox* list = SettingList[static_cast<std::size_t>(i)];
        const int stored = WeatherSettingField(app_.Live.Settings, kSettings[i]);
        // The setting is stored only when the index actually changes: always after relabel has
        // left the list at -1, and when a stored value out of range is shown as 0, which then
        // writes 0 into the document (a stored 9 in a list of three entries becomes 0).
        list->setCurrentIndex(stored >= 0 && stored < list->count() ? stored : 0);  // stored at once
    }
    loaded_ = true;
}

QString FrmTVCH::cellText(int row, int column) const {
    const QTableWidgetItem* item = MSFlexGrid1->item(row - 1, column - 1);
    // A cell that was never filled reads as an empty string.
    return item ? item->text() : QString();
}

void FrmTVCH::showRow(int row) {
    const WeatherRow shown = ShowWeatherRow(app_.Live.Settings.Broadcast[row], app_.UiLanguage);
    auto set = [this, row](int column, const std::string& text) {
        QTableWidgetItem* item = MSFlexGrid1->item(row - 1, column - 1);
        // Items are made on first use and afterwards only have their text replaced; column 2 never
        // gets one.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            MSFlexGrid1->setItem(row - 1, column - 1, item);
        }
        item->setText(QString::fromStdString(text));
    };
    set(1, shown.frequency);
    set(3, shown.bandwidth);
    set(4, shown.scan);
}

void FrmTVCH::rebuildChannelList() {
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    // The list is built from the live settings, so it can change after a frequency commit; the
    // blocker keeps the refill and the reselection from reaching any handler.
    Combo1->addItems(toQStringList(CurrentChannelList(app_.Live.Settings)));
    // The document's current channel, once it is in use; none while it is not.
    Combo1->setCurrentIndex(Combo1->findText(QString::number(app_.Live.Settings.Options.WxChannel + 1)));
}

void FrmTVCH::EditCell(int row, int column) {
    // Anything outside rows 1 to 41 or columns 1 to 4 is ignored.
    if (row < 1 || row > 41 || column < 1 || column > 4) return;
    // An editor still open on another cell is stored before the new one opens.
    Save_TVChannel();
    CurrentEntry = row;
    CurrentColumn = column;
    const QRect rect = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row - 1, column - 1));
    if (column == 1) {
        Text1->setGeometry(rect);
        Text1->setText(cellText(row, 1));
        Text1->show();
        Text1->raise();
        Text1->setFocus();
        // The whole text is selected so that typing replaces it.
        if (!Text1->text().isEmpty()) Text1->selectAll();
        return;
    }
    QComboBox* list = ColumnList[static_cast<std::size_t>(column - 2)];
    // The list keeps its own height; only its position and width follow the cell.
    list->setGeometry(rect.x(), rect.y(), rect.width(), list->sizeHint().height());
    list->show();
    list->raise();
    loaded_ = false;
    const int index = list->findText(cellText(row, column));
    // Cell text that is not among the entries selects the first entry.
    list->setCurrentIndex(index >= 0 ? index : 0);
    loaded_ = true;
    list->setFocus();
}

void FrmTVCH::Save_TVChannel() {
    // Nothing is stored when no cell is being edited. Both fields stay set after a commit, but
    // every editor is then hidden, so a later call stores nothing.
    if (CurrentEntry == 0 || CurrentColumn == 0) return;
    // The grid keeps the focus an editor had: hiding it would hand the focus on to the
    // next control, where the next key would change a setting.
    const bool editorFocused =
        Text1->hasFocus() || std::ranges::any_of(ColumnList, [](QComboBox* list) { return list->hasFocus(); });
    if (editorFocused && isVisible()) MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    RadioSettings& settings = app_.Live.Settings;
    BroadcastCh& entry = settings.Broadcast[CurrentEntry];
    app_.NameStep(NumberedStep(kStepWeatherChannel, CurrentEntry));
    // An editor is open until it is hidden, also while the window itself is not shown (a
    // minimized frame): the main window stores open edits before it replaces the document.
    if (CurrentColumn == 1 && !Text1->isHidden()) {
        // TV_CH_CheckFre turns the typed text into a frequency, and CommitWeatherFrequency stores
        // it for this row.
        CommitWeatherFrequency(settings, CurrentEntry, TV_CH_CheckFre(Text1->text().toStdString()));
        Text1->hide();
        showRow(CurrentEntry);
        // A new frequency can change which channels the current-channel list offers, so the list
        // is rebuilt.
        rebuildChannelList();
    } else if (CurrentColumn >= 2) {
        QComboBox* list = ColumnList[static_cast<std::size_t>(CurrentColumn - 2)];
        if (!list->isHidden()) {
            // The list position is stored in this row for the column being edited.
            CommitWeatherColumn(entry, CurrentColumn, list->currentIndex());
            showRow(CurrentEntry);
        }
    }
    // Every editor is hidden whichever branch ran, even when nothing was stored.
    Text1->hide();
    for (QComboBox* list : ColumnList) list->hide();
}

bool FrmTVCH::eventFilter(QObject* watched, QEvent* event) {
    // Tab from a cell's editor stores it and goes on as Tab from the grid does.
    const bool cellEditor =
        watched == Text1 || std::find(ColumnList.begin(), ColumnList.end(), watched) != ColumnList.end();
    if (cellEditor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            Save_TVChannel();
            MSFlexGrid1->setFocus(Qt::OtherFocusReason);
            // A copy of the key goes to the grid, which moves its current cell as it would for its
            // own Tab; the original key is consumed.
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(MSFlexGrid1, &again);
            return true;
        }
        // Escape leaves the cell as it was: the editor closes without storing.
        if (key->key() == Qt::Key_Escape) {
            // With no edited cell left, a later Save_TVChannel finds nothing to store.
            CurrentEntry = 0;
            CurrentColumn = 0;
            Text1->hide();
            for (QComboBox* list : ColumnList) list->hide();
            MSFlexGrid1->setFocus();
            return true;
        }
    }
    // Enter and F2 open the current cell's editor, as a double click does; a digit or a
    // point typed on a frequency cell opens its editor with what was typed.
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2;
        // Enter or F2 with Control, Alt or Meta held passes on to the grid; without them the key
        // is consumed, even when there is no current cell.
        if (open && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (MSFlexGrid1->currentRow() >= 0 && MSFlexGrid1->currentColumn() >= 0)
                EditCell(MSFlexGrid1->currentRow() + 1, MSFlexGrid1->currentColumn() + 1);
            return true;
        }
        if (IsFrequencyKey(key)) {
            // Column 0 here is the frequency column. The typed character replaces the text
            // EditCell selected, and a frequency key on any other column is consumed and does
            // nothing.
            if (MSFlexGrid1->currentColumn() == 0 && MSFlexGrid1->currentRow() >= 0) {
                EditCell(MSFlexGrid1->currentRow() + 1, 1);
                Text1->setText(key->text());
            }
            return true;
        }
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Save_TVChannel();
            return true;
        }
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
            return true;
        // Characters above 127, and printable ones other than a digit or a point, are dropped;
        // control characters such as backspace pass, so typing "12a" leaves "12".
        for (const QChar c : key->text()) {
            const char16_t code = c.unicode();
            if (code > 127) return true;
            if (code >= 32 && code <= 126 && !(c.isDigit() || c == '.')) return true;
        }
        return false;
    }
    // A paste by mouse is blocked, as the paste keys are.
    if (watched == Text1 && IsPasteClick(event)) return true;
    // A click on the grid commits a pending edit first; so does the channel list's focus.
    if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseButtonPress) Save_TVChannel();
    if (watched == Combo1 && event->type() == QEvent::FocusIn) Save_TVChannel();
    return QWidget::eventFilter(watched, event);
}

void FrmTVCH::closeEvent(QCloseEvent* event) {
    // An open edit is stored when the window closes.
    Save_TVChannel();
    event->accept();
}

}  // namespace rv38
