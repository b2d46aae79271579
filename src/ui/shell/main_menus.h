#pragma once
// The main window's menu bar and toolbar: every entry and button, their captions in the
// current language, the Edit menu's undo and redo texts, and the Window menu's list of the
// open editors.

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QToolBar;

namespace rv38 {

struct AppContext;
struct BackupEntry;
class frmMain;
class RecentFilesMenu;

class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(frmMain& main, AppContext& app);

    // Checked lookups: a name the window did not make throws.
    QAction* entry(const QString& name) const;
    QAction* button(const QString& key) const;
    QToolBar* toolbar() const { return toolbar_; }
    RecentFilesMenu& recentFiles() const { return *recent_; }

    // Captions and tooltips in the current language.
    void relabel(int language);
    // Undo and Redo, in the Edit menu and on the toolbar, name the step they would take.
    void updateHistory(int language);

private:
    void buildMenus();
    void buildToolbar();
    void addHistoryButtons();
    void fillWindowMenu();
    void showPortWindow();
    void showSeveralRadiosWindow();
    void showPlanWindow();
    void showLanguageWindow();
    void showAbout();
    void showRestoreWindow();
    // What the Restore window's buttons do; true when it went ahead.
    bool openBackup(const BackupEntry& backup);
    bool writeBackupImage(const BackupEntry& backup);
    QAction* addEntry(QMenu* into, const QString& name, std::function<void()> action);

    frmMain& main_;
    AppContext& app_;
    std::map<QString, QAction*> entries_;  // entries and menus by control name
    std::map<QString, QAction*> buttons_;  // toolbar buttons by key
    QToolBar* toolbar_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    RecentFilesMenu* recent_ = nullptr;
};

}  // namespace rv38
