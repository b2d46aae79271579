#include "ui/link/backup_list.h"

#include <QHeaderView>

#include "core/files/backup_texts.h"
#include "ui/support/qt_text.h"

namespace rv38 {

QTableWidget* MakeRowList(const QStringList& headers) {
    auto* list = new QTableWidget(0, static_cast<int>(headers.size()));
    list->setObjectName("List1");
    list->setHorizontalHeaderLabels(headers);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTabKeyNavigation(false);  // Tab goes on to the buttons; the arrows move in the list
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

QTableWidget* MakeBackupList(int language) {
    return MakeRowList({qs(kRestoreWhenHeader[language]), qs(kRestoreKindHeader[language]),
                        qs(kRestoreModelHeader[language]), qs(kRestoreChannelsHeader[language])});
}

void FillBackupList(QTableWidget& list, const std::vector<BackupEntry>& entries, int language) {
    list.setRowCount(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BackupEntry& e = entries[i];
        const LabelTable& kindText = e.kind == BackupKind::Read ? kRestoreKindRead
                                     : e.completed              ? kRestoreKindWrite
                                                                : kRestoreKindWriteIncomplete;
        const QString kind = qs(kindText[language]);
        const QString channels = e.hasDocument() ? QString::number(e.channels) : qs(kRestoreNoDocument[language]);
        const QString cells[] = {QString::fromStdString(e.when), kind, QString::fromStdString(e.model), channels};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list.setItem(static_cast<int>(i), c, item);
        }
    }
    list.resizeColumnsToContents();
}

}  // namespace rv38
