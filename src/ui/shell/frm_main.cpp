#include "ui/shell/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>

#include "core/app/app_context.h"
#include "core/app/window_placement.h"
#include "core/base/main_texts.h"
#include "core/base/text_util.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "platform/qt_speaker.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/radio_commands.h"
#include "ui/shell/document_drop.h"
#include "ui/shell/main_menus.h"
#include "ui/shell/main_placement.h"
#include "ui/shell/recent_files_menu.h"
#include "ui/shell/tree_pane.h"
#include "ui/support/guarded_application.h"
#include "ui/support/qt_text.h"
#include "ui/support/qt_translations.h"

namespace rv38 {

namespace {

// A menu caption without its accelerator marker, for the tree.
QString withoutAccelerator(const QString& caption) {
    return QString::fromStdString(WithoutAccelerator(caption.toStdString()));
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
    Picture1 = new TreePane([this](ChildKind kind) { ShowChildWindow(kind); }, [this] { showTreePane(false); });
    row->addWidget(Picture1);
    row->addWidget(mdiArea, 1);
    setCentralWidget(central);

    editors_ = new EditorArea(
        mdiArea, [this] { return app_.UiLanguage; }, this);
    placement_ = new MainPlacement(*this, *mdiArea, [this]() -> QWidget* {
        QWidget* channels = childWindow(ChildKind::Channel);
        return channels ? channels->parentWidget() : nullptr;
    });
    radio_ = new RadioCommands(app_, link_, naming_, this);
    menus_ = new MainMenus(*this, app_);
    buildStatusBar();

    app_.captionChanged = [this] { updateCaption(); };
    // Whatever saved the document (Save, Save As, the save question of another command), it
    // is one of the recent files.
    app_.documentSaved = [this] { menus_->recentFiles().rememberCurrent(); };
    // A read replaces the document: the other editors close first, the channel window shows
    // the document read.
    connect(&link_, &QtLinkHost::readDecoding, this, [this] { editors_->closeAllBut(ChildKind::Channel); });
    connect(&link_, &QtLinkHost::readDecoded, this, [this] {
        Change_Language();
        showChannelWindowAfresh();
        app_.SettleShown();
    });
    app_.beforeHandOver = [this] { link_.close(); };
    // Whatever a user's action changed in the document is one step of the edit history.
    if (auto* guarded = qobject_cast<GuardedApplication*>(QCoreApplication::instance())) {
        // A change made between two inputs (a list's popup stores its choice from a deferred
        // event) belongs to the action before, under the name it was given; a name without a
        // change is no name for the next action.
        const auto commit = [this] { app_.CommitStep(); };
        nameOnInput_ = connect(guarded, &GuardedApplication::inputStarting, this, commit);
        commitOnInput_ = connect(guarded, &GuardedApplication::inputHandled, this, commit);
    }
    app_.historyChanged = [this] {
        menus_->updateHistory(app_.UiLanguage);
        // A new step (or another document) makes what the status bar says of the last undo
        // or redo stale; an undo or redo says what it did once it is done.
        StatusPanel[1]->clear();
    };
    translations_ = std::make_unique<QtTranslations>();
    new DocumentDrop(this, [this](const QString& path) { OpenDocument(path); });

    setChildFactory(ChildKind::Channel, [](frmMain& main) -> QWidget* { return new frmCommChInfo(main.app()); });
    setChildFactory(ChildKind::Options, [](frmMain& main) -> QWidget* {
        FrmOptFeatures::Hooks hooks;
        // Public flags copied into the channels: an open channel window shows them where it
        // stands. The windows keep their places and order: the options window the user is
        // working in stays on top and keeps the focus, so the next clicks land where aimed.
        // A closed channel window shows the flags when it opens.
        hooks.publicFlagsChanged = [&main] {
            if (auto* channels = qobject_cast<frmCommChInfo*>(main.childWindow(ChildKind::Channel))) {
                channels->StoreOpenEdit();  // a frequency still being typed is kept, as on closing
                channels->ShowDocument();
            }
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

void frmMain::StoreOpenEdits() { editors_->storeOpenEdits(); }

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

void frmMain::setChildFactory(ChildKind kind, ChildFactory factory) {
    editors_->setFactory(kind, [this, factory = std::move(factory)]() -> QWidget* { return factory(*this); });
}

QAction* frmMain::entry(const QString& name) const { return menus_->entry(name); }
QAction* frmMain::button(const QString& key) const { return menus_->button(key); }

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    if (key == "新建") LoadNewDocAfterQuestion(app_, *this);
    else if (key == "打开") mnuFileOpen_Click(app_, *this);
    else if (key == "保存") mnuFileSave_Click(app_, *this);
    else if (key == "Undo") UndoStep();
    else if (key == "Redo") RedoStep();
    else if (key == "ReadRadio") readFromRadio();
    else if (key == "CommSet") entry("mnuComm")->trigger();
    else if (key == "WriteRadio") radio_->mnuWriteToRadio_Click();
    else if (key == "About") entry("mnuHelpAbout")->trigger();
    // "MWriteRadio" and unknown keys do nothing.
}

void frmMain::TreeView1_NodeClick(QTreeWidgetItem* node) { Picture1->choose(node); }

void frmMain::showTreePane(bool shown) {
    Picture1->setVisible(shown);
    entry("mnuTreeView")->setChecked(shown);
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
    const bool stored = placement_->restore();
    entry("mnuMWriteToRadio")->setVisible(app_.BatchWriteEnabled);
    button("MWriteRadio")->setVisible(app_.BatchWriteEnabled);
    ApplyLanguage();
    BuildTree();
    LoadNewDoc();
    fitPending_ = !stored;
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    placement_->shown(std::exchange(fitPending_, false));
}

void frmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placement_->moved();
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
    menus_->relabel(language);
    translations_->apply(language);
}

bool frmMain::OpenDocument(const QString& path) {
    if (link_.engine().running()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!OpenDocumentFile(app_, *this, absolute.toStdString())) return false;
    menus_->recentFiles().rememberCurrent();
    return true;
}

QStringList frmMain::RecentFiles() const { return menus_->recentFiles().list(); }
void frmMain::OpenRecentFile(int index) { menus_->recentFiles().openEntry(index); }

void frmMain::UndoStep() { stepHistory(false); }
void frmMain::RedoStep() { stepHistory(true); }

void frmMain::stepHistory(bool forward) {
    // An edit still being typed is the newest step.
    StoreOpenEdits();
    app_.CommitStep();
    if (forward ? !app_.History.CanRedo() : !app_.History.CanUndo()) return;
    const StepName* name = forward ? app_.History.RedoName() : app_.History.UndoName();
    const StepName done = name ? *name : StepName{};
    const std::optional<std::size_t> slot = forward ? app_.History.RedoSlot() : app_.History.UndoSlot();
    ShowDocumentAfresh([&] {
        if (forward) app_.RedoStep();
        else app_.UndoStep();
        if (slot) turnToSlot(*slot);
    });
    // Values a window settles on showing are no step of their own.
    app_.SettleShown();
    menus_->updateHistory(app_.UiLanguage);
    // What was taken back or done again, where the user looks after pressing a key.
    StatusPanel[1]->setText(qs(forward ? RedoneText(done, app_.UiLanguage) : UndoneText(done, app_.UiLanguage)));
}

void frmMain::turnToSlot(std::size_t slot) {
    // A change the user cannot see is shown: the channel window turns to its band and group
    // and to the channel, when it is open and shows another group.
    const auto* channels = qobject_cast<frmCommChInfo*>(childWindow(ChildKind::Channel));
    if (!channels) return;
    const auto [bank, group, channel] = ChannelStore::PlaceOf(slot);
    if (bank == channels->bank() && group == channels->group()) return;
    RadioSettings& shown = app_.Live.Settings;
    shown.WorkBand = static_cast<int16_t>(bank);
    shown.CurrentPos[bank][0] = static_cast<int16_t>(group);
    const int number = app_.Live.Store(bank, group, channel).ChNo;
    if (number >= 1 && number <= GridRows(bank, group)) shown.CurrentPos[bank][group] = static_cast<int16_t>(number);
}

void frmMain::ShowDocumentAfresh(const std::function<void()>& change) {
    change();
    editors_->showDocument();
}

QWidget* frmMain::childWindow(ChildKind kind) const { return editors_->window(kind); }
QWidget* frmMain::ShowChildWindow(ChildKind kind) {
    if (childWindow(kind)) return editors_->show(kind);
    // What the user changed before, an edit still open included, is a step of its own; the
    // values the window settles on opening are none.
    StoreOpenEdits();
    app_.CommitStep();
    QWidget* window = editors_->show(kind);
    app_.SettleShown();
    return window;
}
void frmMain::CloseChildWindows() { editors_->closeAll(); }
void frmMain::CloseChildWindow(ChildKind kind) { editors_->close(kind); }
void frmMain::CloseEditorsBeforeOpen() { editors_->closeAllBut(ChildKind::Channel); }
void frmMain::Cascade() { editors_->cascade(); }

void frmMain::RefreshRogerLists() {
    if (auto* channels = qobject_cast<frmCommChInfo*>(childWindow(ChildKind::Channel))) channels->ShowRB();
    if (auto* options = qobject_cast<FrmOptFeatures*>(childWindow(ChildKind::Options))) options->ShowRB();
}

void frmMain::showChannelWindowAfresh() {
    // The channel window, when open, shows the document where it is; otherwise it opens.
    // Either way the windows are cascaded, as after opening.
    if (auto* channels = qobject_cast<frmCommChInfo*>(childWindow(ChildKind::Channel))) {
        channels->ShowDocument();
        ShowChildWindow(ChildKind::Channel);
    } else {
        ShowChildWindow(ChildKind::Channel);
    }
    Cascade();
}

void frmMain::LoadNewDoc() {
    editors_->closeAllBut(ChildKind::Channel);
    LoadDefaultDocument(app_);
    ApplyLanguage();
    showChannelWindowAfresh();
    updateCaption();
    app_.SettleShown();
}

void frmMain::DocumentOpened() {
    editors_->closeAllBut(ChildKind::Channel);
    showChannelWindowAfresh();
    updateCaption();
    Change_Language();
    app_.SettleShown();
}

void frmMain::CheckLanguage() {
    if (app_.UiLanguage == app_.ShownLanguage) return;
    StoreOpenEdits();
    app_.ShownLanguage = app_.UiLanguage;
    Change_Language();
    editors_->closeAllBut(ChildKind::Channel);
    editors_->reframe(ChildKind::Channel);
    showChannelWindowAfresh();
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckLanguage();
    QMainWindow::changeEvent(event);
}

void frmMain::BuildTree() {
    Picture1->build(
        {
            {ChildKind::Channel, withoutAccelerator(entry("mnuChannelInfo")->text())},
            {ChildKind::Options, withoutAccelerator(entry("mnuOptFeature")->text())},
            {ChildKind::Tones,
             withoutAccelerator(QString::fromStdString(LabelById(kToneTreeLabelId, app_.UiLanguage)))},
            {ChildKind::Weather, withoutAccelerator(entry("mnuTVChannel")->text())},
        },
        withoutAccelerator(qs(kButtonClose[app_.UiLanguage])), qs(kTreeWidthName[app_.UiLanguage]));
}

void frmMain::Change_Language() {
    ApplyLanguage();
    BuildTree();
}

void frmMain::LoadBackground() {
    editors_->tileBackground(QString::fromStdString(
        (app_.paths.PictureFolder() / ("BK_" + std::to_string(app_.UiLanguage) + ".jpg")).string()));
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (link_.engine().running() || !QueryCloseMain(app_, *this)) {
        event->ignore();
        return;
    }
    placement_->store();
    CloseChildWindows();
    event->accept();
}

}  // namespace rv38
