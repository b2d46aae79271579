#include "ui/editors/channel/channel_grid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

#include "core/app/app_context.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/step_names.h"
#include "ui/editors/channel/channel_window_state.h"
#include "ui/editors/editor_window.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// Sizes in twips: the header row, a row (16 of them fill the grid), the channel-number
// column and the frequency columns.
constexpr int kHeaderHeight = 510;
constexpr int kRowHeight = 282;
constexpr int kChannelColumnWidth = 500;
constexpr int kFrequencyColumnWidth = 1260;
constexpr int kMemoryColumnWidth = 2000;

}  // namespace

ChannelGrid::ChannelGrid(ChannelWindowState& state, QWidget* frame, QObject* parent) : QObject(parent), state_(state) {
    MSFlexGrid1 = new EditorGrid(frame);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    PlaceTwips(MSFlexGrid1, 3840, 240, 3720, 5295);
    MSFlexGrid1->setColumnCount(2);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->installEventFilter(this);
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int tableColumn) {
        if (tableRow < 0 || tableColumn < 0) return;
        emit cellDoubleClicked();
        EnterGridEdit();
    });
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this] { emit currentCellChanged(); });
}

void ChannelGrid::addCellEditors() {
    // The editors are parts of the grid: over its cells, scrolled with them, and next to the
    // grid for Tab.
    QWidget* cells = MSFlexGrid1->viewport();
    Text1 = new QLineEdit(cells);
    Text1->setObjectName("Text1");
    PlaceTwips(Text1, 0, 0, 975, 240);
    Text2 = new QLineEdit(cells);
    Text2->setObjectName("Text2");
    PlaceTwips(Text2, 0, 0, 1575, 285);
    for (QLineEdit* editor : {Text1, Text2}) {
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->installEventFilter(this);
        editor->hide();
    }
}

void ChannelGrid::storeEditOnFocus(QWidget* control) { control->installEventFilter(this); }

void ChannelGrid::InitShowGrid() {
    const QFontMetrics metrics = MSFlexGrid1->fontMetrics();
    MSFlexGrid1->horizontalHeader()->setFixedHeight(Twips(MSFlexGrid1, kHeaderHeight));
    // Rows as high as the grid's cells; the channel column wide enough for its heading in
    // either language.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(
        std::max(Twips(MSFlexGrid1, kRowHeight), metrics.height() + 4));
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
    const int headingWidth = std::max(metrics.horizontalAdvance(qs(kChannelHeader[kEnglish])),
                                      metrics.horizontalAdvance(qs(kChannelHeader[kChinese])));
    MSFlexGrid1->verticalHeader()->setFixedWidth(std::max(Twips(MSFlexGrid1, kChannelColumnWidth), headingWidth + 8));
    MSFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSFlexGrid1->setColumnWidth(0, Twips(MSFlexGrid1, kFrequencyColumnWidth));
    MSFlexGrid1->setColumnWidth(1, Twips(MSFlexGrid1, kFrequencyColumnWidth));
    Text1->hide();
    Text2->hide();
}

void ChannelGrid::relabel(int language) {
    // The fixed corner cell carries the heading of the channel column.
    MSFlexGrid1->setCornerButtonEnabled(false);
    if (!cornerLabel_) {
        cornerLabel_ = new QLabel(MSFlexGrid1);
        cornerLabel_->setObjectName("MSFlexGrid1_Corner");
        cornerLabel_->setAlignment(Qt::AlignCenter);
    }
    cornerLabel_->setText(qs(kChannelHeader[language]));
    cornerLabel_->setGeometry(MSFlexGrid1->frameWidth(), MSFlexGrid1->frameWidth(),
                              MSFlexGrid1->verticalHeader()->width(), Twips(MSFlexGrid1, kHeaderHeight));
    cornerLabel_->raise();
    MSFlexGrid1->setHorizontalHeaderLabels({qs(kChFreqHeader), qs(kVfoFreqHeader)});
    NameControl(MSFlexGrid1, qs(kChannelGridName[language]));
    nameEditors();
}

void ChannelGrid::nameEditors() {
    // An editor goes by the heading of the column it edits in, as the cells below it do.
    for (const int column : {kChFreqColumn, kVfoFreqColumn}) {
        QLineEdit* editor = editorOf(column);
        const QTableWidgetItem* heading = MSFlexGrid1->horizontalHeaderItem(column - 1);
        if (editor && heading) NameControl(editor, heading->text());
    }
}

QString ChannelGrid::channelHeader() const { return cornerLabel_ ? cornerLabel_->text() : QString(); }

void ChannelGrid::SetGridRows(int g, int b) {
    const int rows = GridRows(b, g);
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(rows);
    QStringList labels;
    for (int r = 1; r <= rows; ++r) labels << (g == MemoryGroup(b) ? QString("%1M").arg(r) : QString::number(r));
    MSFlexGrid1->setVerticalHeaderLabels(labels);
    MSFlexGrid1->setColumnWidth(0, Twips(MSFlexGrid1, kFrequencyColumnWidth));
    MSFlexGrid1->setColumnWidth(1, Twips(MSFlexGrid1, kFrequencyColumnWidth));
}

void ChannelGrid::showColumns(bool memory) {
    MSFlexGrid1->setHorizontalHeaderLabels({qs(memory ? kMemFreqHeader : kChFreqHeader), qs(kVfoFreqHeader)});
    MSFlexGrid1->setColumnWidth(0, Twips(MSFlexGrid1, memory ? kMemoryColumnWidth : kFrequencyColumnWidth));
    MSFlexGrid1->setColumnHidden(1, memory);
    if (!memory) MSFlexGrid1->setColumnWidth(1, Twips(MSFlexGrid1, kFrequencyColumnWidth));
    nameEditors();
}

void ChannelGrid::setCell(int row, int col, const QString& text) {
    if (row < 1 || row > MSFlexGrid1->rowCount() || col < kChFreqColumn || col > kVfoFreqColumn) return;
    QTableWidgetItem* item = MSFlexGrid1->item(row - 1, col - 1);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        MSFlexGrid1->setItem(row - 1, col - 1, item);
    }
    item->setText(text);
}

void ChannelGrid::showFrequencies(int row, const ChannelData& channel) {
    setCell(row, kChFreqColumn, QString::fromStdString(FrequencyCellText(state_.app, channel.TxFreq.str())));
    setCell(row, kVfoFreqColumn, QString::fromStdString(FrequencyCellText(state_.app, channel.RxFreq.str())));
}

int ChannelGrid::rowCount() const { return MSFlexGrid1->rowCount(); }

int ChannelGrid::currentRow() const { return MSFlexGrid1->currentRow() + 1; }

int ChannelGrid::currentCol() const {
    const int c = MSFlexGrid1->currentColumn();
    return c < 0 ? 0 : c + 1;
}

void ChannelGrid::setCurrentRow(int row) {
    MSFlexGrid1->setCurrentCell(row - 1, std::max(0, MSFlexGrid1->currentColumn()));
}

int ChannelGrid::slotOfRow(int row, SlotSearch search) const {
    const int b = state_.bank();
    const int g = state_.group();
    return FindSlot(state_.app.Live.Store, b, g, row, GridRows(b, g), search);
}

QLineEdit* ChannelGrid::editorOf(int column) const {
    return column == kChFreqColumn ? Text1 : column == kVfoFreqColumn ? Text2 : nullptr;
}

void ChannelGrid::EnterGridEdit() {
    state_.editCol = currentCol();
    state_.editRow = currentRow();
    const int row = state_.editRow;
    const int col = state_.editCol;
    if (row < 1) return;
    const int b = state_.bank();
    const int g = state_.group();
    if (g == 0) return;
    state_.app.Live.Settings.CurrentPos[b][g] = static_cast<int16_t>(row);
    // The memory group hides its second column: a frequency there would be one the user
    // cannot see.
    if (col >= 1 && MSFlexGrid1->isColumnHidden(col - 1)) return;
    // The VFO's first frequency is not edited: its second one, which programs it, is.
    if (col == kChFreqColumn && g == VfoGroup(b)) {
        MSFlexGrid1->setCurrentCell(row - 1, kVfoFreqColumn - 1);
        EnterGridEdit();
        return;
    }
    QLineEdit* editor = editorOf(col);
    if (!editor) return;
    const QModelIndex cell = MSFlexGrid1->model()->index(row - 1, col - 1);
    const QRect rect = MSFlexGrid1->visualRect(cell);
    const QPoint topLeft = MSFlexGrid1->viewport()->mapTo(editor->parentWidget(), rect.topLeft());
    editor->setGeometry(QRect(topLeft, rect.size()));
    const QTableWidgetItem* item = MSFlexGrid1->item(row - 1, col - 1);
    editor->setText(item ? item->text() : QString());
    editor->show();
    editor->raise();
    editor->setFocus();
    if (!editor->text().isEmpty()) editor->selectAll();
}

void ChannelGrid::GridNextLine() {
    int row = currentRow() + 1;
    if (row > MSFlexGrid1->rowCount()) row = 1;
    setCurrentRow(row);
    MSFlexGrid1->setFocus();
}

void ChannelGrid::GridNextCol() {
    const int col = currentCol() + 1;
    if (col > kVfoFreqColumn) {
        MSFlexGrid1->setCurrentCell(std::max(0, MSFlexGrid1->currentRow()), 0);
        GridNextLine();
        return;
    }
    MSFlexGrid1->setCurrentCell(std::max(0, MSFlexGrid1->currentRow()), col - 1);
}

void ChannelGrid::SaveShowGridData() {
    if (storing_ || state_.editRow <= 0) return;
    QLineEdit* editor = editorOf(state_.editCol);
    if (!editor || editor->isHidden()) return;
    storing_ = true;
    // The grid keeps the focus the editor had (Ctrl+S, Write): hidden, the editor would hand
    // it on to the next control, the receive tone list, where the next arrow key changes a
    // tone.
    if (editor->hasFocus()) MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    editor->hide();
    const std::string text = editor->text().toStdString();
    const auto number = ParseNumber(text);
    setCell(state_.editRow, state_.editCol, number ? QString::fromStdString(FormatFixed(*number, 4)) : editor->text());
    const StoreResult result =
        StoreChannelFrequency(state_.app, state_.bank(), state_.group(), state_.editRow, state_.editCol, text);
    const bool deleted = result == StoreResult::Deleted || result == StoreResult::DeletedGroupOff;
    state_.app.NameStep(ChannelStep(state_.editRow, deleted                           ? kStepDeleted
                                                    : state_.editCol == kChFreqColumn ? kStepFrequency
                                                                                      : kStepTxFrequency));
    emit editStored(result);
    storing_ = false;
}

bool ChannelGrid::editorKeyPress(QLineEdit* editor, int column, QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (currentCol() == column && editor->text().isEmpty()) {
            GridNextLine();
        } else if (currentCol() >= kChFreqColumn && currentCol() <= kVfoFreqColumn) {
            GridNextCol();
        }
        return true;
    }
    // Escape leaves the cell as it was: the editor closes without storing (a hidden editor
    // stores nothing when the focus leaves it) and the grid takes the focus back.
    if (key->key() == Qt::Key_Escape) {
        editor->hide();
        MSFlexGrid1->setFocus();
        return true;
    }
    // Tab stores the edit first, so that the channel it made has its details to go on to.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        MSFlexGrid1->setFocus(Qt::OtherFocusReason);
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(MSFlexGrid1, &again);
        return true;
    }
    // Cut, copy and paste do not reach the editors; only digits and points are typed.
    if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        ((key->modifiers() & Qt::ControlModifier) &&
         (key->key() == Qt::Key_X || key->key() == Qt::Key_C || key->key() == Qt::Key_V))) {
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

bool ChannelGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 || watched == Text2) {
        // The editor by its own pointer: events also come while it is being taken apart,
        // when it is no longer a QLineEdit to cast to.
        QLineEdit* editor = watched == Text1 ? Text1 : Text2;
        switch (event->type()) {
            case QEvent::KeyPress:
                return editorKeyPress(editor, editor == Text1 ? kChFreqColumn : kVfoFreqColumn,
                                      static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                if (IsPasteClick(event)) return true;
                break;
            case QEvent::FocusOut:
                // Leaving the editor for any control, or leaving the window, stores it.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) SaveShowGridData();
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn && Text1 && (Text1->isVisible() || Text2->isVisible())) SaveShowGridData();
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EnterGridEdit();
            return true;
        }
        // A digit or a point typed on a cell opens its editor with what was typed, as a
        // spreadsheet does; on a cell without an editor it is not taken for a row search.
        if (IsFrequencyKey(key)) {
            EnterGridEdit();
            QLineEdit* editor = editorOf(state_.editCol);
            if (editor && editor->isVisible()) editor->setText(key->text());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rv38
