#include "ui/link/frm_restore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/text_util.h"
#include "core/files/backup_texts.h"
#include "ui/link/backup_list.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

FrmRestore::FrmRestore(const std::filesystem::path& folder, int language, Actions actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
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

    connect(CommandOpen, &QPushButton::clicked, this, [this] { run(actions_.open); });
    connect(CommandWrite, &QPushButton::clicked, this, [this] { run(actions_.writeImage); });
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(List1, &QTableWidget::cellDoubleClicked, this, [this] { run(actions_.open); });
    connect(List1, &QTableWidget::itemSelectionChanged, this, [this] {
        CommandOpen->setEnabled(chosen() != nullptr);
        CommandWrite->setEnabled(chosen() != nullptr);
    });

    entries_ = folder.empty() ? std::vector<BackupEntry>{} : ListBackups(folder);
    fill(language);
    resize(640, 420);
    KeepTabsInReadingOrder(this);
}

void FrmRestore::fill(int language) {
    FillBackupList(*List1, entries_, language);
    if (entries_.empty()) {
        List1->setRowCount(1);
        auto* none = new QTableWidgetItem(qs(kRestoreNone[language]));
        none->setFlags(Qt::NoItemFlags);
        List1->setItem(0, 0, none);
        List1->setSpan(0, 0, 1, 4);
    } else {
        List1->selectRow(0);
    }
    CommandOpen->setEnabled(chosen() != nullptr);
    CommandWrite->setEnabled(chosen() != nullptr);
}

const BackupEntry* FrmRestore::chosen() const {
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || List1->selectedItems().isEmpty()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

void FrmRestore::run(const std::function<bool(const BackupEntry&)>& action) {
    const BackupEntry* entry = chosen();
    if (!entry || !action) return;
    // The window steps aside first: what follows may be a question or the progress window.
    const BackupEntry copy = *entry;
    hide();
    if (action(copy)) {
        accept();
    } else {
        show();
    }
}

}  // namespace rv38
