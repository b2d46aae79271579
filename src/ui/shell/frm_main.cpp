#include "ui/shell/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "core/app/app_context.h"
#include "core/app/recent_files.h"
#include "core/app/window_placement.h"
#include "core/base/main_texts.h"
#include "core/base/text_util.h"
#include "core/codec/radio_image.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/files/file_io.h"
#include "core/interchange/csv_commands.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "platform/qt_speaker.h"
#include "ui/compare/frm_compare.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_com_set.h"
#include "ui/link/frm_restore.h"
#include "ui/link/radio_commands.h"
#include "ui/print/print_commands.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_set_language.h"
#include "ui/support/guarded_application.h"
#include "ui/support/qt_text.h"
#include "ui/support/qt_translations.h"

namespace rv38 {

namespace {

// Tree entries: key, the menu entry whose caption they show, the window they open.
struct TreeEntry {
    const char* key;
    ChildKind kind;
};
constexpr TreeEntry kTreeEntries[] = {
    {"N1", ChildKind::Channel}, {"N2", ChildKind::Options}, {"N12", ChildKind::Tones}, {"N13", ChildKind::Weather}};

// A menu caption without its accelerator marker, for the tree and the tooltips.
QString withoutAccelerator(const QString& caption) {
    return QString::fromStdString(WithoutAccelerator(caption.toStdString()));
}

const char* kindName(ChildKind kind) {
    switch (kind) {
        case ChildKind::Channel: return "frmCommChInfo";
        case ChildKind::Options: return "FrmOptFeatures";
        case ChildKind::Tones: return "FrmToneTips";
        case ChildKind::Weather: return "FrmTVCH";
    }
    return "";
}

}  // namespace

frmMain::frmMain(AppContext& app, IniStore& settingsFile, QtLinkHost& link, PortNaming naming, PortLister ports,
                 PortDescriber describe)
    : app_(app),
      settingsFile_(settingsFile),
      link_(link),
      naming_(naming),
      ports_(std::move(ports)),
      describe_(std::move(describe)) {
    setObjectName("frmMain");
    mdiArea = new QMdiArea;
    mdiArea->setObjectName("mdiArea");
    // Editor windows larger than the frame scroll instead of growing the main window.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildTreePane();
    row->addWidget(Picture1);
    row->addWidget(mdiArea, 1);
    setCentralWidget(central);

    radio_ = new RadioCommands(app_, link_, naming_, this);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    app_.captionChanged = [this] { updateCaption(); };
    // Whatever saved the document (Save, Save As, the save question of another command), it
    // is one of the recent files.
    app_.documentSaved = [this] { rememberRecentFile(); };
    // A read replaces the document: editors close first and the channel window comes back.
    connect(&link_, &QtLinkHost::readDecoding, this, [this] { CloseChildWindows(); });
    connect(&link_, &QtLinkHost::readDecoded, this, [this] {
        Change_Language();
        ShowChildWindow(ChildKind::Channel);
        Cascade();
        app_.History.Absorb(app_.Live);
    });
    app_.beforeHandOver = [this] { link_.close(); };
    // Whatever a user's action changed in the document is one step of the edit history.
    if (auto* guarded = qobject_cast<GuardedApplication*>(QCoreApplication::instance())) {
        // A name given outside a user's action (a window opening) is no name for the next.
        nameOnInput_ = connect(guarded, &GuardedApplication::inputStarting, this, [this] { app_.PendingStep = {}; });
        commitOnInput_ = connect(guarded, &GuardedApplication::inputHandled, this, [this] {
            // A new step makes what the status bar says of the last undo or redo stale.
            if (app_.CommitStep()) StatusPanel[1]->clear();
        });
    }
    app_.historyChanged = [this] { updateHistoryEntries(); };
    // A document dropped anywhere on the window opens; editors' text boxes would otherwise
    // take it as text.
    translations_ = std::make_unique<QtTranslations>();
    setAcceptDrops(true);
    qApp->installEventFilter(this);

    setChildFactory(ChildKind::Channel, [](frmMain& main) -> QWidget* { return new frmCommChInfo(main.app()); });
    setChildFactory(ChildKind::Options, [](frmMain& main) -> QWidget* {
        FrmOptFeatures::Hooks hooks;
        // Public flags copied into the channels: the channel window shows them afresh.
        hooks.reopenChannelWindow = [&main] {
            main.CloseChildWindow(ChildKind::Channel);
            main.ShowChildWindow(ChildKind::Channel);
        };
        hooks.modesChanged = [&main] {
            if (auto* channels = qobject_cast<frmCommChInfo*>(main.childWindow(ChildKind::Channel)))
                channels->RecheckShownMode();
        };
        return new FrmOptFeatures(main.app(), std::move(hooks));
    });
    speaker_ = new QtSpeaker(this);
    setChildFactory(ChildKind::Tones, [](frmMain& main) -> QWidget* {
        return new FrmToneTips(main.app(), main.speaker(), [&main] { main.RefreshRogerLists(); });
    });
    setChildFactory(ChildKind::Weather, [](frmMain& main) -> QWidget* { return new FrmTVCH(main.app()); });
    // The write command first lets the editors store what is still being typed.
    radio_->commitPendingEdits = [this] { StoreOpenEdits(); };
}

void frmMain::StoreOpenEdits() {
    if (auto* channels = qobject_cast<frmCommChInfo*>(childWindow(ChildKind::Channel))) channels->SaveShowGridData();
    if (auto* options = qobject_cast<FrmOptFeatures*>(childWindow(ChildKind::Options))) options->commitTextBoxes();
    if (auto* weather = qobject_cast<FrmTVCH*>(childWindow(ChildKind::Weather))) weather->Save_TVChannel();
}

void frmMain::readFromRadio() {
    // A read replaces the document; what is still being typed goes into the one it replaces.
    StoreOpenEdits();
    radio_->mnuReadFromRadio_Click();
}

frmMain::~frmMain() {
    // Taking the widgets apart sends events of its own; none may reach a window half gone.
    disconnect(nameOnInput_);
    disconnect(commitOnInput_);
    app_.captionChanged = nullptr;
    app_.documentSaved = nullptr;
    app_.historyChanged = nullptr;
    app_.beforeHandOver = nullptr;
}

void frmMain::setChildFactory(ChildKind kind, ChildFactory factory) { factories_[kind] = std::move(factory); }

QAction* frmMain::entry(const QString& name) const {
    // Every name asked for is one the window made: a misspelt name is a fault to see at once,
    // not a null action to crash on later.
    const auto it = menu.find(name);
    if (it == menu.end()) throw std::logic_error("no menu entry " + name.toStdString());
    return it->second;
}

QAction* frmMain::button(const QString& key) const {
    const auto it = buttons.find(key);
    if (it == buttons.end()) throw std::logic_error("no toolbar button " + key.toStdString());
    return it->second;
}

QAction* frmMain::addEntry(QMenu* into, const QString& name, std::function<void()> action) {
    auto* entry = into->addAction(QString());
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, [action = std::move(action)] { action(); });
    menu[name] = entry;
    return entry;
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const QString& name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(name);
        menu[name] = m->menuAction();
        return m;
    };

    QMenu* file = addMenu("mnuFile");
    addEntry(file, "mnuFileNew", [this] { mnuFileNew_Click(app_, *this); })->setShortcut(QKeySequence("Ctrl+N"));
    addEntry(file, "mnuFileOpen", [this] {
        if (mnuFileOpen_Click(app_, *this)) rememberRecentFile();
    })->setShortcut(QKeySequence("Ctrl+O"));
    addEntry(file, "mnuFileSave", [this] { mnuFileSave_Click(app_, *this); });
    addEntry(file, "mnuFileSaveAs", [this] { mnuFileSaveAs_Click(app_, *this); });
    file->addSeparator();
    addEntry(file, "mnuFileImportCsv", [this] { ImportChannels(app_, *this); });
    addEntry(file, "mnuFileExportCsv", [this] { ExportChannels(app_, *this); });
    addEntry(file, "mnuFileCompare", [this] { CompareWithCommand(app_, *this, this); });
    file->addSeparator();
    addEntry(file, "mnuFilePrint", [this] { PrintCommand(app_, *this, this); })->setShortcut(QKeySequence::Print);
    addEntry(file, "mnuFileExportPdf", [this] { ExportPdfCommand(app_, *this, this); });
    file->addSeparator();
    addEntry(file, "mnuFileRestore", [this] { showRestoreWindow(); });
    file->addSeparator();
    // The recent documents, filled in by updateRecentEntries.
    for (int i = 0; i < static_cast<int>(kRecentFilesKept); ++i) {
        QAction* recent = file->addAction(QString());
        recent->setObjectName(QString("mnuFileRecent%1").arg(i + 1));
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, i] { OpenRecentFile(i); });
        recentActions_.push_back(recent);
    }
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setVisible(false);
    addEntry(file, "mnuFileExit", [this] { close(); });
    updateRecentEntries();

    QMenu* edit = addMenu("mnuEdit");
    addEntry(edit, "mnuChannelInfo", [this] { ShowChildWindow(ChildKind::Channel); });
    edit->addSeparator();
    addEntry(edit, "mnuTVChannel", [this] { ShowChildWindow(ChildKind::Weather); });
    edit->addSeparator();
    addEntry(edit, "mnuOptFeature", [this] { ShowChildWindow(ChildKind::Options); });
    addEntry(edit, "mnuToneTips", [this] { ShowChildWindow(ChildKind::Tones); });
    edit->addSeparator();
    addEntry(edit, "mnuUndo", [this] { UndoStep(); })->setShortcuts(QKeySequence::Undo);
    addEntry(edit, "mnuRedo", [this] {
        RedoStep();
    })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    QMenu* program = addMenu("mnuProgram");
    addEntry(program, "mnuReadFromRadio", [this] { readFromRadio(); });
    addEntry(program, "mnuWriteToRadio", [this] { radio_->mnuWriteToRadio_Click(); });
    QAction* batch = addEntry(program, "mnuMWriteToRadio", [] {});  // no behaviour of its own
    batch->setText(qs(kBatchWriteCaption));
    batch->setVisible(app_.BatchWriteEnabled);

    QMenu* setup = addMenu("mnuSet");
    addEntry(setup, "mnuComm", [this] { showPortWindow(); });
    addEntry(setup, "mnuLanguage", [this] { showLanguageWindow(); });
    addEntry(setup, "MnuInitial", [this] { LoadNewDocAfterQuestion(app_, *this); });

    QMenu* view = addMenu("mnuView");
    QAction* tree = addEntry(view, "mnuTreeView", [this] {
        Picture1->setVisible(!Picture1->isVisible());
        entry("mnuTreeView")->setChecked(Picture1->isVisible());
    });
    tree->setCheckable(true);
    tree->setChecked(true);
    view->addSeparator();
    QAction* toolbar =
        addEntry(view, "mnuViewToolbar", [this] { tbToolBar->setVisible(entry("mnuViewToolbar")->isChecked()); });
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* status =
        addEntry(view, "mnuViewStatusBar", [this] { statusBar()->setVisible(entry("mnuViewStatusBar")->isChecked()); });
    status->setCheckable(true);
    status->setChecked(true);

    windowMenu_ = addMenu("mnuWindow");
    addEntry(windowMenu_, "mnuWindowCascade", [this] { Cascade(); });
    windowMenu_->addSeparator();
    addEntry(windowMenu_, "mnuCloseAll", [this] { CloseChildWindows(); });
    windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);

    QMenu* help = addMenu("mnuHelp");
    help->addSeparator();
    addEntry(help, "mnuHelpAbout", [this] { showAbout(); });
}

void frmMain::fillWindowMenu() {
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    int n = 1;
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { mdiArea->setActiveSubWindow(sub); });
        windowListActions_.push_back(a);
    }
}

void frmMain::buildToolbar() {
    tbToolBar = addToolBar(QString());
    tbToolBar->setObjectName("tbToolBar");
    tbToolBar->setMovable(false);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const std::map<std::string_view, QStyle::StandardPixmap> icons = {
        {"新建", QStyle::SP_FileIcon},         {"打开", QStyle::SP_DialogOpenButton},
        {"保存", QStyle::SP_DialogSaveButton}, {"ReadRadio", QStyle::SP_ArrowDown},
        {"CommSet", QStyle::SP_ComputerIcon},  {"WriteRadio", QStyle::SP_ArrowUp},
        {"MWriteRadio", QStyle::SP_ArrowUp},   {"About", QStyle::SP_MessageBoxInformation},
    };
    for (const auto& b : kToolButtons) {
        const QString key = qs(b.key);
        QAction* button = tbToolBar->addAction(style()->standardIcon(icons.at(b.key)), qs(b.caption));
        button->setObjectName("tb_" + key);
        button->setData(key);
        connect(button, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
        buttons[key] = button;
        if (b.key == "保存") {
            tbToolBar->addSeparator();
            addHistoryButtons();
        }
        if (b.key == "保存" || b.key == "WriteRadio") tbToolBar->addSeparator();
        if (b.key == "MWriteRadio") {
            button->setVisible(app_.BatchWriteEnabled);
            QAction* separator = tbToolBar->addSeparator();
            separator->setVisible(app_.BatchWriteEnabled);
        }
    }
}

void frmMain::addHistoryButtons() {
    const std::pair<QString, QIcon> history[] = {
        {"Undo", QIcon::fromTheme("edit-undo", style()->standardIcon(QStyle::SP_ArrowBack))},
        {"Redo", QIcon::fromTheme("edit-redo", style()->standardIcon(QStyle::SP_ArrowForward))},
    };
    for (const auto& [key, icon] : history) {
        QAction* button = tbToolBar->addAction(icon, key);
        button->setObjectName("tb_" + key);
        button->setData(key);
        connect(button, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
        buttons[key] = button;
    }
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    if (key == "新建") LoadNewDocAfterQuestion(app_, *this);
    else if (key == "打开") mnuFileOpen_Click(app_, *this);
    else if (key == "保存") mnuFileSave_Click(app_, *this);
    else if (key == "Undo") UndoStep();
    else if (key == "Redo") RedoStep();
    else if (key == "ReadRadio") readFromRadio();
    else if (key == "CommSet") showPortWindow();
    else if (key == "WriteRadio") radio_->mnuWriteToRadio_Click();
    else if (key == "About") showAbout();
    // "MWriteRadio" and unknown keys do nothing.
}

void frmMain::buildTreePane() {
    Picture1 = new QWidget;
    Picture1->setObjectName("Picture1");
    Frame1 = new QWidget(Picture1);
    Frame1->setObjectName("Frame1");
    Label1 = new QLabel(qs(kTreeRootCaption));
    Label1->setObjectName("Label1");
    Toolbar1 = new QToolBar;
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize(QSize(12, 12));
    QAction* closeTree =
        Toolbar1->addAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton), qs(kTreeCloseCaption));
    closeTree->setData(qs(kTreeCloseKey));
    closeTree->setToolTip(qs(kTreeCloseDescription));
    connect(closeTree, &QAction::triggered, this, [this] {
        Picture1->hide();
        entry("mnuTreeView")->setChecked(false);
    });
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1_NodeClick(item); });

    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 2, 0, 2);
    head->addWidget(Label1);
    head->addStretch();
    head->addWidget(Toolbar1);
    auto* frame = new QVBoxLayout(Frame1);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addLayout(head);
    frame->addWidget(TreeView1, 1);

    CommandMove = new QPushButton;
    CommandMove->setObjectName("CommandMove");
    CommandMove->setFixedWidth(6);
    // The whole height of the pane is the handle, not a button-high strip of it.
    CommandMove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    CommandMove->setMinimumHeight(0);
    CommandMove->setFocusPolicy(Qt::NoFocus);
    CommandMove->setCursor(Qt::SizeHorCursor);
    CommandMove->setFlat(true);
    CommandMove->installEventFilter(this);

    auto* pane = new QHBoxLayout(Picture1);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    pane->addWidget(Frame1, 1);
    pane->addWidget(CommandMove);
    Picture1->setFixedWidth(TwipsToPixels(2700, DotsPerInch(this)));
}

bool frmMain::isDocumentDrop(QEvent* event) const {
    const auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1) return false;
    const QUrl url = data->urls().front();
    return url.isLocalFile() && url.toLocalFile().endsWith(".dat", Qt::CaseInsensitive);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && isDocumentDrop(event)) {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            if (type == QEvent::Drop) {
                const QString path = drop->mimeData()->urls().front().toLocalFile();
                // The drag's source waits for the drop to end: the questions come after it.
                QTimer::singleShot(0, this, [this, path] { OpenDocument(path); });
            }
            return true;
        }
    }
    if (watched != CommandMove) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: moveTree = true; return true;
        case QEvent::MouseButtonRelease: moveTree = false; return true;
        case QEvent::MouseMove: {
            if (!moveTree) return true;
            const double dpi = DotsPerInch(this);
            const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            const int newWidth = PixelsToTwips(Picture1->width() + x, dpi);
            const int client = PixelsToTwips(centralWidget()->width(), dpi);
            // A pane narrower than 300 twips or wider than the client area is refused.
            if (newWidth < 300 || newWidth > client) return true;
            Picture1->setFixedWidth(Picture1->width() + x);
            return true;
        }
        default: return QMainWindow::eventFilter(watched, event);
    }
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbStatusBar");
    for (int i = 1; i <= 5; ++i) {
        StatusPanel[i] = new QLabel;
        StatusPanel[i]->setObjectName(QString("sbPanel%1").arg(i));
        bar->addPermanentWidget(StatusPanel[i], i == 1 ? 1 : 0);
    }
    StatusPanel[2]->hide();
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &frmMain::updateClock);
    clock_->start();
    updateClock();
}

void frmMain::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    StatusPanel[4]->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    StatusPanel[5]->setText(QLocale::system().toString(now.time(), QLocale::ShortFormat));
}

void frmMain::Form_Load() {
    moveTree = false;
    restorePlacement();
    entry("mnuMWriteToRadio")->setVisible(app_.BatchWriteEnabled);
    button("MWriteRadio")->setVisible(app_.BatchWriteEnabled);
    ApplyLanguage();
    BuildTree();
    LoadNewDoc();
    fitPending_ = !placementStored_;
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once shown, the sizes of the frame and its parts are known: the window is fitted to
    // the channel window when nothing was stored, and kept on the screen frame and all.
    if (fitPending_) {
        fitPending_ = false;
        fitChannelWindow();
    }
    placeWithFrame();
    // The frame may arrive without the window moving, so no move event tells of it: look
    // again a few times while the window manager settles.
    for (const int ms : {50, 250, 1000, 3000}) QTimer::singleShot(ms, this, [this] { placeWithFrame(); });
}

void frmMain::placeWithFrame() {
    // The window manager adds its frame after the window is shown, often some time later:
    // the first time it is known, the window is kept on the screen frame and all, so that
    // its title bar can always be reached.
    if (placedWithFrame_ || !isVisible()) return;
    if (frameGeometry() == geometry() && QGuiApplication::platformName() == QLatin1String("xcb")) return;
    placedWithFrame_ = true;
    placeOnScreen(geometry());
}

void frmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeWithFrame();
}

QString frmMain::Caption() const {
    return "RV38[" + QString::fromStdString(app_.BandText) + "][" + qs(kFileNameLabel[app_.UiLanguage]) + ":" +
           QString::fromStdString(FileTitleOf(app_.CurrentFileName)) + "]";
}

void frmMain::updateCaption() { setWindowTitle(Caption()); }

void frmMain::ApplyLanguage() {
    const int language = app_.UiLanguage;
    // Panel 3: the port; panel 2 carries the band but stays hidden.
    QString port = qs(kComPortLabel[language]);
    if (naming_ == PortNaming::ComNumbers) port += QString::number(app_.port.comPort);
    else port += " " + QString::fromStdString(app_.port.portName.empty() ? "-" : app_.port.portName);
    StatusPanel[3]->setText(port);
    StatusPanel[2]->setText("RV38[" + QString::fromStdString(app_.BandText) + "]");
    StatusPanel[2]->hide();
    LoadBackground();
    updateCaption();
    for (const auto& m : kMenuTexts) {
        if (auto it = menu.find(qs(m.control)); it != menu.end()) it->second->setText(qs(m.caption[language]));
    }
    entry("mnuToneTips")->setText(QString::fromStdString(LabelById(kToneMenuLabelId, language)));
    for (const auto& b : kToolButtons) {
        if (b.tooltipFrom.empty()) continue;
        button(qs(b.key))->setToolTip(withoutAccelerator(entry(qs(b.tooltipFrom))->text()));
    }
    updateHistoryEntries();
    translations_->apply(language);
}

bool frmMain::OpenDocument(const QString& path) {
    if (link_.engine().running()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!OpenDocumentFile(app_, *this, absolute.toStdString())) return false;
    rememberRecentFile();
    return true;
}

QStringList frmMain::RecentFiles() const {
    QSettings store;
    store.beginGroup(kPlacementSection);
    std::vector<std::string> stored;
    for (const QString& path : store.value(kRecentFilesKey).toStringList()) stored.push_back(path.toStdString());
    QStringList out;
    for (const auto& path : CleanRecentFiles(stored)) out.push_back(QString::fromStdString(path));
    return out;
}

void frmMain::storeRecentFiles(const std::vector<std::string>& list) {
    QStringList paths;
    for (const auto& path : list) paths.push_back(QString::fromStdString(path));
    QSettings store;
    store.beginGroup(kPlacementSection);
    store.setValue(kRecentFilesKey, paths);
    updateRecentEntries();
}

void frmMain::rememberRecentFile() {
    if (app_.Untitled) return;
    std::vector<std::string> list;
    for (const QString& path : RecentFiles()) list.push_back(path.toStdString());
    const QString absolute = QFileInfo(QString::fromStdString(app_.CurrentFileName)).absoluteFilePath();
    storeRecentFiles(RememberRecentFile(std::move(list), absolute.toStdString()));
}

void frmMain::OpenRecentFile(int index) {
    const QStringList list = RecentFiles();
    if (index < 0 || index >= list.size()) return;
    const QString path = list[index];
    if (!QFileInfo(path).isFile()) {
        std::vector<std::string> kept;
        for (const QString& p : list) kept.push_back(p.toStdString());
        storeRecentFiles(ForgetRecentFile(std::move(kept), path.toStdString()));
        app_.ask(Msg::RecentFileMissing, Buttons::OK, Icon::Warning, QDir::toNativeSeparators(path).toStdString());
        return;
    }
    OpenDocument(path);
}

void frmMain::updateRecentEntries() {
    const QStringList list = RecentFiles();
    const std::string home = QDir::homePath().toStdString();
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* recent = recentActions_[i];
        const bool shown = i < list.size();
        recent->setVisible(shown);
        if (!shown) continue;
        recent->setText(QString::fromStdString(RecentFileMenuText(i, list[i].toStdString(), home)));
        recent->setStatusTip(list[i]);
        recent->setToolTip(list[i]);
    }
    if (recentSeparator_) recentSeparator_->setVisible(!list.isEmpty());
}

void frmMain::updateHistoryEntries() {
    const int language = app_.UiLanguage;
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

void frmMain::UndoStep() { stepHistory(false); }
void frmMain::RedoStep() { stepHistory(true); }

void frmMain::stepHistory(bool forward) {
    // An edit still being typed is the newest step.
    StoreOpenEdits();
    app_.CommitStep();
    if (forward ? !app_.History.CanRedo() : !app_.History.CanUndo()) return;
    const StepName* name = forward ? app_.History.RedoName() : app_.History.UndoName();
    const StepName done = name ? *name : StepName{};
    ShowDocumentAfresh([this, forward] {
        if (forward) app_.RedoStep();
        else app_.UndoStep();
    });
    // Values a window settles on opening are no step of their own.
    app_.History.Absorb(app_.Live);
    updateHistoryEntries();
    // What was taken back or done again, where the user looks after pressing a key.
    StatusPanel[1]->setText(qs(forward ? RedoneText(done, app_.UiLanguage) : UndoneText(done, app_.UiLanguage)));
}

void frmMain::ShowDocumentAfresh(const std::function<void()>& change) {
    // The editors show the document afresh as after an open: closed, and opened again where
    // they were, in the same order, the same one in front.
    // The band and group come back with the document's window fields; the grids' current
    // cells are kept here.
    struct OpenWindow {
        ChildKind kind;
        QRect geometry;
        Qt::WindowStates states;
        QPoint cell{-1, -1};  // column, row
    };
    const auto gridOf = [this](ChildKind kind) -> QTableWidget* {
        if (auto* channels = qobject_cast<frmCommChInfo*>(childWindow(kind))) return channels->MSFlexGrid1;
        if (auto* weather = qobject_cast<FrmTVCH*>(childWindow(kind))) return weather->MSFlexGrid1;
        return nullptr;
    };
    // No window at all (none active), or a frame the user closed: its entry may still be
    // there, holding a pointer that was cleared when the frame went.
    const auto kindOf = [this](const QMdiSubWindow* sub) -> std::optional<ChildKind> {
        if (!sub) return std::nullopt;
        for (const auto& [kind, frame] : children_) {
            if (frame == sub && !sub->isHidden()) return kind;
        }
        return std::nullopt;
    };
    std::vector<OpenWindow> open;  // in the order they were opened
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        const auto kind = kindOf(sub);
        if (!kind) continue;
        open.push_back({*kind, sub->geometry(), sub->windowState()});
        if (const QTableWidget* grid = gridOf(*kind)) open.back().cell = {grid->currentColumn(), grid->currentRow()};
    }
    std::vector<ChildKind> stacking;  // from the back to the front
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (const auto kind = kindOf(sub)) stacking.push_back(*kind);
    }
    const std::optional<ChildKind> front = kindOf(mdiArea->activeSubWindow());
    const auto frameOf = [this](ChildKind kind) -> QMdiSubWindow* {
        const auto it = children_.find(kind);
        return it == children_.end() ? nullptr : it->second.data();
    };
    CloseChildWindows();
    change();
    for (const OpenWindow& window : open) ShowChildWindow(window.kind);
    for (const OpenWindow& window : open) {
        if (QMdiSubWindow* sub = frameOf(window.kind)) {
            sub->setWindowState(window.states);
            if (!(window.states & (Qt::WindowMaximized | Qt::WindowMinimized))) sub->setGeometry(window.geometry);
        }
        QTableWidget* grid = gridOf(window.kind);
        if (grid && window.cell.y() >= 0 && window.cell.y() < grid->rowCount() && window.cell.x() >= 0)
            grid->setCurrentCell(window.cell.y(), window.cell.x());
    }
    for (ChildKind kind : stacking) {
        if (QMdiSubWindow* sub = frameOf(kind)) mdiArea->setActiveSubWindow(sub);
    }
    if (QMdiSubWindow* sub = front ? frameOf(*front) : nullptr) mdiArea->setActiveSubWindow(sub);
}

void frmMain::BuildTree() {
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {Label1->text()});
    root->setData(0, Qt::UserRole, "N0");
    const std::map<ChildKind, QString> texts = {
        {ChildKind::Channel, withoutAccelerator(entry("mnuChannelInfo")->text())},
        {ChildKind::Options, withoutAccelerator(entry("mnuOptFeature")->text())},
        {ChildKind::Tones, withoutAccelerator(QString::fromStdString(LabelById(kToneTreeLabelId, app_.UiLanguage)))},
        {ChildKind::Weather, withoutAccelerator(entry("mnuTVChannel")->text())},
    };
    for (const auto& entry : kTreeEntries) {
        auto* item = new QTreeWidgetItem(root, {texts.at(entry.kind)});
        item->setData(0, Qt::UserRole, entry.key);
    }
    root->setExpanded(true);
    // The pane is wide enough for its entries in the current language.
    int widest = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        widest = std::max(widest, TreeView1->fontMetrics().horizontalAdvance(root->child(i)->text(0)));
    }
    const int wanted = widest + 2 * TreeView1->indentation() + 2 * TreeView1->frameWidth() + CommandMove->width() + 24;
    if (Picture1->width() < wanted) Picture1->setFixedWidth(wanted);
}

void frmMain::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    for (const auto& entry : kTreeEntries) {
        if (key == entry.key) ShowChildWindow(entry.kind);
    }
}

void frmMain::Change_Language() {
    ApplyLanguage();
    BuildTree();
}

void frmMain::LoadBackground() {
    const QString file = QString::fromStdString(
        (app_.paths.PictureFolder() / ("BK_" + std::to_string(app_.UiLanguage) + ".jpg")).string());
    QPixmap picture(file);
    if (picture.isNull() || picture.width() < 3 || picture.height() < 3) {
        mdiArea->setBackground(palette().brush(QPalette::Dark));  // no picture: the plain frame
        return;
    }
    // The picture's one-pixel border is left out so the tiles meet without seams.
    mdiArea->setBackground(QBrush(picture.copy(1, 1, picture.width() - 2, picture.height() - 2)));
}

QString frmMain::childCaption(ChildKind kind) const {
    const int language = app_.UiLanguage;
    switch (kind) {
        case ChildKind::Channel: return qs(kChannelWindowCaption[language]);
        case ChildKind::Options: return qs(kOptionsWindowCaption[language]);
        case ChildKind::Tones: return QString::fromStdString(LabelById(kToneWindowLabelId, language));
        case ChildKind::Weather: return qs(kWeatherWindowCaption[language]);
    }
    return {};
}

QWidget* frmMain::childWindow(ChildKind kind) const {
    const auto it = children_.find(kind);
    return it != children_.end() && it->second && !it->second->isHidden() ? it->second->widget() : nullptr;
}

QWidget* frmMain::ShowChildWindow(ChildKind kind) {
    if (auto it = children_.find(kind); it != children_.end()) {
        QPointer<QMdiSubWindow> sub = it->second;
        // A window being closed is already hidden, though not yet gone; a frame whose editor
        // is gone is of no use either: both are replaced by a new window.
        if (sub && !sub->isHidden() && sub->widget()) {
            mdiArea->setActiveSubWindow(sub);
            sub->widget()->setFocus();
            return sub->widget();
        }
        children_.erase(it);
        discardFrame(sub);
    }
    QWidget* window = nullptr;
    if (auto f = factories_.find(kind); f != factories_.end() && f->second) window = f->second(*this);
    const bool placeholder = window == nullptr;
    if (placeholder) {
        window = new QWidget;
        window->setWindowTitle(childCaption(kind));
        window->setMinimumSize(TwipsToPixels(6000, DotsPerInch(this)), TwipsToPixels(4000, DotsPerInch(this)));
    }
    window->setObjectName(kindName(kind));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    children_[kind] = sub;
    window->show();
    Cascade();
    mdiArea->setActiveSubWindow(sub);
    return window;
}

void frmMain::CloseChildWindows() {
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        sub->close();
        // Closing may be refused by an editor; anything still there goes without asking.
        discardFrame(sub);
    }
    children_.clear();
}

void frmMain::CloseChildWindow(ChildKind kind) {
    const auto it = children_.find(kind);
    if (it == children_.end()) return;
    QPointer<QMdiSubWindow> sub = it->second;
    children_.erase(it);
    if (!sub) return;
    sub->close();
    discardFrame(sub);
}

void frmMain::discardFrame(QMdiSubWindow* frame) {
    // A frame still in the area after closing (refused, or left empty) is taken out of it.
    if (frame && mdiArea->subWindowList().contains(frame)) {
        mdiArea->removeSubWindow(frame);
        frame->deleteLater();
    }
}

void frmMain::RefreshRogerLists() {
    if (auto* channels = qobject_cast<frmCommChInfo*>(childWindow(ChildKind::Channel))) channels->ShowRB();
    if (auto* options = qobject_cast<FrmOptFeatures*>(childWindow(ChildKind::Options))) options->ShowRB();
}

void frmMain::Cascade() { mdiArea->cascadeSubWindows(); }

void frmMain::LoadNewDoc() {
    CloseChildWindows();
    LoadDefaultDocument(app_);
    ApplyLanguage();
    ShowChildWindow(ChildKind::Channel);
    updateCaption();
    Cascade();
    app_.History.Absorb(app_.Live);
}

void frmMain::DocumentOpened() {
    ShowChildWindow(ChildKind::Channel);
    updateCaption();
    Change_Language();
    Cascade();
    app_.History.Absorb(app_.Live);
}

void frmMain::CheckLanguage() {
    if (app_.UiLanguage == app_.ShownLanguage) return;
    StoreOpenEdits();
    app_.ShownLanguage = app_.UiLanguage;
    Change_Language();
    CloseChildWindows();
    ShowChildWindow(ChildKind::Channel);
    Cascade();
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckLanguage();
    QMainWindow::changeEvent(event);
}

void frmMain::showPortWindow() {
    FrmComSet window(app_, settingsFile_, ports_, naming_, describe_, this);
    window.exec();
}

void frmMain::showLanguageWindow() {
    FrmSetLanguage window(app_, settingsFile_, this);
    window.exec();
    CheckLanguage();  // as when the main window is active again
}

void frmMain::showRestoreWindow() {
    FrmRestore::Actions actions;
    actions.open = [this](const BackupEntry& backup) {
        return OpenBackupDocument(app_, *this, backup.dataFile().string());
    };
    actions.writeImage = [this](const BackupEntry& backup) {
        FileFailure failure;
        const auto image = ReadBackupImage(backup.image, &failure);
        if (!image) {
            app_.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
            return false;
        }
        radio_->WriteImage(*image);
        return true;
    };
    FrmRestore window(app_.BackupFolder, app_.UiLanguage, std::move(actions), this);
    window.exec();
}

void frmMain::showAbout() { ShowAboutWindow(app_.UiLanguage, app_.dialogs, this); }

void frmMain::restorePlacement() {
    QSettings store;
    store.beginGroup(kPlacementSection);
    std::optional<std::string> values[4];
    placementStored_ = false;
    for (int i = 0; i < 4; ++i) {
        if (store.contains(kPlacementKeys[i])) {
            values[i] = store.value(kPlacementKeys[i]).toString().toStdString();
            placementStored_ = true;
        }
    }
    const Placement p = PlacementFromSettings(values);
    const double dpi = DotsPerInch(this);
    placeOnScreen(QRect(TwipsToPixels(p.left, dpi), TwipsToPixels(p.top, dpi), TwipsToPixels(p.width, dpi),
                        TwipsToPixels(p.height, dpi)));
}

void frmMain::placeOnScreen(const QRect& wanted) {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back(ScreenRect{area.x(), area.y(), area.width(), area.height()});
    }
    // The frame the window manager adds around the window must fit on the screen as well.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QRect outer = wanted.marginsAdded(frame);
    const ScreenRect placed = KeepOnScreen(ScreenRect{outer.x(), outer.y(), outer.width(), outer.height()}, screens);
    const QRect inner = QRect(placed.x, placed.y, placed.width, placed.height).marginsRemoved(frame);
    move(inner.topLeft() - QPoint(frame.left(), frame.top()));
    resize(inner.size());
}

void frmMain::fitChannelWindow() {
    // Without a stored placement the window opens large enough to show the channel window
    // whole, as far as the screen allows.
    const QWidget* channels = childWindow(ChildKind::Channel);
    if (!channels || !channels->parentWidget()) return;
    const QWidget* frame = channels->parentWidget();
    const QSize viewport = mdiArea->contentsRect().size();
    const int growX = std::max(0, frame->x() + frame->width() - viewport.width());
    const int growY = std::max(0, frame->y() + frame->height() - viewport.height());
    if (growX == 0 && growY == 0) return;
    placeOnScreen(QRect(pos(), size() + QSize(growX, growY)));
}

void frmMain::storePlacement() {
    if (isMinimized()) return;
    const double dpi = DotsPerInch(this);
    QSettings store;
    store.beginGroup(kPlacementSection);
    const int values[4] = {PixelsToTwips(pos().x(), dpi), PixelsToTwips(pos().y(), dpi), PixelsToTwips(width(), dpi),
                           PixelsToTwips(height(), dpi)};
    for (int i = 0; i < 4; ++i) store.setValue(kPlacementKeys[i], QString::number(values[i]));
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (link_.engine().running() || !QueryCloseMain(app_, *this)) {
        event->ignore();
        return;
    }
    storePlacement();
    CloseChildWindows();
    event->accept();
}

}  // namespace rv38
