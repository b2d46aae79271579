#pragma once
// The list of backups as the restore window and File > Compare With show it: one row a
// backup, newest first, with when it was made, read or write, the model and the number of
// channels ("-" when its files cannot be read).

#include <QTableWidget>
#include <vector>

#include "core/files/backups.h"

namespace rv38 {

// An empty read-only list under the given column headers, one whole row selected at a time.
QTableWidget* MakeRowList(const QStringList& headers);
// An empty list of backups with its four column headers.
QTableWidget* MakeBackupList(int language);
// Shows the entries, one row each, and sizes the columns to them.
void FillBackupList(QTableWidget& list, const std::vector<BackupEntry>& entries, int language);

}  // namespace rv38
