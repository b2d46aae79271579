#pragma once
// The main window: a multiple-document frame holding the editor windows, with its menus,
// toolbar, status bar, tree pane and tiled background.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/files/file_commands.h"
#include "core/link/port.h"
#include "core/link/port_listing.h"
#include "platform/serial_ports.h"
#include "ui/shell/editor_area.h"

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QTreeWidgetItem;

namespace rv38 {

struct AppContext;
class IniStore;
class MainMenus;
class MainPlacement;
class QtLinkHost;
class RadioCommands;
class QtSpeaker;
class QtTranslations;
class TreePane;

class frmMain : public QMainWindow, public ShellHost {
    Q_OBJECT
public:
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
    void CloseEditorsBeforeOpen() override;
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
    // and every open editor shows it; the channel window turns to the band and group of a
    // channel the step changed.
    void UndoStep();
    void RedoStep();

    // Menu and toolbar handlers.
    void tbToolBar_ButtonClick(const QString& key);
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void showTreePane(bool shown);

    AppContext& app() { return app_; }
    RadioCommands& radioCommands() { return *radio_; }

    // Menu entries and toolbar buttons by the names the rest of the program uses; a name the
    // window did not make throws.
    QAction* entry(const QString& name) const;
    QAction* button(const QString& key) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend class MainMenus;  // the menus run the window's commands

    void buildStatusBar();
    void updateCaption();
    void updateClock();
    void readFromRadio();
    void stepHistory(bool forward);
    void turnToSlot(std::size_t slot);
    void showChannelWindowAfresh();

    AppContext& app_;
    IniStore& settingsFile_;
    QtLinkHost& link_;
    PortNaming naming_;
    PortLister ports_;
    PortDescriber describe_;
    RadioCommands* radio_ = nullptr;
    QtSpeaker* speaker_ = nullptr;
    QTimer* clock_ = nullptr;
    bool fitPending_ = false;
    QMetaObject::Connection nameOnInput_;
    QMetaObject::Connection commitOnInput_;
    std::unique_ptr<QtTranslations> translations_;

    // Controls, by the names the rest of the program uses.
    QMdiArea* mdiArea = nullptr;
    TreePane* Picture1 = nullptr;
    QLabel* StatusPanel[6] = {};  // panels 1..5

    EditorArea* editors_ = nullptr;
    MainMenus* menus_ = nullptr;
    MainPlacement* placement_ = nullptr;
};

}  // namespace rv38
