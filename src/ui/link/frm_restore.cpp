#include "ui/link/frm_restore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/files/backup_texts.h"
#include "ui/link/backup_list.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

FrmRestore::FrmRestore(const std::filesystem::path& folder, int language, const std::filesystem::path& select,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName("FrmRestore");
    setWindowTitle(qs(kRestoreCaption[language]));
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(qs(kRestoreFolderLabel[language]) + "\n" + QString::fromStdString(folder.string()));
    Label1->setObjectName("Label1");
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(Label1);

    List1 = MakeBackupList(language);
    List1->setAccessibleName(Label1->text());  // the label above says what the list holds
    column->addWidget(List1, 1);

    auto* row = new QHBoxLayout;
    CommandOpen = new QPushButton(qs(kRestoreOpen[language]));
    CommandOpen->setObjectName("CommandOpen");
    CommandWrite = new QPushButton(qs(kRestoreWriteImage[language]));
    CommandWrite->setObjectName("CommandWrite");
    CommandClose = new QPushButton(qs(kRestoreClose[language]));
    CommandClose->setObjectName("CommandClose");
    row->addWidget(CommandOpen);
    row->addWidget(CommandWrite);
    row->addStretch(1);
    row->addWidget(CommandClose);
    column->addLayout(row);

    connect(CommandOpen, &QPushButton::clicked, this, [this] { choose(Choice::Open); });
    connect(CommandWrite, &QPushButton::clicked, this, [this] { choose(Choice::WriteImage); });
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(List1, &QTableWidget::cellDoubleClicked, this, [this] { choose(Choice::Open); });
    connect(List1, &QTableWidget::itemSelectionChanged, this, [this] {
        CommandOpen->setEnabled(chosen() != nullptr);
        CommandWrite->setEnabled(chosen() != nullptr);
    });

    entries_ = folder.empty() ? std::vector<BackupEntry>{} : ListBackups(folder);
    fill(language, folder, select);
    resize(640, 420);
    KeepTabsInReadingOrder(this);
}

void FrmRestore::fill(int language, const std::filesystem::path& folder, const std::filesystem::path& select) {
    FillBackupList(*List1, entries_, language);
    if (entries_.empty()) {
        // A folder's name taken by a file is said as it is: no backup can be made there.
        std::error_code error;
        const bool file =
            !folder.empty() && std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error);
        const QString text =
            file ? QString::fromStdString(MessageText(Msg::BackupsNotAFolder, language, {folder.string()}))
                 : qs(kRestoreNone[language]);
        List1->setRowCount(1);
        auto* none = new QTableWidgetItem(text);
        none->setFlags(Qt::NoItemFlags);
        List1->setItem(0, 0, none);
        List1->setSpan(0, 0, 1, 4);
    } else {
        const auto found = std::ranges::find(entries_, select, &BackupEntry::image);
        List1->selectRow(found == entries_.end() ? 0 : static_cast<int>(found - entries_.begin()));
    }
    CommandOpen->setEnabled(chosen() != nullptr);
    CommandWrite->setEnabled(chosen() != nullptr);
}

const BackupEntry* FrmRestore::chosen() const {
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || List1->selectedItems().isEmpty()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

void FrmRestore::choose(Choice choice) {
    const BackupEntry* entry = chosen();
    if (!entry) return;
    choice_ = choice;
    chosenEntry_ = *entry;
    accept();
}

}  // namespace rv38
