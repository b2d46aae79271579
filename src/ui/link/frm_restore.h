#pragma once
// File > Restore from Backup: the backups of every read and write, newest first. Open makes
// the chosen backup's document the live one; Write Image to Radio writes its image into
// the radio byte for byte.

#include <QDialog>
#include <filesystem>
#include <vector>

#include "core/files/backups.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace rv38 {

class FrmRestore : public QDialog {
    Q_OBJECT
public:
    // What the user chose: the window closes (accepted) with it, and whoever opened the
    // window carries it out once the window is gone, opening the window again, on the same
    // backup, when it did not go ahead. Nothing runs while the window is modal.
    enum class Choice { None, Open, WriteImage };
    // `select` is the image of the backup to start on (the first when it is not listed).
    FrmRestore(const std::filesystem::path& folder, int language, const std::filesystem::path& select = {},
               QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // where the backups are
    QTableWidget* List1 = nullptr;
    QPushButton* CommandOpen = nullptr;
    QPushButton* CommandWrite = nullptr;
    QPushButton* CommandClose = nullptr;

    const std::vector<BackupEntry>& entries() const { return entries_; }
    Choice choice() const { return choice_; }
    const BackupEntry& chosenEntry() const { return chosenEntry_; }

private:
    void fill(int language, const std::filesystem::path& folder, const std::filesystem::path& select);
    void choose(Choice choice);
    const BackupEntry* chosen() const;

    std::vector<BackupEntry> entries_;
    Choice choice_ = Choice::None;
    BackupEntry chosenEntry_;
};

}  // namespace rv38
