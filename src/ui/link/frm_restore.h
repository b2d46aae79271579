#pragma once
// File > Restore from Backup: the backups of every read and write, newest first. Open makes
// the chosen backup's document the live one; Write Image to Radio writes its image into
// the radio byte for byte.

#include <QDialog>
#include <functional>
#include <vector>

#include "core/files/backups.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace rv38 {

class FrmRestore : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // Each returns whether it went ahead; the window closes when it did.
        std::function<bool(const BackupEntry&)> open;
        std::function<bool(const BackupEntry&)> writeImage;
    };
    FrmRestore(const std::filesystem::path& folder, int language, Actions actions, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // where the backups are
    QTableWidget* List1 = nullptr;
    QPushButton* CommandOpen = nullptr;
    QPushButton* CommandWrite = nullptr;
    QPushButton* CommandClose = nullptr;

    const std::vector<BackupEntry>& entries() const { return entries_; }

private:
    void fill(int language);
    void run(const std::function<bool(const BackupEntry&)>& action);
    const BackupEntry* chosen() const;

    std::vector<BackupEntry> entries_;
    Actions actions_;
};

}  // namespace rv38
