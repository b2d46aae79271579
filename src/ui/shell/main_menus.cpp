#include "ui/shell/main_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <stdexcept>
#include <tuple>

#include "core/app/app_context.h"
#include "core/base/main_texts.h"
#include "core/base/text_util.h"
#include "core/files/backups.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/csv_commands.h"
#include "platform/program_paths.h"
#include "ui/compare/frm_compare.h"
#include "ui/link/frm_com_set.h"
#include "ui/link/frm_restore.h"
#include "ui/link/frm_several_radios.h"
#include "ui/link/radio_commands.h"
#include "ui/plans/frm_channel_plan.h"
#include "ui/print/print_commands.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_set_language.h"
#include "ui/shell/recent_files_menu.h"
#include "ui/shell/tree_pane.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

QString withoutAccelerator(const QString& caption) {
    return QString::fromStdString(WithoutAccelerator(caption.toStdString()));
}

}  // namespace

MainMenus::MainMenus(frmMain& main, AppContext& app) : QObject(&main), main_(main), app_(app) {
    buildMenus();
    buildToolbar();
}

QAction* MainMenus::entry(const QString& name) const {
    // Every name asked for is one the window made: a misspelt name is a fault to see at once,
    // not a null action to crash on later.
    const auto it = entries_.find(name);
    if (it == entries_.end()) throw std::logic_error("no menu entry " + name.toStdString());
    return it->second;
}

QAction* MainMenus::button(const QString& key) const {
    const auto it = buttons_.find(key);
    if (it == buttons_.end()) throw std::logic_error("no toolbar button " + key.toStdString());
    return it->second;
}

QAction* MainMenus::addEntry(QMenu* into, const QString& name, std::function<void()> action) {
    auto* entry = into->addAction(QString());
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, [action = std::move(action)] { action(); });
    entries_[name] = entry;
    return entry;
}

void MainMenus::buildMenus() {
    QMenuBar* bar = main_.menuBar();
    auto addMenu = [&](const QString& name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(name);
        entries_[name] = m->menuAction();
        return m;
    };

    QMenu* file = addMenu("mnuFile");
    addEntry(file, "mnuFileNew", [this] { mnuFileNew_Click(app_, main_); })->setShortcut(QKeySequence("Ctrl+N"));
    addEntry(file, "mnuFileOpen", [this] {
        if (mnuFileOpen_Click(app_, main_)) recent_->rememberCurrent();
    })->setShortcut(QKeySequence("Ctrl+O"));
    // The desktop's own shortcut for saving; it adds only "Ctrl+S" beside the caption.
    addEntry(file, "mnuFileSave", [this] { mnuFileSave_Click(app_, main_); })->setShortcut(QKeySequence::Save);
    addEntry(file, "mnuFileSaveAs", [this] { mnuFileSaveAs_Click(app_, main_); });
    file->addSeparator();
    addEntry(file, "mnuFileImportCsv", [this] { ImportChannels(app_, main_); });
    addEntry(file, "mnuFileExportCsv", [this] { ExportChannels(app_, main_); });
    addEntry(file, "mnuFileCompare", [this] { CompareWithCommand(app_, main_, &main_); });
    file->addSeparator();
    addEntry(file, "mnuFilePrint", [this] { PrintCommand(app_, main_, &main_); })->setShortcut(QKeySequence::Print);
    addEntry(file, "mnuFileExportPdf", [this] { ExportPdfCommand(app_, main_, &main_); });
    file->addSeparator();
    addEntry(file, "mnuFileRestore", [this] { showRestoreWindow(); });
    file->addSeparator();
    recent_ = new RecentFilesMenu(app_, file, [this](const QString& path) { main_.OpenDocument(path); });
    addEntry(file, "mnuFileExit", [this] { main_.close(); });

    QMenu* edit = addMenu("mnuEdit");
    addEntry(edit, "mnuChannelInfo", [this] { main_.ShowChildWindow(ChildKind::Channel); });
    addEntry(edit, "mnuFillGroupPlan", [this] { showPlanWindow(); });
    edit->addSeparator();
    addEntry(edit, "mnuTVChannel", [this] { main_.ShowChildWindow(ChildKind::Weather); });
    edit->addSeparator();
    addEntry(edit, "mnuOptFeature", [this] { main_.ShowChildWindow(ChildKind::Options); });
    addEntry(edit, "mnuToneTips", [this] { main_.ShowChildWindow(ChildKind::Tones); });
    edit->addSeparator();
    addEntry(edit, "mnuUndo", [this] { main_.UndoStep(); })->setShortcuts(QKeySequence::Undo);
    addEntry(edit, "mnuRedo", [this] {
        main_.RedoStep();
    })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    QMenu* program = addMenu("mnuProgram");
    addEntry(program, "mnuReadFromRadio", [this] { main_.readFromRadio(); });
    addEntry(program, "mnuWriteToRadio", [this] { main_.radioCommands().mnuWriteToRadio_Click(); });
    addEntry(program, "mnuWriteSeveral", [this] { showSeveralRadiosWindow(); });
    QAction* batch = addEntry(program, "mnuMWriteToRadio", [] {});  // no behaviour of its own
    batch->setText(qs(kBatchWriteCaption));
    batch->setVisible(app_.BatchWriteEnabled);

    QMenu* setup = addMenu("mnuSet");
    addEntry(setup, "mnuComm", [this] { showPortWindow(); });
    addEntry(setup, "mnuLanguage", [this] { showLanguageWindow(); });
    addEntry(setup, "MnuInitial", [this] { LoadNewDocAfterQuestion(app_, main_); });

    QMenu* view = addMenu("mnuView");
    QAction* tree = addEntry(view, "mnuTreeView", [this] { main_.showTreePane(!main_.Picture1->isVisible()); });
    tree->setCheckable(true);
    tree->setChecked(true);
    view->addSeparator();
    QAction* toolbar =
        addEntry(view, "mnuViewToolbar", [this] { toolbar_->setVisible(entry("mnuViewToolbar")->isChecked()); });
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* status = addEntry(view, "mnuViewStatusBar",
                               [this] { main_.statusBar()->setVisible(entry("mnuViewStatusBar")->isChecked()); });
    status->setCheckable(true);
    status->setChecked(true);

    windowMenu_ = addMenu("mnuWindow");
    addEntry(windowMenu_, "mnuWindowCascade", [this] { main_.Cascade(); });
    windowMenu_->addSeparator();
    addEntry(windowMenu_, "mnuCloseAll", [this] { main_.CloseChildWindows(); });
    windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainMenus::fillWindowMenu);

    QMenu* help = addMenu("mnuHelp");
    help->addSeparator();
    addEntry(help, "mnuHelpAbout", [this] { showAbout(); });
}

void MainMenus::fillWindowMenu() {
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    QMdiArea* area = main_.mdiArea;
    int n = 1;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == area->activeSubWindow());
        connect(a, &QAction::triggered, this, [area, sub] { area->setActiveSubWindow(sub); });
        windowListActions_.push_back(a);
    }
}

void MainMenus::buildToolbar() {
    toolbar_ = main_.addToolBar(QString());
    toolbar_->setObjectName("tbToolBar");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const std::map<std::string_view, QStyle::StandardPixmap> icons = {
        {"新建", QStyle::SP_FileIcon},         {"打开", QStyle::SP_DialogOpenButton},
        {"保存", QStyle::SP_DialogSaveButton}, {"ReadRadio", QStyle::SP_ArrowDown},
        {"CommSet", QStyle::SP_ComputerIcon},  {"WriteRadio", QStyle::SP_ArrowUp},
        {"MWriteRadio", QStyle::SP_ArrowUp},   {"About", QStyle::SP_MessageBoxInformation},
    };
    for (const auto& b : kToolButtons) {
        const QString key = qs(b.key);
        QAction* button = toolbar_->addAction(main_.style()->standardIcon(icons.at(b.key)), qs(b.caption));
        button->setObjectName("tb_" + key);
        button->setData(key);
        connect(button, &QAction::triggered, this, [this, key] { main_.tbToolBar_ButtonClick(key); });
        buttons_[key] = button;
        if (b.key == "保存") {
            toolbar_->addSeparator();
            addHistoryButtons();
        }
        if (b.key == "保存" || b.key == "WriteRadio") toolbar_->addSeparator();
        if (b.key == "MWriteRadio") {
            button->setVisible(app_.BatchWriteEnabled);
            QAction* separator = toolbar_->addSeparator();
            separator->setVisible(app_.BatchWriteEnabled);
        }
    }
}

void MainMenus::addHistoryButtons() {
    const std::pair<QString, QIcon> history[] = {
        {"Undo", QIcon::fromTheme("edit-undo", main_.style()->standardIcon(QStyle::SP_ArrowBack))},
        {"Redo", QIcon::fromTheme("edit-redo", main_.style()->standardIcon(QStyle::SP_ArrowForward))},
    };
    for (const auto& [key, icon] : history) {
        QAction* button = toolbar_->addAction(icon, key);
        button->setObjectName("tb_" + key);
        button->setData(key);
        connect(button, &QAction::triggered, this, [this, key] { main_.tbToolBar_ButtonClick(key); });
        buttons_[key] = button;
    }
}

void MainMenus::relabel(int language) {
    for (const auto& m : kMenuTexts) {
        if (auto it = entries_.find(qs(m.control)); it != entries_.end()) it->second->setText(qs(m.caption[language]));
    }
    entry("mnuToneTips")->setText(QString::fromStdString(LabelById(kToneMenuLabelId, language)));
    for (const auto& b : kToolButtons) {
        if (b.tooltipFrom.empty()) continue;
        button(qs(b.key))->setToolTip(withoutAccelerator(entry(qs(b.tooltipFrom))->text()));
    }
    updateHistory(language);
}

void MainMenus::updateHistory(int language) {
    const StepName* undo = app_.History.UndoName();
    const StepName* redo = app_.History.RedoName();
    for (auto [name, key, text, enabled] :
         {std::tuple{"mnuUndo", "Undo", UndoEntryText(undo, language), undo != nullptr},
          std::tuple{"mnuRedo", "Redo", RedoEntryText(redo, language), redo != nullptr}}) {
        entry(name)->setText(qs(text));
        entry(name)->setEnabled(enabled);
        button(key)->setToolTip(withoutAccelerator(qs(text)));
        button(key)->setEnabled(enabled);
    }
}

void MainMenus::showPortWindow() {
    FrmComSet window(app_, main_.settingsFile_, main_.ports_, main_.naming_, main_.describe_, &main_);
    window.exec();
}

void MainMenus::showSeveralRadiosWindow() {
    // What the editors hold is part of the document written.
    if (main_.radioCommands().commitPendingEdits) main_.radioCommands().commitPendingEdits();
    FrmSeveralRadios window(app_, main_.ports_, main_.naming_, main_.describe_, &main_, &app_.dialogs);
    window.exec();
}

void MainMenus::showPlanWindow() {
    FrmChannelPlan window(app_, main_, ShippedPlanFolder(app_.paths), ProgramPlanFolder(), &main_);
    // The channel window shows the group filled.
    if (window.exec() == QDialog::Accepted) main_.ShowChildWindow(ChildKind::Channel);
}

void MainMenus::showLanguageWindow() {
    FrmSetLanguage window(app_, main_.settingsFile_, &main_);
    window.exec();
    main_.CheckLanguage();  // as when the main window is active again
}

void MainMenus::showRestoreWindow() {
    // The window hands back its choice and is gone before the choice is carried out, so
    // nothing that follows (a question, a file dialog, the progress window) runs under it;
    // a choice that did not go ahead brings the window back on the same backup.
    std::filesystem::path select;
    for (;;) {
        FrmRestore::Choice choice = FrmRestore::Choice::None;
        BackupEntry backup;
        {
            FrmRestore window(app_.BackupFolder, app_.UiLanguage, select, &main_);
            if (window.exec() != QDialog::Accepted) return;
            choice = window.choice();
            backup = window.chosenEntry();
        }
        select = backup.image;
        const bool wentAhead = choice == FrmRestore::Choice::Open
                                   ? openBackup(backup)
                                   : choice == FrmRestore::Choice::WriteImage && writeBackupImage(backup);
        if (wentAhead) return;
    }
}

bool MainMenus::openBackup(const BackupEntry& backup) {
    // A backup listed without its document says why, in the words opening it would use, and
    // what can still be done with it.
    DocumentRefusal refusal;
    if (!backup.hasDocument() && !ReadDocumentFiles(backup.dataFile(), &refusal)) {
        const std::vector<std::string_view> views = refusal.fillInViews();
        app_.ask(Msg::BackupCannotOpen, {MessageText(refusal.message, app_.UiLanguage, std::span(views))}, Buttons::OK,
                 Icon::Warning, FailureDetail(refusal.failure));
        return false;
    }
    return OpenBackupDocument(app_, main_, backup.dataFile().string());
}

bool MainMenus::writeBackupImage(const BackupEntry& backup) {
    FileFailure failure;
    const auto image = ReadBackupImage(backup.image, &failure);
    if (!image) {
        app_.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return false;
    }
    main_.radio_->WriteImage(*image);
    return true;
}

void MainMenus::showAbout() { ShowAboutWindow(app_.UiLanguage, app_.dialogs, &main_); }

}  // namespace rv38
