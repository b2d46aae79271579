/*
 * Runs File > Compare With and holds its two dialogs. CompareWithCommand stores open edits and
 * offers backups through FrmCompareSource when there are any, otherwise the open dialog. It then
 * opens the other document and shows FrmCompare for the live document against it. FrmCompareSource
 * reports its result by how it closes together with chosenBackup(): accepted with a backup,
 * accepted with none for File, or rejected. FrmCompare keeps both documents and rebuilds its list
 * whenever the check box changes.
 */
#include "ui/compare/frm_compare.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/app_context.h"
#include "core/files/backup_texts.h"
#include "core/files/file_commands.h"
#include "core/interchange/compare_texts.h"
#include "ui/link/backup_list.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {
namespace {

// Looks the caption up in the given language and gives the button the object name.
QPushButton* MakeButton(const LabelTable& caption, int language, const char* name) {
    auto* button = new QPushButton(qs(caption[language]));
    button->setObjectName(name);
    return button;
}

}  // namespace

FrmCompareSource::FrmCompareSource(std::vector<BackupEntry> backups, int language, QWidget* parent)
    : QDialog(parent), backups_(std::move(backups)) {
    setObjectName("FrmCompareSource");
    setWindowTitle(qs(kCompareSourceCaption[language]));
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(qs(kCompareSourceLabel[language]));
    Label1->setObjectName("Label1");
    column->addWidget(Label1);

    List1 = MakeBackupList(language);
    FillBackupList(*List1, backups_, language);
    // The first backup starts selected, so Compare is enabled as soon as the window opens.
    if (!backups_.empty()) List1->selectRow(0);
    List1->setAccessibleName(Label1->text());  // the label above says what to choose
    column->addWidget(List1, 1);

    auto* row = new QHBoxLayout;
    CommandCompare = MakeButton(kCompareWithBackup, language, "CommandCompare");
    CommandFile = MakeButton(kCompareWithFile, language, "CommandFile");
    CommandCancel = MakeButton(kButtonCancel, language, "CommandCancel");
    row->addWidget(CommandCompare);
    row->addWidget(CommandFile);
    row->addStretch(1);
    row->addWidget(CommandCancel);
    column->addLayout(row);

    // Compare and a double click both accept only while a backup is selected; otherwise nothing
    // happens.
    auto compare = [this] {
        if (const BackupEntry* entry = selected()) {
            chosen_ = *entry;
            accept();
        }
    };
    connect(CommandCompare, &QPushButton::clicked, this, compare);
    connect(List1, &QTableWidget::cellDoubleClicked, this, compare);
    // File clears any earlier choice before accepting, so chosenBackup() returns null and the
    // caller goes to the open dialog.
    connect(CommandFile, &QPushButton::clicked, this, [this] {
        chosen_.reset();
        accept();
    });
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(List1, &QTableWidget::itemSelectionChanged, this,
            [this] { CommandCompare->setEnabled(selected() != nullptr); });
    CommandCompare->setEnabled(selected() != nullptr);
    resize(640, 420);
    KeepTabsInReadingOrder(this);
}

const BackupEntry* FrmCompareSource::selected() const {
    const int row = List1->currentRow();
    // A current row with no selected items also counts as no choice, as does a row outside the
    // backup list.
    if (row < 0 || row >= static_cast<int>(backups_.size()) || List1->selectedItems().isEmpty()) return nullptr;
    return &backups_[static_cast<std::size_t>(row)];
}

FrmCompare::FrmCompare(Document thisDocument, Document otherDocument, const std::string& thisName,
                       const std::string& otherName, int language, CompareScope scope, QWidget* parent)
    : QDialog(parent), this_(std::move(thisDocument)), other_(std::move(otherDocument)), language_(language) {
    setObjectName("FrmCompare");
    setWindowTitle(qs(kCompareCaption[language]));
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(qs(kCompareThisLabel[language]) + QString::fromStdString(thisName) + "\n" +
                        qs(kCompareOtherLabel[language]) + QString::fromStdString(otherName));
    Label1->setObjectName("Label1");
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(Label1);

    auto* countRow = new QHBoxLayout;
    Label2 = new QLabel;
    Label2->setObjectName("Label2");
    Check1 = new QCheckBox(qs(kCompareRadioOnly[language]));
    Check1->setObjectName("Check1");
    // The box starts checked only for the Radio scope, which the caller picks for a backup.
    Check1->setChecked(scope == CompareScope::Radio);
    countRow->addWidget(Label2);
    countRow->addStretch(1);
    countRow->addWidget(Check1);
    column->addLayout(countRow);

    List1 = MakeRowList(
        {qs(kCompareWhatHeader[language]), qs(kCompareThisHeader[language]), qs(kCompareOtherHeader[language])});
    column->addWidget(List1, 1);

    auto* row = new QHBoxLayout;
    CommandClose = MakeButton(kButtonClose, language, "CommandClose");
    row->addStretch(1);
    row->addWidget(CommandClose);
    column->addLayout(row);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::accept);
    // Toggling the box rebuilds the whole list in the new scope.
    connect(Check1, &QCheckBox::toggled, this, [this] { ShowDifferences(); });
    ShowDifferences();
    resize(720, 480);
    KeepTabsInReadingOrder(this);
}

void FrmCompare::ShowDifferences() {
    const CompareScope scope = Check1->isChecked() ? CompareScope::Radio : CompareScope::Document;
    // The differences are worked out again from both stored documents on each call.
    const std::vector<Difference> differences = CompareDocuments(this_, other_, language_, scope);
    Label2->setText(differences.empty() ? qs(kCompareEqual[language_])
                                        : qs(kCompareCountLabel[language_]) + QString::number(differences.size()));
    List1->setAccessibleName(Label2->text());  // the count above the list names it
    // Old items are cleared before the row count is set to the new number of differences.
    List1->clearContents();
    List1->setRowCount(static_cast<int>(differences.size()));
    const QString absent = qs(kCompareAbsent[language_]);
    // A channel added without a frequency still says so in its column.
    auto value = [this](const std::string& v) {
        return v.empty() ? qs(kCompareEmptyValue[language_]) : QString::fromStdString(v);
    };
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const Difference& d = differences[i];
        // An Added difference shows the absent text in this document's column, a Deleted one in
        // the other's; empty values show the empty-value text.
        const QString cells[] = {
            QString::fromStdString(d.what),
            d.kind == Difference::Kind::Added ? absent : value(d.first),
            d.kind == Difference::Kind::Deleted ? absent : value(d.second),
        };
        for (int c = 0; c < 3; ++c) List1->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    // The last column keeps filling the rest of the width.
    List1->resizeColumnToContents(0);
    List1->resizeColumnToContents(1);
}

void CompareWithCommand(AppContext& app, ShellHost& host, QWidget* parent) {
    // What is still being typed counts, as it would for a save.
    host.StoreOpenEdits();
    const int language = app.UiLanguage;
    std::vector<BackupEntry> backups;
    // Without a backup folder the list stays empty and the open dialog comes straight away.
    if (!app.BackupFolder.empty()) backups = ListBackups(app.BackupFolder);

    std::string path;
    CompareScope scope = CompareScope::Document;
    if (!backups.empty()) {
        FrmCompareSource chooser(std::move(backups), language, parent);
        // Cancel ends the command. Accepting with no backup leaves path empty, which leads to the
        // open dialog below.
        if (chooser.exec() != QDialog::Accepted) return;
        if (const BackupEntry* backup = chooser.chosenBackup()) {
            path = backup->dataFile().string();
            // A backup is compared in Radio scope.
            scope = CompareScope::Radio;
        }
    }
    if (path.empty()) {
        const auto chosen = app.dialogs.openFileName(DataFileFilter(language), DialogTitle("mnuFileCompare", language));
        // A cancelled dialog or an empty name ends the command.
        if (!chosen || chosen->empty()) return;
        path = *chosen;
    }

    const std::optional<Document> other = OpenOtherDocument(app, host, path);
    // When the other document cannot be opened, the command ends without a compare window.
    if (!other) return;
    // The live document is this side, named by its file title; the other side is named by the full
    // path it was opened from.
    FrmCompare window(app.Live, *other, FileTitleOf(app.CurrentFileName), path, language, scope, parent);
    window.exec();
}

}  // namespace rv38
