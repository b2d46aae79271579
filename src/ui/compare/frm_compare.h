#pragma once
// File > Compare With: the open document against a chosen file or a backup. When there are
// backups, a small window offers them (newest first) and a button for a file; otherwise
// the open dialog comes straight away. The other document is opened with the checks of
// File > Open beside the live one, which stays as it is, and the differences are listed.
// A backup is what a read brought back or a write sent, so it is compared as the radio
// holds it from the start: every other line would be a value no read brings back.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "core/files/backups.h"
#include "core/interchange/document_diff.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace rv38 {

struct AppContext;
class ShellHost;

void CompareWithCommand(AppContext& app, ShellHost& host, QWidget* parent);

// The choice of the other document: a backup of the list, or File... for the open dialog.
class FrmCompareSource : public QDialog {
    Q_OBJECT
public:
    FrmCompareSource(std::vector<BackupEntry> backups, int language, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QTableWidget* List1 = nullptr;
    QPushButton* CommandCompare = nullptr;  // with the chosen backup
    QPushButton* CommandFile = nullptr;     // with a file chosen in the open dialog
    QPushButton* CommandCancel = nullptr;

    // After Compare: the chosen backup; after File...: none.
    const BackupEntry* chosenBackup() const { return chosen_ ? &*chosen_ : nullptr; }

private:
    const BackupEntry* selected() const;

    std::vector<BackupEntry> backups_;
    std::optional<BackupEntry> chosen_;
};

// The differences: what, its value in this document and in the other, in the words of the
// windows. The check box lists only what a write sends, as the radio holds it, and the list
// follows it at once; `scope` is where the box starts.
class FrmCompare : public QDialog {
    Q_OBJECT
public:
    FrmCompare(Document thisDocument, Document otherDocument, const std::string& thisName, const std::string& otherName,
               int language, CompareScope scope = CompareScope::Document, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;     // the two documents
    QLabel* Label2 = nullptr;     // how many differences, or that there are none
    QCheckBox* Check1 = nullptr;  // only what the radio holds
    QTableWidget* List1 = nullptr;
    QPushButton* CommandClose = nullptr;

private:
    void ShowDifferences();

    Document this_;
    Document other_;
    int language_;
};

}  // namespace rv38
