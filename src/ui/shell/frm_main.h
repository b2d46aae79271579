#pragma once
// The main window: a multiple-document frame holding the editor windows, with its menus,
// toolbar, status bar, tree pane and tiled background.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "core/files/file_commands.h"
#include "core/link/port.h"
#include "platform/serial_ports.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace rv38 {

struct AppContext;
class IniStore;
class QtLinkHost;
class RadioCommands;
class QtSpeaker;
class QtTranslations;

enum class ChildKind { Channel, Options, Tones, Weather };

class frmMain : public QMainWindow, public ShellHost {
    Q_OBJECT
public:
    using PortLister = std::function<std::vector<std::string>()>;
    using PortDescriber = std::function<std::vector<SerialPortListing>()>;
    // `ports` names the ports for the port window, `describe` gives their descriptions.
    frmMain(AppContext& app, IniStore& settingsFile, QtLinkHost& link, PortNaming naming, PortLister ports,
            PortDescriber describe = &SystemSerialPorts);
    ~frmMain() override;

    // Editor windows plug in here; a kind without a factory opens an empty window with the
    // editor's caption.
    using ChildFactory = std::function<QWidget*(frmMain&)>;
    void setChildFactory(ChildKind kind, ChildFactory factory);

    // Opening: placement, labels, tree, default document and the channel window.
    void Form_Load();

    QWidget* ShowChildWindow(ChildKind kind);
    QWidget* childWindow(ChildKind kind) const;
    void CloseChildWindows() override;
    void CloseChildWindow(ChildKind kind);
    // The channel and options windows show the roger-beep sequences afresh.
    void RefreshRogerLists();
    QtSpeaker* speaker() const { return speaker_; }
    void LoadNewDoc() override;
    void DocumentOpened() override;
    // Every open editor stores the edit still being typed.
    void StoreOpenEdits() override;
    void ShowDocumentAfresh(const std::function<void()>& change) override;
    void ApplyLanguage();
    void BuildTree();
    void Change_Language();
    void LoadBackground();
    void Cascade();
    // The language switch, run whenever the window becomes active.
    void CheckLanguage();
    QString Caption() const;

    // Opens a document given from outside the File menu (the command line, a dropped file,
    // the recent files) with the checks of File > Open; the save question comes first.
    bool OpenDocument(const QString& path);
    // The File menu's recent documents, newest first, as stored.
    QStringList RecentFiles() const;
    // A recent file chosen from the File menu (index from 0).
    void OpenRecentFile(int index);

    // Edit > Undo and Redo: the document goes back before the last step, or forward again,
    // and every open editor shows it.
    void UndoStep();
    void RedoStep();

    // Menu and toolbar handlers.
    void tbToolBar_ButtonClick(const QString& key);
    void TreeView1_NodeClick(QTreeWidgetItem* node);

    AppContext& app() { return app_; }
    RadioCommands& radioCommands() { return *radio_; }

    // Controls, by the names the rest of the program uses.
    QMdiArea* mdiArea = nullptr;
    QToolBar* tbToolBar = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Frame1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* CommandMove = nullptr;
    QLabel* StatusPanel[6] = {};          // panels 1..5
    std::map<QString, QAction*> menu;     // entries and menus by control name
    std::map<QString, QAction*> buttons;  // toolbar buttons by key
    // Checked lookups of the two maps: a name the window did not make throws.
    QAction* entry(const QString& name) const;
    QAction* button(const QString& key) const;
    bool moveTree = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void rememberRecentFile();
    void storeRecentFiles(const std::vector<std::string>& list);
    void updateRecentEntries();
    bool isDocumentDrop(QEvent* event) const;
    void buildToolbar();
    void addHistoryButtons();
    void buildTreePane();
    void buildStatusBar();
    QAction* addEntry(QMenu* into, const QString& name, std::function<void()> action);
    void updateCaption();
    void updateClock();
    void restorePlacement();
    void placeOnScreen(const QRect& wanted);
    void fitChannelWindow();
    void placeWithFrame();
    void discardFrame(QMdiSubWindow* frame);
    void storePlacement();
    void fillWindowMenu();
    void showPortWindow();
    void showLanguageWindow();
    void showAbout();
    void showRestoreWindow();
    void readFromRadio();
    void stepHistory(bool forward);
    void updateHistoryEntries();
    QString childCaption(ChildKind kind) const;

    AppContext& app_;
    IniStore& settingsFile_;
    QtLinkHost& link_;
    PortNaming naming_;
    PortLister ports_;
    PortDescriber describe_;
    RadioCommands* radio_ = nullptr;
    QtSpeaker* speaker_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QTimer* clock_ = nullptr;
    bool placementStored_ = false;
    bool fitPending_ = false;
    bool placedWithFrame_ = false;
    std::map<ChildKind, ChildFactory> factories_;
    QMetaObject::Connection nameOnInput_;
    QMetaObject::Connection commitOnInput_;
    std::map<ChildKind, QPointer<QMdiSubWindow>> children_;
    QList<QAction*> recentActions_;
    QAction* recentSeparator_ = nullptr;
    std::unique_ptr<QtTranslations> translations_;
};

}  // namespace rv38
