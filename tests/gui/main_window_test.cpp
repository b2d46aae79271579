// The main window with real widgets: menus, toolbar, tree, file commands, language switch,
// placement, and a read from the radio simulator through the menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <fstream>
#include <map>

#include "core/app/window_placement.h"
#include "core/codec/channel_codec.h"
#include "core/editing/options/option_catalogue.h"
#include "core/files/backups.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/interchange/csv_commands.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/main_window_fixture.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_restore.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_set_language.h"
#include "ui/shell/tree_pane.h"
#include "ui/support/qt_dialogs.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

using namespace std::chrono_literals;

struct MainWindow : test::MainWindowFixture {
    // A document of random channels and settings saved as `path`, from another program.
    static void saveRandomDocument(const std::string& path, unsigned seed) {
        test::AppFixture maker;
        maker.app->Live = test::RandomDocument(seed);
        maker.app->CurrentFileName = path;
        ASSERT_TRUE(SaveDataFile(*maker.app));
    }
    // The window's parts, as a user finds them.
    QMdiArea* mdi() const { return window->findChild<QMdiArea*>("mdiArea"); }
    QTreeWidget* tree() const { return window->findChild<QTreeWidget*>("TreeView1"); }
    QToolBar* toolbar() const { return window->findChild<QToolBar*>("tbToolBar"); }
    QWidget* pane() const { return window->findChild<TreePane*>(); }
    QWidget* splitter() const { return window->findChild<QWidget*>("CommandMove"); }
    QLabel* panel(int i) const { return window->findChild<QLabel*>(QString("sbPanel%1").arg(i)); }
    QStringList openWindows() {
        QStringList titles;
        for (QMdiSubWindow* sub : mdi()->subWindowList()) titles << sub->widget()->objectName();
        return titles;
    }
    // A click on a tree entry where the user sees it.
    void clickTree(const QString& key) {
        QTreeWidgetItem* item = treeItem(key);
        const QRect rect = tree()->visualItemRect(item);
        ASSERT_TRUE(rect.isValid()) << key.toStdString();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Lets windows closed with deleteLater go.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QTreeWidgetItem* treeItem(const QString& key) {
        QTreeWidgetItem* root = tree()->topLevelItem(0);
        if (key == "N0") return root;
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->data(0, Qt::UserRole).toString() == key) return root->child(i);
        }
        return nullptr;
    }
};

TEST_F(MainWindow, StartsWithItsCaptionMenusToolbarTreeAndChannelWindow) {
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:new.dat]");
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});

    struct Entry {
        const char* name;
        const char* text;
    };
    const Entry entries[] = {
        {"mnuFile", "&File"},
        {"mnuFileNew", "&New"},
        {"mnuFileOpen", "&Open"},
        {"mnuFileSave", "&Save"},
        {"mnuFileSaveAs", "Save &As"},
        {"mnuFileExit", "E&xit"},
        {"mnuEdit", "&Edit"},
        {"mnuChannelInfo", "&Channel Information"},
        {"mnuTVChannel", "&Weather Channel"},
        {"mnuOptFeature", "&Option Features"},
        {"mnuToneTips", "&Roger Beep"},
        {"mnuProgram", "&Program"},
        {"mnuReadFromRadio", "&Read from Radio"},
        {"mnuWriteToRadio", "&Write to Radio"},
        {"mnuSet", "&Setup"},
        {"mnuComm", "&Communication Port"},
        {"mnuLanguage", "&Language Setup"},
        {"MnuInitial", "&Initial Setting"},
        {"mnuView", "&View"},
        {"mnuTreeView", "Tree &View"},
        {"mnuViewToolbar", "&Toolbar"},
        {"mnuViewStatusBar", "&Status Bar"},
        {"mnuWindow", "&Window"},
        {"mnuWindowCascade", "&Cascade"},
        {"mnuCloseAll", "Close All &Windows"},
        {"mnuHelp", "&Help"},
        {"mnuHelpAbout", "&About RV38"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(entry(e.name)->text(), e.text) << e.name;
        EXPECT_TRUE(entry(e.name)->isVisible()) << e.name;
    }
    EXPECT_FALSE(entry("mnuMWriteToRadio")->isVisible());
    EXPECT_EQ(entry("mnuFileNew")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(entry("mnuFileOpen")->shortcut(), QKeySequence("Ctrl+O"));
    for (const char* checked : {"mnuTreeView", "mnuViewToolbar", "mnuViewStatusBar"}) {
        EXPECT_TRUE(entry(checked)->isChecked()) << checked;
    }

    struct Button {
        const char* key;
        const char* caption;
        const char* tooltip;
    };
    const Button buttons[] = {
        // The tooltips are the menu captions without their accelerator marker.
        {"新建", "New", "New"},
        {"打开", "Open", "Open"},
        {"保存", "Save", "Save"},
        {"ReadRadio", "Read", "Read from Radio"},
        {"CommSet", "Comm", "Communication Port"},
        {"WriteRadio", "Write", "Write to Radio"},
        {"About", "Help", "About RV38"},
    };
    for (const auto& b : buttons) {
        QAction* button = window->button(QString::fromUtf8(b.key));
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.tooltip);
        EXPECT_TRUE(button->isVisible()) << b.key;
    }
    EXPECT_FALSE(window->button("MWriteRadio")->isVisible());

    // Tree: the root and its four entries in order.
    QTreeWidgetItem* root = treeItem("N0");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "RV38");
    EXPECT_TRUE(root->isExpanded());
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i) texts << root->child(i)->text(0);
    EXPECT_EQ(texts, (QStringList{"Channel Information", "Option Features", "Roger Beep", "Weather Channel"}));

    // Status bar: the port, the hidden band panel, date and time.
    EXPECT_EQ(panel(3)->text(), "COM -");
    EXPECT_TRUE(panel(2)->isHidden());
    EXPECT_EQ(panel(2)->text(), "RV38[28.0000 - 29.7000 MHz]");
    EXPECT_FALSE(panel(4)->text().isEmpty());
    EXPECT_FALSE(panel(5)->text().isEmpty());
}

TEST_F(MainWindow, TreeAndMenuOpenEachWindowOnceAndBringItToTheFront) {
    window->TreeView1_NodeClick(treeItem("N12"));
    window->TreeView1_NodeClick(treeItem("N13"));
    EXPECT_EQ(window->childWindow(ChildKind::Tones)->windowTitle(), "Roger Beep");
    EXPECT_EQ(window->childWindow(ChildKind::Weather)->windowTitle(), "Weather Channel");
    window->TreeView1_NodeClick(treeItem("N12"));
    EXPECT_EQ(openWindows().count("FrmToneTips"), 1);
    EXPECT_EQ(mdi()->activeSubWindow()->widget()->objectName(), "FrmToneTips");
    entry("mnuOptFeature")->trigger();
    entry("mnuOptFeature")->trigger();
    EXPECT_EQ(openWindows().count("FrmOptFeatures"), 1);
    EXPECT_EQ(window->childWindow(ChildKind::Options)->windowTitle(), "Optional Features");
    window->TreeView1_NodeClick(treeItem("N0"));  // the root does nothing
    EXPECT_EQ(openWindows().size(), 4);
    entry("mnuCloseAll")->trigger();
    EXPECT_TRUE(openWindows().isEmpty());
}

// Alt+H opens the Help menu from any editor; no button of an editor takes the key.
TEST_F(MainWindow, AltHOpensTheHelpMenuFromEveryEditor) {
    window->activateWindow();
    for (const char* name : {"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"}) {
        SCOPED_TRACE(name);
        entry(name)->trigger();
        settle();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_H, Qt::AltModifier);
        settle();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        EXPECT_EQ(popup->objectName(), "mnuHelp");
        popup->close();
        settle();
    }
}

// A window opened or brought forward from the menu is ready for the keyboard: the focus is
// on its first control, or stays on the control of it the user was on.
TEST_F(MainWindow, AWindowFromTheMenuHasTheFocusOnAControl) {
    window->activateWindow();
    for (const char* name : {"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"}) {
        SCOPED_TRACE(name);
        entry(name)->trigger();
        QWidget* editor = mdi()->activeSubWindow()->widget();
        QWidget* focus = editor->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(editor->isAncestorOf(focus) && (focus->focusPolicy() & Qt::TabFocus))
            << focus->metaObject()->className();
    }
    auto* channel = qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel));
    channel->MSFlexGrid1->setFocus();
    entry("mnuOptFeature")->trigger();
    entry("mnuChannelInfo")->trigger();
    EXPECT_EQ(channel->focusWidget(), channel->MSFlexGrid1);
}

// The keyboard reaches every menu entry: no two entries of a menu share their letter, in
// either language, disabled ones included (the menu counts them), and Alt+E, R opens the
// roger-beep window.
TEST_F(MainWindow, EveryMenuEntryHasALetterOfItsOwn) {
    f.app->SingleLanguage = false;
    for (const int language : {kChinese, kEnglish}) {
        f.app->UiLanguage = static_cast<int16_t>(language);
        window->CheckLanguage();
        for (QAction* top : window->menuBar()->actions()) {
            std::map<QChar, QString> taken;
            for (QAction* a : top->menu()->actions()) {
                const QString text = a->text();
                const qsizetype at = text.indexOf('&');
                if (a->isSeparator() || at < 0 || at + 1 >= text.size()) continue;
                const QChar letter = text.at(at + 1).toLower();
                EXPECT_FALSE(taken.contains(letter)) << top->text().toStdString() << ": " << text.toStdString()
                                                     << " and " << taken[letter].toStdString();
                taken[letter] = text;
            }
        }
    }
    entry("mnuCloseAll")->trigger();
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    QTRY_VERIFY(window->childWindow(ChildKind::Tones) != nullptr);
}

// Each editor's own Close button closes the whole child window; the window opens again
// from the menu and from the tree and takes edits that a save writes.
TEST_F(MainWindow, EditorsCloseWithTheirOwnButtonAndOpenAgain) {
    struct Case {
        ChildKind kind;
        const char* menuEntry;
        const char* treeKey;
        std::function<QPushButton*(QWidget*)> closeButton;
        std::function<void(QWidget*)> edit;
        std::function<bool(const Document&)> edited;
    };
    const Case cases[] = {
        {ChildKind::Channel, "mnuChannelInfo", "N1",
         [](QWidget* w) { return qobject_cast<frmCommChInfo*>(w)->CommandClose; },
         [](QWidget* w) {
             auto* c = qobject_cast<frmCommChInfo*>(w);
             c->MSFlexGrid1->setCurrentCell(2, 0);
             c->EnterGridEdit();
             QTest::keyClicks(c->Text1, "28.4");
             QTest::keyClick(c->Text1, Qt::Key_Return);  // on to the next column
             QTest::keyClick(c->Text1, Qt::Key_Return);  // on to the next row: stored
         },
         [](const Document& d) { return d.Store(1, 1, 3).Valid == 1 && d.Store(1, 1, 3).TxFreq.str() == "284000  "; }},
        {ChildKind::Options, "mnuOptFeature", "N2",
         [](QWidget* w) { return qobject_cast<FrmOptFeatures*>(w)->CommandClose; },
         [](QWidget* w) {
             auto* o = qobject_cast<FrmOptFeatures*>(w);
             o->Text5->setFocus();
             o->Text5->selectAll();
             QTest::keyClicks(o->Text5, "3");
             QTest::keyClick(o->Text5, Qt::Key_Return);
         },
         [](const Document& d) { return d.Settings.TxOffset == 30000; }},
        {ChildKind::Tones, "mnuToneTips", "N12", [](QWidget* w) { return qobject_cast<FrmToneTips*>(w)->CommandClose; },
         [](QWidget* w) {
             QComboBox* length = qobject_cast<FrmToneTips*>(w)->Combo4[0];
             length->setFocus();
             QTest::keyClick(length, Qt::Key_Down);
         },
         [](const Document& d) { return d.Settings.Tones[1].Step[1].Length != 0; }},
        {ChildKind::Weather, "mnuTVChannel", "N13", [](QWidget* w) { return qobject_cast<FrmTVCH*>(w)->CommandClose; },
         [](QWidget* w) {
             auto* t = qobject_cast<FrmTVCH*>(w);
             t->EditCell(3, 1);
             t->Text1->selectAll();
             QTest::keyClicks(t->Text1, "162.4");
             QTest::keyClick(t->Text1, Qt::Key_Return);
         },
         [](const Document& d) { return d.Settings.Broadcast[3].Used == 1 && d.Settings.Broadcast[3].Freq == 162.4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuEntry);
        entry(c.menuEntry)->trigger();
        QWidget* editor = window->childWindow(c.kind);
        ASSERT_NE(editor, nullptr);
        const qsizetype before = mdi()->subWindowList().size();
        QTest::mouseClick(c.closeButton(editor), Qt::LeftButton);
        settle();
        EXPECT_EQ(window->childWindow(c.kind), nullptr);
        EXPECT_EQ(mdi()->subWindowList().size(), before - 1) << "an empty frame was left";

        entry(c.menuEntry)->trigger();
        editor = window->childWindow(c.kind);
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(c.closeButton(editor), Qt::LeftButton);
        settle();
        clickTree(c.treeKey);
        clickTree(c.treeKey);  // a second click brings the same window to the front
        editor = window->childWindow(c.kind);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(mdi()->subWindowList().size(), before);
        c.edit(editor);
        EXPECT_TRUE(c.edited(f.app->Live));
    }
    const std::string saved = (f.dir.path() / "edited.dat").string();
    f.dialogs.file(saved);
    entry("mnuFileSaveAs")->trigger();
    EXPECT_FALSE(IsModified(*f.app));
    test::AppFixture other;
    ASSERT_EQ(OpenDataFile(*other.app, saved), OpenResult::Loaded);
    for (const Case& c : cases) EXPECT_TRUE(c.edited(other.app->Live)) << c.menuEntry;
}

// What is still being typed goes into the document before a command asks about it.
TEST_F(MainWindow, AnEditStillOpenIsStoredBeforeTheSaveQuestion) {
    auto* channels = qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel));
    ASSERT_NE(channels, nullptr);
    channels->MSFlexGrid1->setCurrentCell(1, 0);
    channels->EnterGridEdit();
    QTest::keyClicks(channels->Text1, "29.5");
    ASSERT_TRUE(channels->Text1->isVisible());
    entry("mnuTVChannel")->trigger();
    auto* weather = qobject_cast<FrmTVCH*>(window->childWindow(ChildKind::Weather));
    weather->EditCell(7, 1);
    weather->Text1->selectAll();
    QTest::keyClicks(weather->Text1, "162.5");
    ASSERT_TRUE(weather->Text1->isVisible());

    // Toolbar New: the question sees both edits; Cancel keeps everything.
    f.dialogs.answer(Answer::Cancel);
    QTest::mouseClick(toolbar()->widgetForAction(window->button("新建")), Qt::LeftButton);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"File has been modify,save it now?"});
    EXPECT_EQ(f.app->Live.Store(1, 1, 2).TxFreq.str(), "295000  ");
    EXPECT_EQ(f.app->Live.Settings.Broadcast[7].Freq, 162.5);

    // Exit saves them with Yes, through Save As as the document is untitled.
    const std::string saved = (f.dir.path() / "exit.dat").string();
    f.dialogs.answer(Answer::Yes).file(saved);
    entry("mnuFileExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    test::AppFixture other;
    ASSERT_EQ(OpenDataFile(*other.app, saved), OpenResult::Loaded);
    EXPECT_EQ(other.app->Live.Store(1, 1, 2).TxFreq.str(), "295000  ");
    EXPECT_EQ(other.app->Live.Settings.Broadcast[7].Freq, 162.5);
    window.reset();
}

// A failed save on closing keeps the program open with the document.
TEST_F(MainWindow, AFailedSaveOnClosingKeepsTheWindowOpen) {
    f.app->Live.Settings.Options.Tot = 9;
    f.app->CurrentFileName = (f.dir.path() / "no-such-folder" / "club.dat").string();
    f.app->Untitled = false;
    f.dialogs.answer(Answer::Yes);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(f.dialogs.texts().back(), "file error.");
    EXPECT_FALSE(f.dialogs.shown.back().detail.empty());
    EXPECT_TRUE(IsModified(*f.app));
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
}

// The splitter is a handle over the pane's whole height.
TEST_F(MainWindow, TheSplitterSpansThePaneAndDragsAnywhereOnIt) {
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter()->height(), pane()->height());
    EXPECT_EQ(splitter()->cursor().shape(), Qt::SizeHorCursor);
    const int width = pane()->width();
    const QPoint low(0, splitter()->height() - 10);  // far below a button's height
    QTest::mousePress(splitter(), Qt::LeftButton, {}, low);
    QMouseEvent move(QEvent::MouseMove, QPointF(low + QPoint(40, 0)),
                     splitter()->mapToGlobal(QPointF(low + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(splitter(), &move);
    QTest::mouseRelease(splitter(), Qt::LeftButton, {}, low + QPoint(40, 0));
    EXPECT_EQ(pane()->width(), width + 40);
}

TEST_F(MainWindow, NewAsksAndSoDoTheToolbarsNewAndInitialSettingWhenModified) {
    f.app->Live.Settings.Options.Tot = 9;
    f.dialogs.answer(Answer::Cancel);
    entry("mnuFileNew")->trigger();
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"All data will be cleared."});
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);

    // The toolbar's New, clicked as the user does, and Setup > Initial Setting ask the save
    // question first; Cancel keeps the document, No replaces it.
    QWidget* newButton = toolbar()->widgetForAction(window->button("新建"));
    ASSERT_NE(newButton, nullptr);
    f.dialogs.shown.clear();
    f.dialogs.answer(Answer::Cancel);
    QTest::mouseClick(newButton, Qt::LeftButton);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"File has been modify,save it now?"});
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);
    f.dialogs.answer(Answer::Cancel);
    entry("MnuInitial")->trigger();
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);
    f.dialogs.answer(Answer::No);
    QTest::mouseClick(newButton, Qt::LeftButton);
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 0);
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});

    // An unmodified document is replaced at once.
    f.dialogs.shown.clear();
    entry("MnuInitial")->trigger();
    QTest::mouseClick(newButton, Qt::LeftButton);
    EXPECT_TRUE(f.dialogs.shown.empty());
    window->tbToolBar_ButtonClick("NoSuchKey");  // nothing happens
}

// Ctrl+S saves, wherever the focus is, as on the rest of the desktop.
TEST_F(MainWindow, CtrlSSavesTheDocument) {
    const std::string club = (f.dir.path() / "club.dat").string();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    f.dialogs.file(club);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);  // untitled: Save As
    ASSERT_FALSE(f.app->Untitled);
    f.app->Live.Settings.Options.Tot = 4;
    ASSERT_TRUE(IsModified(*f.app));
    f.dialogs.answer(Answer::OK);  // the overwrite question
    auto* channels = qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel));
    ASSERT_NE(channels, nullptr);
    channels->MSFlexGrid1->setFocus();
    QTest::keyClick(channels->MSFlexGrid1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(IsModified(*f.app));
    EXPECT_TRUE(entry("mnuFileSave")->shortcut().matches(QKeySequence::Save));
}

TEST_F(MainWindow, OpenAndSaveThroughTheMenus) {
    // Save on the untitled start-up document goes to Save As.
    const std::string club = (f.dir.path() / "club.dat").string();
    f.dialogs.file(club);
    entry("mnuFileSave")->trigger();
    EXPECT_FALSE(f.app->Untitled);
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:club.dat]");

    // On a file it asks to overwrite, naming the bare file in double quotes.
    f.dialogs.answer(Answer::Cancel);
    entry("mnuFileSave")->trigger();
    EXPECT_EQ(f.dialogs.shown.back().text, "\"club.dat\"file will be Overwrite,Continue?");

    // A refused open keeps the file name and the document.
    const std::string bad = (f.dir.path() / "bad.dat").string();
    std::ofstream(bad) << "XXXX";
    f.app->Live.Settings.Options.Tot = 4;
    const Document before = f.app->Live;
    f.dialogs.answer(Answer::No);  // do not save the change first
    f.dialogs.file(bad);
    entry("mnuFileOpen")->trigger();
    EXPECT_EQ(f.dialogs.shown.back().text, "Unknown version Of DataFile!");
    EXPECT_EQ(f.app->CurrentFileName, club);
    EXPECT_EQ(f.app->Live, before);
    EXPECT_TRUE(openWindows().isEmpty()) << "the editor windows stay closed";

    // Cancel at the save question stops the open before the dialog.
    f.dialogs.answer(Answer::Cancel);
    entry("mnuFileOpen")->trigger();
    EXPECT_TRUE(f.dialogs.allAnswered());

    // Opening the saved file replaces the document and shows the channel window.
    f.dialogs.answer(Answer::No);
    f.dialogs.file(club);
    entry("mnuFileOpen")->trigger();
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 0);
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:club.dat]");
}

// ---- Documents from anywhere: the command line, drops and the recent files ------------

// The File menu's recent entries as the user sees them.
QStringList recentEntries(frmMain& window) {
    QStringList texts;
    for (int i = 1; i <= 6; ++i) {
        auto* action = window.findChild<QAction*>(QString("mnuFileRecent%1").arg(i));
        if (action && action->isVisible()) texts << action->text();
    }
    return texts;
}

// Drags a file onto `target` and lets go; true when the window took the drag.
bool dropFile(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();  // the open runs once the drop has ended
    return drop.isAccepted();
}

TEST_F(MainWindow, RecentFilesListOpenedAndSavedDocumentsAndForgetMissingOnes) {
    EXPECT_TRUE(recentEntries(*window).isEmpty());
    const QString folder = QString::fromStdString(f.dir.path().string());
    const std::string club = (f.dir.path() / "club.dat").string();
    const std::string car = (f.dir.path() / "car.dat").string();
    f.dialogs.file(club);
    entry("mnuFileSaveAs")->trigger();
    f.app->Live.Settings.Options.Tot = 3;
    f.dialogs.file(car);
    entry("mnuFileSaveAs")->trigger();
    EXPECT_EQ(recentEntries(*window), (QStringList{"&1 car.dat  (" + folder + ")", "&2 club.dat  (" + folder + ")"}));

    // Kept with the placement: the next start lists them too; choosing one opens it.
    closeWithoutQuestion();
    open();
    EXPECT_EQ(recentEntries(*window).size(), 2);
    window->findChild<QAction*>("mnuFileRecent2")->trigger();
    EXPECT_EQ(f.app->CurrentFileName, club);
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 0);
    EXPECT_EQ(window->RecentFiles(), (QStringList{QString::fromStdString(club), QString::fromStdString(car)}));

    // A file gone since: a message, and it leaves the list; the document stays.
    std::filesystem::remove(car);
    window->findChild<QAction*>("mnuFileRecent2")->trigger();
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::RecentFileMissing);
    EXPECT_NE(f.dialogs.shown.back().detail.find("car.dat"), std::string::npos);
    EXPECT_EQ(recentEntries(*window).size(), 1);
    EXPECT_EQ(f.app->CurrentFileName, club);
}

TEST_F(MainWindow, ADroppedDocumentOpensAfterTheSaveQuestionAndOtherFilesAreRefused) {
    const std::string club = (f.dir.path() / "club.dat").string();
    f.app->Live.Settings.Options.Tot = 5;
    f.app->CurrentFileName = club;
    ASSERT_TRUE(SaveDataFile(*f.app));
    MakeDefaultDocument(*f.app);
    window->LoadNewDoc();
    f.app->Live.Settings.Options.Tot = 2;  // a change not saved yet

    // Onto a text box of the channel window, which would otherwise take it as text.
    auto* channels = qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel));
    ASSERT_NE(channels, nullptr);
    QWidget* target = channels->findChild<QLineEdit*>();
    ASSERT_NE(target, nullptr);
    std::ofstream((f.dir.path() / "notes.txt").string()) << "x";
    EXPECT_FALSE(dropFile(target, QString::fromStdString((f.dir.path() / "notes.txt").string())));

    f.dialogs.answer(Answer::Cancel);
    EXPECT_TRUE(dropFile(target, QString::fromStdString(club)));
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 2);
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::SaveModified);

    f.dialogs.answer(Answer::No);
    EXPECT_TRUE(dropFile(mdi()->viewport(), QString::fromStdString(club)));
    EXPECT_EQ(f.app->CurrentFileName, club);
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 5);
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:club.dat]");
    EXPECT_EQ(window->RecentFiles(), QStringList{QString::fromStdString(club)});
}

TEST_F(MainWindow, ARefusedDocumentFromTheCommandLineLeavesTheStartUpDocument) {
    const QString bad = QString::fromStdString((f.dir.path() / "bad.dat").string());
    std::ofstream(bad.toStdString()) << "XXXX";
    const Document before = f.app->Live;
    EXPECT_FALSE(window->OpenDocument(bad));
    EXPECT_EQ(f.dialogs.shown.back().text, "Unknown version Of DataFile!");
    EXPECT_EQ(f.app->Live, before);
    EXPECT_TRUE(f.app->Untitled);
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:new.dat]");
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
    EXPECT_TRUE(window->RecentFiles().isEmpty());
}

TEST_F(MainWindow, ClosingAsksToSaveAndCancelKeepsTheWindow) {
    f.app->Live.Settings.Options.Tot = 4;
    f.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(f.dialogs.shown.back().text, "File has been modify,save it now?");
    EXPECT_EQ(f.dialogs.shown.back().buttons, Buttons::YesNoCancel);

    f.dialogs.answer(Answer::No);
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindow, PlacementFitsTheChannelWindowOnTheFirstStartAndIsRestoredAfterwards) {
    const double dpi = window->screen()->logicalDotsPerInch();
    const QRect screen = window->screen()->availableGeometry();
    // Nothing stored: large enough for the channel window, as far as the screen allows, in
    // either language (Chinese text is taller).
    for (int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        if (language == kChinese) {
            closeWithoutQuestion();
            QSettings().clear();
            f.app->SingleLanguage = false;
            f.app->UiLanguage = kChinese;
            open();
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->frameGeometry().width();
        const QWidget* channelFrame = window->childWindow(ChildKind::Channel)->parentWidget();
        const QSize room = mdi()->contentsRect().size();
        const bool fullWidth = window->frameGeometry().width() == screen.width();
        const bool fullHeight = window->frameGeometry().height() == screen.height();
        EXPECT_TRUE(channelFrame->geometry().right() < room.width() || fullWidth)
            << channelFrame->geometry().right() << " " << room.width() << " " << screen.width();
        EXPECT_TRUE(channelFrame->geometry().bottom() < room.height() || fullHeight)
            << channelFrame->geometry().bottom() << " " << room.height() << " " << screen.height();
        EXPECT_GE(window->frameGeometry().width(), std::min(TwipsToPixels(14500, dpi), screen.width()));
    }

    window->resize(TwipsToPixels(9000, dpi), TwipsToPixels(6000, dpi));
    closeWithoutQuestion();
    QSettings store;
    // Stored in twips, as near as whole pixels allow.
    EXPECT_EQ(store.value("Settings/MainWidth").toInt(), PixelsToTwips(TwipsToPixels(9000, dpi), dpi));
    EXPECT_EQ(store.value("Settings/MainHeight").toInt(), PixelsToTwips(TwipsToPixels(6000, dpi), dpi));

    open();
    EXPECT_EQ(window->width(), TwipsToPixels(9000, dpi));
    EXPECT_EQ(window->height(), TwipsToPixels(6000, dpi));

    // A placement on a monitor since removed comes back onto the screen.
    closeWithoutQuestion();
    QSettings().setValue("Settings/MainLeft", "90000");
    QSettings().setValue("Settings/MainTop", "-40000");
    open();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    EXPECT_EQ(window->width(), TwipsToPixels(9000, dpi));

    closeWithoutQuestion();
    QSettings().setValue("Settings/MainWidth", "wide");  // unreadable: the default, within the screen
    open();
    EXPECT_EQ(window->frameGeometry().width(),
              std::min(TwipsToPixels(14500, dpi) + window->frameGeometry().width() - window->width(), screen.width()));
}

// A window dragged, or put by a window manager, with its title bar above the screen is
// never stored that way: the next start would open it out of reach.
TEST_F(MainWindow, AStoredPlacementKeepsTheTitleBarOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    const double dpi = window->screen()->logicalDotsPerInch();
    QTest::qWait(1500);  // past the first second after the frame is known, in which it is kept on the screen
    window->move(screen.left() + 40, screen.top() - 40);
    ASSERT_LT(window->frameGeometry().top(), screen.top());
    closeWithoutQuestion();
    EXPECT_GE(QSettings().value("Settings/MainTop").toInt(), PixelsToTwips(screen.top(), dpi));
    open();
    EXPECT_GE(window->frameGeometry().top(), screen.top());
}

TEST_F(MainWindow, ChineseSwitchRelabelsEverythingAndReopensOnlyTheChannelWindow) {
    window->ShowChildWindow(ChildKind::Weather);
    window->ShowChildWindow(ChildKind::Options);
    f.app->SingleLanguage = false;
    f.app->UiLanguage = 2;  // as the language window leaves it
    window->CheckLanguage();
    EXPECT_EQ(f.app->ShownLanguage, 2);
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
    EXPECT_EQ(window->childWindow(ChildKind::Channel)->windowTitle(), "信道信息");
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][文件名:new.dat]");
    EXPECT_EQ(entry("mnuFile")->text(), "文件&F");
    EXPECT_EQ(entry("mnuToneTips")->text(), "RB音(&R)");
    EXPECT_EQ(window->button("ReadRadio")->toolTip(), "从对讲机读取数据");
    EXPECT_EQ(treeItem("N1")->text(0), "信道信息");
    EXPECT_EQ(treeItem("N12")->text(0), "RB音");
    EXPECT_EQ(panel(3)->text(), "通信口 -");
    QToolBar* paneTools = pane()->findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(paneTools, nullptr);
    EXPECT_EQ(paneTools->actions().front()->toolTip(), "关闭");
    f.app->UiLanguage = 1;
    window->CheckLanguage();
    EXPECT_EQ(paneTools->actions().front()->toolTip(), "Close") << "the pane's close button in English again";
}

// Every text a user can read in the main window, its menus and its editors, by where it is.
std::map<QString, QString> shownTexts(frmMain& window) {
    std::map<QString, QString> texts;
    const auto put = [&texts](const QString& where, const QString& text) {
        if (!text.isEmpty()) texts[where] = text;
    };
    const auto pathOf = [&window](QObject* object) {
        QStringList parts;
        for (QObject* o = object; o && o != &window; o = o->parent()) {
            const QObject* parent = o->parent();
            const int index = parent ? static_cast<int>(parent->children().indexOf(o)) : 0;
            parts.prepend(o->objectName().isEmpty() ? QString("%1#%2").arg(o->metaObject()->className()).arg(index)
                                                    : o->objectName());
        }
        return parts.join('/');
    };
    put("caption", window.windowTitle());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // The status bar's clock changes by itself.
        if (w->objectName() == "sbPanel4" || w->objectName() == "sbPanel5") continue;
        const QString at = pathOf(w);
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) put(at + ":title", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w)) put(at, label->text());
        put(at + ":name", w->accessibleName());  // what a screen reader reads for it
        if (auto* button = qobject_cast<QAbstractButton*>(w)) put(at, button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) put(at, box->title());
        if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i) put(at + ":" + QString::number(i), list->itemText(i));
        if (auto* table = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->horizontalHeaderItem(c))
                    put(at + ":head" + QString::number(c), table->horizontalHeaderItem(c)->text());
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                put(at + ":" + (*it)->data(0, Qt::UserRole).toString(), (*it)->text(0));
        // Menus by their names; the menu bar's overflow menu repeats what it cannot show.
        if (!qobject_cast<QMenu*>(w) || !w->objectName().isEmpty())
            for (QAction* action : w->actions()) put(at + ":" + pathOf(action), action->text());
    }
    return texts;
}

TEST_F(MainWindow, BothLanguagesOnOfferSwitchEveryWindowAndQtsOwnTexts) {
    f.app->SingleLanguage = false;  // as "SingleLanguage=0" in the settings file
    const auto openAll = [&] {
        for (const ChildKind kind : {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather})
            window->ShowChildWindow(kind);
        settle();
    };
    // Through the Setup menu's language window, as a user picks a language.
    const auto choose = [&](const QString& language) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmSetLanguage*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->Combo1->setCurrentIndex(dialog->Combo1->findText(language));
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        entry("mnuLanguage")->trigger();
        settle();
    };
    openAll();
    const auto english = shownTexts(*window);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");

    choose("Chinese");
    ASSERT_EQ(f.app->UiLanguage, 2);
    EXPECT_EQ(settings.read("language", "CurrentLanguage"), "2");
    openAll();
    const auto chinese = shownTexts(*window);
    // A text left in English where the tables have a Chinese one shows up as a text that
    // did not change. These stay English in both languages by the tables: the toolbar's
    // captions, the names the radio's panel prints (modes, options, units), band ranges and
    // the fixed entries of the tone and switch lists, and the names for screen readers made
    // of those. A text not listed here that stays the same is a window that missed its
    // relabelling.
    const QStringList sameInBoth =
        QString(
            "DW Data|Mode Enable|Start Char|Tx Offset|Max|EMG Mode|+10KHz|100KHz|10KHz|1KHz|1MHz|5KHz|AGC|AM "
            "Enable|Alert|BOTH|BUSY|CH Freq|CH SAVE|CTC|CW Beep|"
            "CW Bkin|CW Enable|CW Offset|Channel|Close|Comm|Current Menu Page|DCS|Dim|ECHO|EMG Mode1|"
            "EMG Mode2|Echo Time|Echo Vol|FAST|FIN|FM DEV|FM Enable|FREQ CH |FRQ|FinRange|Freq Step|"
            "Frequency|HAM -- 28.0000 - 29.7000 MHz|HAM DW Mode|HAM Dw Band|HAM Dw Chan|HAM Public|"
            "HF -- 24.7150 - 30.1050 MHz|HF DW Mode|HF Dw Band|HF Dw Chan|HF Public|HI-CUT|Help|LSB|"
            "LSB Enable|MAIN|MEM|MHz|MIC|MWrite|Mem UK En|Mic|Mode|More Information -- CH 1|NB/ANL|NOG|New|"
            "Off|Open|PA Enable|Public|REP|RFG Display|RV38[28.0000 - 29.7000 MHz]|RX NRC|RXCDT|Read|Redo|"
            "Roger|SLOW|Save|Scan Type|TX NRC|TXCDT|Tone|USB|USB Enable|Undo|VFO|VFO Freq|Vol Path|Vox Spk|"
            "RXCDT CTC|RXCDT DCS|TXCDT CTC|TXCDT DCS|Start Char 1|Start Char 2|Start Char 3|Start Char 4|Start Char 5|"
            "WX Display|Write|Wx Scan State|Wx Sql|Wx Vfo")
            .split('|');
    const QRegularExpression words("[A-Za-z]{3,}");
    QStringList untranslated;
    for (const auto& [where, text] : english) {
        const auto it = chinese.find(where);
        if (it == chinese.end() || it->second != text || sameInBoth.contains(text)) continue;
        if (!words.match(text).hasMatch()) continue;
        untranslated << where + " = " + text;
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join("\n").toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");

    choose("英语");
    ASSERT_EQ(f.app->UiLanguage, 1);
    openAll();
    const auto again = shownTexts(*window);
    QStringList changed;
    for (const auto& [where, text] : english)
        if (!again.contains(where) || again.at(where) != text) changed << where + " = " + text;
    for (const auto& [where, text] : again)
        if (!english.contains(where)) changed << where + " (new) = " + text;
    EXPECT_TRUE(changed.isEmpty()) << changed.join("\n").toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(MainWindow, ReadFromTheMenuReplacesTheDocument) {
    EXPECT_EQ(f.app->Live, f.app->Snapshot) << "opening the windows changed the document";
    test::TempDir dir;
    RadioImage radio;
    radio.Prepare();
    EncodeAll(test::RandomDocument(31), radio);
    const auto memory = dir / "radio.img";
    std::ofstream(memory, std::ios::binary)
        .write(reinterpret_cast<const char*>(radio.bytes.data()), static_cast<std::streamsize>(radio.bytes.size()));
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    f.app->CurrentFileName = "club.dat";
    window->ShowChildWindow(ChildKind::Weather);

    // A step taken back: the read clears the history, redo included.
    f.app->Live.Store(0, 1, 1).Busy ^= 1;
    ASSERT_TRUE(f.app->CommitStep());
    ASSERT_TRUE(f.app->UndoStep());
    ASSERT_TRUE(entry("mnuRedo")->isEnabled());

    f.dialogs.answer(Answer::OK);          // the confirmation
    entry("mnuReadFromRadio")->trigger();  // runs modally until the read ends
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
    EXPECT_FALSE(entry("mnuRedo")->isEnabled());

    EXPECT_EQ(f.dialogs.texts().back(), "Read Data Completed.");
    Document expected = f.app->Snapshot;
    DecodeDocument(radio, expected);
    BringIntoRange(expected);  // the radio's counts and references, as a file's are
    // The channel window shows a work group of the shown band that its list has no entry
    // for as the list's first entry, and stores that choice.
    const bool hf = expected.Settings.WorkBand == 0;
    int16_t& work = hf ? expected.Settings.Options.HfWorkGroup : expected.Settings.Options.HamWorkGroup;
    if (work < 1 || work > (hf ? 14 : 10)) work = 1;
    EXPECT_EQ(f.app->Live.Store, expected.Store);
    EXPECT_EQ(f.app->Live.Settings, expected.Settings);
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
    EXPECT_TRUE(window->windowTitle().endsWith("][File Name:new.dat]")) << window->windowTitle().toStdString();
    EXPECT_TRUE(f.app->Untitled);
}

// ---- Undo and redo ------------------------------------------------------------------------

struct MainWindowHistory : MainWindow {
    // The window is the active one, as the user's is: the focus moves as keys move it.
    MainWindowHistory() {
        window->activateWindow();
        settle();
    }
    // A real click on a toolbar button.
    void clickButton(const char* key) {
        QWidget* button = toolbar()->widgetForAction(window->button(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    template <typename W>
    W* editor(ChildKind kind) {
        if (!window->childWindow(kind)) window->ShowChildWindow(kind);
        return qobject_cast<W*>(window->childWindow(kind));
    }
    // Chooses a list entry with the keyboard, as a user does.
    static void chooseWithKey(QComboBox* list, Qt::Key key) {
        list->setFocus();
        QTest::keyClick(list, key);
    }
    // The channel window turned to HF group A with a click on the row of channel `number`.
    static void showHfA(frmCommChInfo* c, int number) {
        chooseWithKey(c->Combo2, Qt::Key_Home);  // HF
        chooseWithKey(c->Combo6, Qt::Key_Home);  // A
        QTableWidget* grid = c->MSFlexGrid1;
        const QModelIndex cell = grid->model()->index(number - 1, 0);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        ASSERT_EQ(c->Combo6->currentText(), "A");
        ASSERT_EQ(grid->currentRow(), number - 1);
    }
    // In the tone window: the sequence's tab, Recycle Times "Off".
    void switchSequenceOff(int sequence) {
        auto* tones = editor<FrmToneTips>(ChildKind::Tones);
        QTabBar* tabs = tones->TabStrip1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sequence - 1).center());
        ASSERT_EQ(tones->CurrentSequence, sequence);
        chooseWithKey(tones->Combo1_0, Qt::Key_Home);
        ASSERT_EQ(tones->Combo1_0->currentText(), "Off");
        settle();
    }
    // Where each editor's frame stands, top of the stack last.
    std::vector<std::pair<QMdiSubWindow*, QRect>> framesInOrder() const {
        std::vector<std::pair<QMdiSubWindow*, QRect>> frames;
        for (QMdiSubWindow* sub : mdi()->subWindowList(QMdiArea::StackingOrder))
            frames.emplace_back(sub, sub->geometry());
        return frames;
    }
};

TEST_F(MainWindowHistory, EveryKindOfStepUndoesAndRedoesThroughTheWindows) {
    struct Case {
        const char* name;  // the step's name in the Edit menu
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"Channel 3 frequency",
         [&] {
             auto* c = editor<frmCommChInfo>(ChildKind::Channel);
             c->MSFlexGrid1->setCurrentCell(2, 0);
             QTest::keyClick(c->MSFlexGrid1, Qt::Key_Return);
             QTest::keyClicks(c->Text1, "28.4");
             QTest::keyClick(c->Text1, Qt::Key_Tab);  // stores the edit
         }},
        {"Channel 3 BUSY",
         [&] {
             auto* c = editor<frmCommChInfo>(ChildKind::Channel);
             c->MSFlexGrid1->setCurrentCell(2, 0);
             QComboBox* busy = c->Combo8[Detail::Busy];
             chooseWithKey(busy, busy->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"Group B Group Valid",
         [&] {
             auto* c = editor<frmCommChInfo>(ChildKind::Channel);
             c->Combo6->setCurrentIndex(c->Combo6->findText("B"));
             chooseWithKey(c->Combo1[GroupSetting::GroupValid],
                           c->Combo1[GroupSetting::GroupValid]->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"Option HAM Public",
         [&] {
             QComboBox* list = editor<FrmOptFeatures>(ChildKind::Options)->Combo1[60];
             chooseWithKey(list, list->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"Option Tx Offset",
         [&] {
             auto* o = editor<FrmOptFeatures>(ChildKind::Options);
             o->Text5->setFocus();
             o->Text5->selectAll();
             QTest::keyClicks(o->Text5, "3");
             QTest::keyClick(o->Text5, Qt::Key_Return);
         }},
        {"Channel 30 frequency",  // a new channel, typed into an empty row
         [&] {
             auto* c = editor<frmCommChInfo>(ChildKind::Channel);
             c->Combo6->setCurrentIndex(c->Combo6->findText("A"));
             c->MSFlexGrid1->setCurrentCell(29, 0);
             ASSERT_TRUE(c->MSFlexGrid1->item(29, 0) == nullptr || c->MSFlexGrid1->item(29, 0)->text().isEmpty());
             QTest::keyClick(c->MSFlexGrid1, Qt::Key_Return);
             QTest::keyClicks(c->Text1, "28.3");
             QTest::keyClick(c->Text1, Qt::Key_Tab);  // stores the edit
         }},
        {"Group A EMG 1",
         [&] {
             auto* c = editor<frmCommChInfo>(ChildKind::Channel);
             c->Combo6->setCurrentIndex(c->Combo6->findText("A"));
             QComboBox* emg = c->Combo1[GroupSetting::EmgCh1];
             chooseWithKey(emg, emg->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"Roger beep 1 length 1",
         [&] { chooseWithKey(editor<FrmToneTips>(ChildKind::Tones)->Combo4[0], Qt::Key_Down); }},
        {"Roger beep 1 tone 2", [&] { chooseWithKey(editor<FrmToneTips>(ChildKind::Tones)->Combo3[1], Qt::Key_Down); }},
        {"Weather channel 3",
         [&] {
             auto* t = editor<FrmTVCH>(ChildKind::Weather);
             t->EditCell(3, 1);
             t->Text1->selectAll();
             QTest::keyClicks(t->Text1, "162.4");
             QTest::keyClick(t->Text1, Qt::Key_Return);
         }},
    };
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
    EXPECT_FALSE(window->button("Undo")->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document before = f.app->Live;
        c.edit();
        const Document after = f.app->Live;
        ASSERT_FALSE(after == before) << "the edit changed nothing";
        EXPECT_TRUE(panel(1)->text().isEmpty()) << "a new step: the last redo is old news";
        ASSERT_TRUE(entry("mnuUndo")->isEnabled());
        EXPECT_EQ(entry("mnuUndo")->text(), QString("&Undo ") + c.name);
        EXPECT_EQ(window->button("Undo")->toolTip(), QString("Undo ") + c.name);
        const QStringList open = openWindows();

        clickButton("Undo");
        EXPECT_TRUE(f.app->Live.Store == before.Store);
        EXPECT_TRUE(f.app->Live.Settings.Options == before.Settings.Options);
        EXPECT_TRUE(f.app->Live.Settings.Tones == before.Settings.Tones);
        EXPECT_TRUE(f.app->Live.Settings.Broadcast == before.Settings.Broadcast);
        EXPECT_EQ(f.app->Live.Settings.TxOffset, before.Settings.TxOffset);
        EXPECT_EQ(openWindows(), open) << "every window open before is open again, in its place";
        EXPECT_EQ(entry("mnuRedo")->text(), QString("Re&do ") + c.name);
        EXPECT_EQ(panel(1)->text(), QString("Undone: ") + c.name);

        clickButton("Redo");
        EXPECT_EQ(panel(1)->text(), QString("Redone: ") + c.name);
        EXPECT_TRUE(f.app->Live.Store == after.Store);
        EXPECT_TRUE(f.app->Live.Settings.Options == after.Settings.Options);
        EXPECT_EQ(f.app->Live.Settings.TxOffset, after.Settings.TxOffset);
        EXPECT_FALSE(entry("mnuRedo")->isEnabled());
    }
    EXPECT_EQ(f.app->History.UndoCount(), std::size(cases));
    EXPECT_TRUE(entry("mnuUndo")->shortcuts().contains(QKeySequence("Ctrl+Z")));
    EXPECT_TRUE(entry("mnuRedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
    EXPECT_TRUE(entry("mnuRedo")->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
}

TEST_F(MainWindowHistory, UndoKeepsTheShownBandGroupAndRow) {
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    c->Combo2->setCurrentIndex(0);  // HF
    c->Combo6->setCurrentIndex(c->Combo6->findText("C"));
    c->MSFlexGrid1->setCurrentCell(4, 0);
    QTest::keyClick(c->MSFlexGrid1, Qt::Key_Return);
    QTest::keyClicks(c->Text1, "27.5");
    QTest::keyClick(c->Text1, Qt::Key_Tab);  // stores the edit
    c->MSFlexGrid1->setCurrentCell(6, 0);    // the user moves on
    clickButton("Undo");
    c = editor<frmCommChInfo>(ChildKind::Channel);
    EXPECT_EQ(c->Combo2->currentIndex(), 0);
    EXPECT_EQ(c->Combo6->currentText(), "C");
    EXPECT_EQ(c->MSFlexGrid1->currentRow(), 6);
}

// Editors follow the document where they stand: the same windows, frames, places, order,
// tab, grid cell, scroll position and focus, after an undo, a redo and an import.
TEST_F(MainWindowHistory, EditorsFollowTheDocumentWhereTheyStand) {
    const std::vector<ChildKind> all = {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather};
    for (const ChildKind kind : all) window->ShowChildWindow(kind);
    auto* options = editor<FrmOptFeatures>(ChildKind::Options);
    auto* tones = editor<FrmToneTips>(ChildKind::Tones);
    auto* weather = editor<FrmTVCH>(ChildKind::Weather);
    int x = 0;
    for (QMdiSubWindow* sub : mdi()->subWindowList()) {
        x += 30;
        sub->setGeometry(x, x, 500, 400);
    }
    tones->TabStrip1->setCurrentIndex(2);
    weather->MSFlexGrid1->setCurrentCell(30, 2);
    const int weatherScroll = weather->MSFlexGrid1->verticalScrollBar()->value();
    ASSERT_GT(weatherScroll, 0);
    mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(options->parentWidget()));
    options->Text2->setFocus();

    const auto where = [&] {
        std::vector<std::pair<QMdiSubWindow*, QRect>> frames;
        for (QMdiSubWindow* sub : mdi()->subWindowList(QMdiArea::StackingOrder))
            frames.emplace_back(sub, sub->geometry());
        return frames;
    };
    const auto before = where();
    const std::string csv = (f.dir.path() / "channels.csv").string();
    const std::function<void()> commands[] = {
        [&] {
            chooseWithKey(options->Combo1[11], options->Combo1[11]->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
            f.app->CommitStep();
            ASSERT_TRUE(entry("mnuUndo")->isEnabled());
            options->Text2->setFocus();
            QTest::keyClick(options->Text2, Qt::Key_Z, Qt::ControlModifier);
        },
        [&] { clickButton("Redo"); },
        [&] {
            f.dialogs.file(csv);
            ExportChannels(*f.app, *window);
            f.dialogs.file(csv);
            entry("mnuFileImportCsv")->trigger();
        },
    };
    for (const auto& command : commands) {
        command();
        settle();
        EXPECT_EQ(where(), before);
        EXPECT_EQ(window->childWindow(ChildKind::Options), options);
        EXPECT_EQ(window->childWindow(ChildKind::Tones), tones);
        EXPECT_EQ(window->childWindow(ChildKind::Weather), weather);
        EXPECT_EQ(tones->TabStrip1->currentIndex(), 2);
        EXPECT_EQ(tones->CurrentSequence, 3);
        EXPECT_EQ(weather->MSFlexGrid1->currentRow(), 30);
        EXPECT_EQ(weather->MSFlexGrid1->currentColumn(), 2);
        EXPECT_EQ(weather->MSFlexGrid1->verticalScrollBar()->value(), weatherScroll);
        EXPECT_EQ(QApplication::focusWidget(), options->Text2)
            << QApplication::focusWidget()->objectName().toStdString() << " "
            << QApplication::focusWidget()->metaObject()->className();
        // What they show is the document.
        EXPECT_EQ(options->Combo1[11]->currentIndex(),
                  ShownOption(*FindOption(11), f.app->Live.Settings, ListEntryTexts(options->Combo1[11])));
    }
    EXPECT_TRUE(panel(1)->text().isEmpty()) << "the import, a new step, makes the last redo old news";
}

// An undo of a change in a group the channel window does not show turns the window to it.
TEST_F(MainWindowHistory, UndoTurnsTheChannelWindowToTheChangedGroup) {
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    c->Combo2->setCurrentIndex(0);  // HF
    c->Combo6->setCurrentIndex(c->Combo6->findText("C"));
    c->MSFlexGrid1->setCurrentCell(4, 0);
    QTest::keyClick(c->MSFlexGrid1, Qt::Key_Return);
    QTest::keyClicks(c->Text1, "27.5");
    QTest::keyClick(c->Text1, Qt::Key_Tab);  // stores the edit
    f.app->CommitStep();
    c->Combo2->setCurrentIndex(1);  // the user turns to HAM
    ASSERT_EQ(c->Combo2->currentIndex(), 1);
    clickButton("Undo");
    EXPECT_EQ(window->childWindow(ChildKind::Channel), c);
    EXPECT_EQ(c->Combo2->currentIndex(), 0);
    EXPECT_EQ(c->Combo6->currentText(), "C");
    EXPECT_EQ(c->MSFlexGrid1->currentRow(), 4);
    EXPECT_EQ(panel(1)->text(), "Undone: Channel 5 frequency");
}

// An undo of an option that channels of several groups followed takes back the option and
// the channels, and leaves the channel window, and the band it sends to the radio, as they
// were.
TEST_F(MainWindowHistory, UndoOfAnOptionLeavesTheChannelWindowWhereItIs) {
    f.app->Live.Settings.Options.AmEnable = 1;
    f.app->Live.Store(0, 1, 1).Mode = 1;  // AM in HF A and HAM B
    f.app->Live.Store(1, 2, 1).Mode = 1;
    f.app->ResetHistory();
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    window->ShowDocumentAfresh([] {});
    chooseWithKey(c->Combo2, Qt::Key_End);  // HAM
    c->Combo6->setCurrentIndex(c->Combo6->findText("C"));
    QTest::mouseClick(c->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                      c->MSFlexGrid1->visualRect(c->MSFlexGrid1->model()->index(2, 0)).center());
    auto* o = editor<FrmOptFeatures>(ChildKind::Options);
    QCheckBox* am = o->Check1[6];
    ASSERT_TRUE(am->isChecked());
    QTest::mouseClick(am, Qt::LeftButton, {}, QPoint(6, am->height() / 2));  // on its box
    ASSERT_EQ(f.app->Live.Settings.Options.AmEnable, 0);
    ASSERT_EQ(f.app->Live.Store(0, 1, 1).Mode, 0) << "AM channels went to FM";
    const Document edited = f.app->Live;

    clickButton("Undo");
    EXPECT_EQ(f.app->Live.Settings.Options.AmEnable, 1);
    EXPECT_EQ(f.app->Live.Store(0, 1, 1).Mode, 1);
    EXPECT_EQ(f.app->Live.Store(1, 2, 1).Mode, 1);
    EXPECT_EQ(c->Combo2->currentIndex(), 1);
    EXPECT_EQ(c->Combo6->currentText(), "C");
    EXPECT_EQ(c->MSFlexGrid1->currentRow(), 2);
    EXPECT_EQ(f.app->Live.Settings.WorkBand, edited.Settings.WorkBand);
    EXPECT_EQ(f.app->Live.Settings.CurrentPos, edited.Settings.CurrentPos);
}

// A click on a mode enable leaves the shown channel on a mode that is still enabled, CW
// too, and its list shows it.
TEST_F(MainWindowHistory, AModeEnableKeepsTheShownChannelsMode) {
    f.app->Live.Settings.Options.CwEnable = 1;
    f.app->Live.Store(1, 1, 1).Mode = kModeCW;  // HAM A 1, the channel shown
    f.app->Live.Store(1, 2, 1).Mode = kModeCW;
    f.app->ResetHistory();
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    window->ShowDocumentAfresh([] {});
    ASSERT_EQ(c->Combo8[Detail::Mode]->currentText(), "CW");
    auto* o = editor<FrmOptFeatures>(ChildKind::Options);
    QCheckBox* pa = o->Check1[9];
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(pa, Qt::LeftButton, {}, QPoint(6, pa->height() / 2));
        EXPECT_EQ(f.app->Live.Store(1, 1, 1).Mode, kModeCW) << click;
        EXPECT_EQ(f.app->Live.Store(1, 2, 1).Mode, kModeCW) << click;
        EXPECT_EQ(c->Combo8[Detail::Mode]->currentText(), "CW") << click;
    }
}

// Open and New keep the channel window and close the others, as before; the channel window
// is the same one, showing the new document.
TEST_F(MainWindowHistory, OpenAndNewShowTheDocumentInTheSameChannelWindow) {
    const std::string saved = (f.dir.path() / "other.dat").string();
    saveRandomDocument(saved, 61);
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    window->ShowChildWindow(ChildKind::Weather);
    f.dialogs.file(saved);
    entry("mnuFileOpen")->trigger();
    settle();
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
    EXPECT_EQ(window->childWindow(ChildKind::Channel), c);
    EXPECT_EQ(c->Combo2->currentIndex(), f.app->Live.Settings.WorkBand == 0 ? 0 : 1);
    f.dialogs.answer(Answer::OK);
    entry("mnuFileNew")->trigger();
    settle();
    EXPECT_EQ(window->childWindow(ChildKind::Channel), c);
}

// A list's popup stores its choice from a deferred event, between the user's key presses:
// the step keeps the name the list gave it and is not merged into the next action.
TEST_F(MainWindowHistory, AChangeMadeBetweenInputsKeepsItsName) {
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    QTimer::singleShot(0, [this] {
        f.app->NameStep(StepName{"Channel 1 BUSY", "信道 1 BUSY"});
        f.app->Live.Store(0, 1, 1).Busy ^= 1;
    });
    settle();
    QTest::keyClick(c->MSFlexGrid1, Qt::Key_Down);  // the next input
    ASSERT_TRUE(entry("mnuUndo")->isEnabled());
    EXPECT_EQ(entry("mnuUndo")->text(), "&Undo Channel 1 BUSY");
    EXPECT_EQ(f.app->History.UndoCount(), 1u);
}

// Switching a roger-beep sequence off in the tone window moves every channel that used it
// to the first sequence that plays, beeping as before; an open channel window showing one
// of them only shows the result. The document comes out the same with it open or closed.
TEST_F(MainWindowHistory, ASequenceSwitchedOffMovesChannelsAlikeWithTheChannelWindowOpenOrClosed) {
    for (const auto& [slot, frequency] : {std::pair{49, "27.175000"}, std::pair{50, "27.185000"}}) {
        ASSERT_TRUE(MakeChannel(f.app->Live, kHfBank, 1, slot, frequency));
        ChannelData& ch = f.app->Live.Store(kHfBank, 1, slot);
        ch.Roger = 3;
        ch.RogerOn = 1;
    }
    f.app->Live.Settings.Options.PubRoger = 3;
    f.app->Live.Settings.Options.PubRogerOn = 1;
    window->ShowDocumentAfresh([] {});
    const Document start = f.app->Live;
    ASSERT_TRUE(IsUsableSequence(start.Settings, 1));

    QTest::mouseClick(editor<frmCommChInfo>(ChildKind::Channel)->CommandClose, Qt::LeftButton);
    settle();
    ASSERT_EQ(window->childWindow(ChildKind::Channel), nullptr);
    switchSequenceOff(3);
    const Document closed = f.app->Live;
    ASSERT_EQ(closed.Settings.Tones[3].Head1, 0);

    window->ShowDocumentAfresh([&] { f.app->Live = start; });
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    showHfA(c, 50);
    ASSERT_EQ(c->Combo8[Detail::Roger]->currentText(), "3");
    switchSequenceOff(3);

    EXPECT_EQ(f.app->Live.Store, closed.Store);
    EXPECT_EQ(f.app->Live.Settings.Options, closed.Settings.Options);
    for (int slot : {49, 50}) {
        const ChannelData& ch = f.app->Live.Store(kHfBank, 1, slot);
        EXPECT_EQ(ch.Roger, 1) << slot;
        EXPECT_EQ(ch.RogerOn, 1) << slot;
    }
    EXPECT_EQ(f.app->Live.Settings.Options.PubRoger, 1);
    EXPECT_EQ(f.app->Live.Settings.Options.PubRogerOn, 1);
    // The panel offers the sequences that play and shows the channel's.
    EXPECT_EQ(ListEntries(c->Combo8[Detail::Roger]), (QStringList{"Off", "1", "2", "4", "5"}));
    EXPECT_EQ(c->Combo8[Detail::Roger]->currentText(), "1");
    EXPECT_EQ(c->MSFlexGrid1->currentRow(), 49);
}

// Undo and redo of a sequence switched off: the channel window's roger list offers what
// plays after each and shows what the channel holds.
TEST_F(MainWindowHistory, TheChannelWindowsRogerListFollowsUndoAndRedo) {
    ASSERT_TRUE(MakeChannel(f.app->Live, kHfBank, 1, 50, "27.185000"));
    f.app->Live.Store(kHfBank, 1, 50).Roger = 3;
    f.app->Live.Store(kHfBank, 1, 50).RogerOn = 1;
    window->ShowDocumentAfresh([] {});
    auto* c = editor<frmCommChInfo>(ChildKind::Channel);
    showHfA(c, 50);
    switchSequenceOff(3);
    QComboBox* roger = c->Combo8[Detail::Roger];
    ASSERT_EQ(roger->currentText(), "1");

    clickButton("Undo");
    EXPECT_EQ(f.app->Live.Store(kHfBank, 1, 50).Roger, 3);
    EXPECT_EQ(ListEntries(roger), (QStringList{"Off", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(roger->currentText(), "3");
    clickButton("Redo");
    EXPECT_EQ(f.app->Live.Store(kHfBank, 1, 50).Roger, 1);
    EXPECT_EQ(ListEntries(roger), (QStringList{"Off", "1", "2", "4", "5"}));
    EXPECT_EQ(roger->currentText(), "1");
    EXPECT_EQ(f.app->Live.Store(kHfBank, 1, 50).RogerOn, 1) << "showing stores nothing";
}

// HF Public chosen in the options window reaches every channel of the bank, channel 50 of
// group A too, and the open channel window shows it where it stands. The windows keep their
// places and order: the options window stays on top with the focus, so the clicks that
// follow land where the user aims them, not on the channel window.
TEST_F(MainWindowHistory, PublicFlagsShowInTheChannelWindowWithoutMovingTheWindows) {
    ASSERT_TRUE(MakeChannel(f.app->Live, kHfBank, 1, 50, "27.185000"));
    f.app->Live.Store(kHfBank, 1, 50).Public = 0;
    ASSERT_EQ(f.app->Live.Settings.HfPublic, 0);
    window->ShowDocumentAfresh([] {});
    const QPointer<frmCommChInfo> c = editor<frmCommChInfo>(ChildKind::Channel);
    showHfA(c, 50);
    auto* options = editor<FrmOptFeatures>(ChildKind::Options);
    auto* optionsFrame = qobject_cast<QMdiSubWindow*>(options->parentWidget());
    ASSERT_EQ(mdi()->activeSubWindow(), optionsFrame);
    const auto before = framesInOrder();
    ASSERT_EQ(before.back().first, optionsFrame);

    QComboBox* hfPublic = options->Combo1[59];
    for (const auto& [key, flag] : {std::pair{Qt::Key_Down, "On"}, std::pair{Qt::Key_Up, "Off"}}) {
        chooseWithKey(hfPublic, key);
        settle();
        ASSERT_EQ(hfPublic->currentText(), flag);
        EXPECT_EQ(f.app->Live.Settings.HfPublic, flag == std::string("On") ? 1 : 0);
        EXPECT_EQ(framesInOrder(), before) << flag;
        EXPECT_EQ(mdi()->activeSubWindow(), optionsFrame) << flag;
        EXPECT_EQ(QApplication::focusWidget(), hfPublic) << flag;
        ASSERT_TRUE(c) << "the channel window stays the same window";
        ASSERT_EQ(window->childWindow(ChildKind::Channel), c.data());
        EXPECT_EQ(c->MSFlexGrid1->currentRow(), 49);
        EXPECT_EQ(c->Combo8[Detail::Public]->currentText(), flag);
        EXPECT_EQ(f.app->Live.Store(kHfBank, 1, 50).Public, flag == std::string("On") ? 1 : 0);
    }
}

// A window that settles a value on opening (an alert setting its list has no entry for)
// makes no step of its own: undo has nothing to take back.
TEST_F(MainWindowHistory, OpeningAWindowIsNoStep) {
    f.app->Live.Settings.Options.WxAlert = 7;
    f.app->SettleShown();
    clickTree("N13");
    ASSERT_NE(window->childWindow(ChildKind::Weather), nullptr);
    EXPECT_EQ(f.app->Live.Settings.Options.WxAlert, 0) << "the shown entry is stored";
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
}

TEST_F(MainWindowHistory, UndoingToTheSavedStateIsUnmodifiedAndNewOrOpenClearTheHistory) {
    const std::string saved = (f.dir.path() / "saved.dat").string();
    f.dialogs.file(saved);
    entry("mnuFileSaveAs")->trigger();
    auto* o = editor<FrmOptFeatures>(ChildKind::Options);
    o->Text5->setFocus();
    o->Text5->selectAll();
    QTest::keyClicks(o->Text5, "2");
    QTest::keyClick(o->Text5, Qt::Key_Return);
    EXPECT_TRUE(IsModified(*f.app));
    clickButton("Undo");
    EXPECT_FALSE(IsModified(*f.app));
    clickButton("Redo");
    EXPECT_TRUE(IsModified(*f.app));

    f.dialogs.answer(Answer::No);  // do not save
    f.dialogs.file(saved);
    clickButton("打开");
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
    chooseWithKey(editor<FrmToneTips>(ChildKind::Tones)->Combo4[0], Qt::Key_Down);
    ASSERT_TRUE(entry("mnuUndo")->isEnabled());
    f.dialogs.answer(Answer::No);
    clickButton("新建");
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
}

// ---- Restore from a backup ------------------------------------------------------------------

struct MainWindowRestore : MainWindowHistory {
    test::TempDir backups;
    Document readDoc = test::RandomDocument(41);
    Document writeDoc = test::RandomDocument(42);
    RadioImage readImage;

    MainWindowRestore() {
        f.app->BackupFolder = backups.path();
        readImage.Prepare();
        EncodeAll(readDoc, readImage);
        RadioImage written;
        written.Prepare();
        EncodeAll(writeDoc, written);
        const auto now = std::chrono::system_clock::now();
        EXPECT_FALSE(StoreBackup(backups.path(), BackupKind::Read, readImage, readDoc, "ZB7171K", now - 60s));
        EXPECT_FALSE(StoreBackup(backups.path(), BackupKind::Write, written, writeDoc, "ZB7171K", now));
    }

    // Opens the window through the File menu; `use` runs while it is shown, and closes it
    // when `use` leaves it open.
    void withRestoreWindow(const std::function<void(FrmRestore&)>& use) { withRestoreWindows({use}); }
    // The same for each time the window comes back (after a choice that did not go ahead);
    // a window that comes back once every `uses` has run is closed with its Close button.
    // Returns how often the window was shown.
    int withRestoreWindows(std::vector<std::function<void(FrmRestore&)>> uses) {
        std::size_t next = 0;
        int shown = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* restore = qobject_cast<FrmRestore*>(QApplication::activeModalWidget());
            if (!restore || !restore->isVisible() || restore->property("seen").toBool()) return;
            restore->setProperty("seen", true);
            ++shown;
            if (next < uses.size()) uses[next++](*restore);
            if (restore->isVisible()) restore->CommandClose->click();
        });
        poll.start();
        entry("mnuFileRestore")->trigger();
        poll.stop();
        EXPECT_EQ(next, uses.size()) << "the window came back fewer times than expected";
        settle();
        return shown;
    }
    // The main window answers the mouse: no window is modal, a click on the menu bar opens
    // a menu, a click on the tree opens its editor.
    void expectTheMainWindowAnswers(const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QMenuBar* bar = window->menuBar();
        QAction* file = entry("mnuFile");
        ASSERT_NE(file, nullptr);
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            EXPECT_NE(popup, nullptr) << "the File menu did not open";
            if (popup) popup->close();
        });
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        settle();
        window->CloseChildWindows();
        clickTree("N2");
        settle();
        EXPECT_NE(window->childWindow(ChildKind::Options), nullptr) << "the tree did not answer";
    }
    static void clickRow(FrmRestore& restore, int row) {
        const QRect cell = restore.List1->visualRect(restore.List1->model()->index(row, 0));
        QTest::mouseClick(restore.List1->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(MainWindowRestore, ListsNewestFirstAndOpensABackupAsAfterARead) {
    EXPECT_EQ(entry("mnuFileRestore")->text(), "Restore from &Backup...");
    chooseWithKey(editor<FrmToneTips>(ChildKind::Tones)->Combo4[0], Qt::Key_Down);  // modified, with a step
    ASSERT_TRUE(IsModified(*f.app));
    f.dialogs.answer(Answer::No);  // the save question: do not save
    withRestoreWindow([&](FrmRestore& restore) {
        ASSERT_EQ(restore.List1->rowCount(), 2);
        EXPECT_EQ(restore.List1->item(0, 1)->text(), "Write");
        EXPECT_EQ(restore.List1->item(1, 1)->text(), "Read");
        EXPECT_EQ(restore.List1->item(1, 2)->text(), "ZB7171K");
        clickRow(restore, 1);
        QTest::mouseClick(restore.CommandOpen, Qt::LeftButton);
    });
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::SaveModified);
    test::AppFixture other;  // the backup's document as File > Open gives it
    ASSERT_EQ(OpenDataFile(*other.app, ListBackups(backups.path()).back().dataFile().string()), OpenResult::Loaded);
    EXPECT_TRUE(f.app->Live.Store == other.app->Live.Store);
    EXPECT_TRUE(f.app->Untitled);
    EXPECT_TRUE(window->windowTitle().endsWith("][File Name:new.dat]")) << window->windowTitle().toStdString();
    EXPECT_TRUE(IsModified(*f.app)) << "leaving asks to save it, as after a read";
    EXPECT_FALSE(entry("mnuUndo")->isEnabled());
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});
}

TEST_F(MainWindowRestore, AnEmptyFolderSaysSoAndCancelOnTheQuestionKeepsTheDocument) {
    f.app->BackupFolder = backups.path() / "none";
    withRestoreWindow([&](FrmRestore& restore) {
        EXPECT_TRUE(restore.entries().empty());
        EXPECT_FALSE(restore.CommandOpen->isEnabled());
        EXPECT_FALSE(restore.CommandWrite->isEnabled());
    });
    f.app->BackupFolder = backups.path();
    f.app->Live.Settings.Options.Tot ^= 1;
    const Document before = f.app->Live;
    f.dialogs.answer(Answer::Cancel);
    withRestoreWindows({[&](FrmRestore& restore) {
                            clickRow(restore, 1);
                            QTest::mouseClick(restore.CommandOpen, Qt::LeftButton);
                        },
                        [&](FrmRestore& restore) {
                            EXPECT_EQ(restore.List1->currentRow(), 1) << "back for another choice, on the same";
                        }});
    EXPECT_TRUE(f.app->Live == before);
}

// Whatever follows Open (Cancel at the save question, a backup that cannot be opened, a
// save that fails), the Restore window comes back and, once closed, the main window answers
// the mouse again.
TEST_F(MainWindowRestore, NoEndingOfOpenLeavesTheMainWindowDeaf) {
    auto openFirst = [&](FrmRestore& restore) {
        clickRow(restore, 0);
        QTest::mouseClick(restore.CommandOpen, Qt::LeftButton);
    };
    // Cancel at the save question.
    f.app->Live.Settings.Options.Tot ^= 1;
    f.dialogs.answer(Answer::Cancel);
    EXPECT_EQ(withRestoreWindows({openFirst}), 2);
    expectTheMainWindowAnswers("cancel at the save question");

    // A backup whose channel file is gone: listed, marked, and Open says why.
    const BackupEntry newest = ListBackups(backups.path()).front();
    std::filesystem::remove(ChannelFileOf(newest.dataFile().string()));
    withRestoreWindows({[&](FrmRestore& restore) {
        ASSERT_EQ(restore.List1->rowCount(), 2);
        EXPECT_EQ(restore.List1->item(0, 3)->text(), "no document");
        openFirst(restore);
    }});
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::BackupCannotOpen);
    expectTheMainWindowAnswers("a backup that cannot be opened");

    // Yes at the save question, and the save fails: the file is write-protected.
    const auto kept = f.dir.path() / "kept.dat";
    f.app->CurrentFileName = kept.string();
    ASSERT_TRUE(SaveDataFile(*f.app));
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    f.app->Live.Settings.Options.Tot ^= 1;
    f.dialogs.answer(Answer::Yes);
    withRestoreWindows({[&](FrmRestore& restore) {
        clickRow(restore, 1);
        QTest::mouseClick(restore.CommandOpen, Qt::LeftButton);
    }});
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::WriteProtected);
    expectTheMainWindowAnswers("a save that failed");
}

TEST_F(MainWindowRestore, WriteImageLeavesTheRadiosMemoryEqualToTheBackup) {
    const auto saved = backups / "radio-after.img";
    test::Simulator sim(RV38_SIM, {"--save", saved.string(), "--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    f.dialogs.answer(Answer::OK);  // the confirmation
    withRestoreWindow([&](FrmRestore& restore) {
        clickRow(restore, 1);                                     // the read backup
        QTest::mouseClick(restore.CommandWrite, Qt::LeftButton);  // runs modally until the write ends
    });
    EXPECT_EQ(f.dialogs.texts().back(), "Write Data Completed.");
    ASSERT_EQ(sim.stop(), 0);
    const auto memory = ReadFileBytes(saved).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(memory.size(), memmap::kImageSize - 1);  // the simulator's memory ends before the last byte
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), readImage.bytes.begin()));
    EXPECT_EQ(ListBackups(backups.path()).size(), 3u) << "the write left its own backup";
}

// ---- Channels as CSV --------------------------------------------------------------------

TEST_F(MainWindowHistory, ExportedChannelsEditedAndImportedAreOneStepTheWindowsShow) {
    const auto csv = f.dir.path() / "channels.csv";
    f.dialogs.file(csv.string());
    entry("mnuFileExportCsv")->trigger();
    ASSERT_TRUE(std::filesystem::exists(csv));
    const auto bytes = ReadFileBytes(csv).value_or(std::vector<uint8_t>{});
    std::string text(bytes.begin(), bytes.end());
    const std::string from = "HAM,A,1,28.0150,28.0150,";
    ASSERT_NE(text.find(from), std::string::npos) << text.substr(0, 300);
    text.replace(text.find(from), from.size(), "HAM,A,1,28.2000,28.2000,");
    std::ofstream(csv, std::ios::binary) << text;

    const Document before = f.app->Live;
    f.dialogs.file(csv.string());
    entry("mnuFileImportCsv")->trigger();
    EXPECT_EQ(f.app->Live.Store(kHamBank, 1, 1).TxFreq.str(), "282000  ");
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::CsvImported);
    EXPECT_TRUE(f.dialogs.shown.back().text.starts_with("152 channels imported into 22 groups (HF A, HF B, "))
        << f.dialogs.shown.back().text;
    auto* channels = editor<frmCommChInfo>(ChildKind::Channel);
    EXPECT_EQ(channels->MSFlexGrid1->item(0, 0)->text(), "28.2000") << "the channel window shows the import";
    EXPECT_EQ(entry("mnuUndo")->text(), "&Undo Import Channels");
    EXPECT_TRUE(IsModified(*f.app));
    clickButton("Undo");
    EXPECT_TRUE(f.app->Live.Store == before.Store);

    // A refused file: every refusal in one message, nothing changed.
    std::ofstream(csv, std::ios::binary) << "Bank,Group,Channel,RxMHz,TxMHz,Mode\nHAM,A,1,28.1,28.1,XX\nHF,A,1,1,1\n";
    f.dialogs.file(csv.string());
    entry("mnuFileImportCsv")->trigger();
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::CsvRefused);
    EXPECT_EQ(f.dialogs.shown.back().detail,
              "Line 2, Mode: \"XX\" is no mode.\n"
              "Line 3, RxMHz: 1 is outside the band 24.7150 - 30.1050 MHz.\n"
              "Line 3, TxMHz: 1 is outside the band 24.7150 - 30.1050 MHz.");
    EXPECT_TRUE(f.app->Live.Store == before.Store);
    EXPECT_EQ(entry("mnuRedo")->text(), "Re&do Import Channels") << "a refused import is no step";

    // A file that holds what the document has: said, and no step.
    f.dialogs.file(csv.string()).answer(Answer::Yes);  // replacing the edited file
    entry("mnuFileExportCsv")->trigger();
    f.dialogs.file(csv.string());
    entry("mnuFileImportCsv")->trigger();
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::CsvUnchanged);
    EXPECT_EQ(entry("mnuRedo")->text(), "Re&do Import Channels") << "an import that changes nothing is no step";
}

// ---- Files: the save question before a read, Save As on an untitled document, and the
// program's own question whichever file dialog asks ---------------------------------------

// A read replaces the document: the save question comes before the port is touched.
TEST_F(MainWindow, ReadAsksToSaveUnsavedEditsBeforeThePortIsOpened) {
    f.app->port.portName = (f.dir.path() / "no-such-port").string();
    f.app->Live.Settings.Options.Tot = 9;
    QWidget* read = toolbar()->widgetForAction(window->button("ReadRadio"));
    ASSERT_NE(read, nullptr);

    f.dialogs.answer(Answer::Cancel);
    QTest::mouseClick(read, Qt::LeftButton);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"File has been modify,save it now?"});
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);

    // No: the read goes on, and only then is the port tried.
    f.dialogs.shown.clear();
    f.dialogs.answer(Answer::No);
    entry("mnuReadFromRadio")->trigger();
    EXPECT_EQ(f.dialogs.texts(),
              (std::vector<std::string>{"File has been modify,save it now?", "Cannot Open Communication Port."}));
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);
}

// Yes on an untitled document saves it through Save As; cancelling Save As cancels the
// command, and no "new.dat" appears anywhere.
TEST_F(MainWindow, YesOnAnUntitledDocumentGoesThroughSaveAs) {
    f.app->Live.Settings.Options.Tot = 9;
    ASSERT_TRUE(f.app->Untitled);
    f.dialogs.answer(Answer::Yes).file(std::nullopt);
    entry("mnuFileOpen")->trigger();
    EXPECT_EQ(f.dialogs.titles, std::vector<std::string>{"Save As"});  // and no open dialog
    EXPECT_TRUE(f.dialogs.allAnswered());
    EXPECT_FALSE(std::filesystem::exists("new.dat"));
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 9);
    EXPECT_EQ(openWindows(), QStringList{"frmCommChInfo"});

    const std::string chosen = (f.dir.path() / "kept.dat").string();
    f.dialogs.answer(Answer::Yes).file(chosen).file(std::nullopt);
    entry("mnuFileOpen")->trigger();
    EXPECT_EQ(f.dialogs.titles.back(), "Open");
    EXPECT_EQ(f.app->CurrentFileName, chosen);
    EXPECT_FALSE(IsModified(*f.app));
    EXPECT_EQ(window->windowTitle(), "RV38[28.0000 - 29.7000 MHz][File Name:kept.dat]");
    // Saved by whichever command, it is a recent file.
    EXPECT_EQ(window->RecentFiles(), QStringList{QString::fromStdString(chosen)});
}

// A box with a short text still leaves its title room beside the window manager's icon
// and three buttons: "读取数据完成。" alone made a box whose title showed as "...".
TEST(MessageBoxes, LeaveRoomForTheirTitle) {
    QtDialogs dialogs;
    int width = 0;
    int room = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QFont bold = box->font();
        bold.setBold(true);
        room = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
               4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        width = box->width();
        box->accept();
    });
    dialogs.message(Msg::ReadCompleted, "读取数据完成。");
    EXPECT_GE(width, room);
}

// Qt's own dialog (off screen there is no other) with the program's title, asking nothing
// itself; the program asks once about the file it writes, in a box the user answers.
TEST_F(MainWindow, SaveAsAsksOnceThroughTheRealDialogs) {
    struct NoWindows : ShellHost {
        void CloseChildWindows() override {}
        void LoadNewDoc() override {}
        void DocumentOpened() override {}
    } host;
    QtDialogs dialogs(window.get());
    AppContext app(dialogs, f.app->paths);
    const auto existing = f.dir.path() / "club.dat";
    std::ofstream(existing) << "theirs";

    QStringList seen;
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            seen << "dialog: " + files->windowTitle() +
                        (files->testOption(QFileDialog::DontConfirmOverwrite) ? ", asks nothing" : ", asks");
            files->setDirectory(QString::fromStdString(f.dir.path().string()));
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("club");
            auto* box = files->findChild<QDialogButtonBox*>("buttonBox");
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Enter alone must not replace a file.
            seen << "question: " + box->text() +
                        (box->defaultButton() == box->button(QMessageBox::No) ? " (No by default)" : "");
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    poll->start();
    EXPECT_TRUE(mnuFileSaveAs_Click(app, host));
    poll->stop();
    EXPECT_EQ(seen, (QStringList{"dialog: Save As, asks nothing",
                                 "question: club.dat already exists. Replace it? (No by default)"}));
    EXPECT_EQ(app.CurrentFileName, existing.string());
    EXPECT_EQ(std::filesystem::file_size(existing), 2077u);
}

// ---- Document-wide commands, whichever editors are open ------------------------------------

// Every command that changes the whole document runs with no editor open, with one, and
// with all four open and one of them minimized: nothing may depend on an editor being there
// (undo with every editor closed once ended the program).
TEST_F(MainWindowRestore, DocumentWideCommandsRunWhateverEditorsAreOpen) {
    const std::string saved = (f.dir.path() / "fixture.dat").string();
    saveRandomDocument(saved, 51);
    const std::string csv = (f.dir.path() / "channels.csv").string();
    RadioImage radio;
    radio.Prepare();
    EncodeAll(test::RandomDocument(52), radio);
    const auto memory = f.dir.path() / "radio.img";
    std::ofstream(memory, std::ios::binary)
        .write(reinterpret_cast<const char*>(radio.bytes.data()), static_cast<std::streamsize>(radio.bytes.size()));
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "120"});
    ASSERT_TRUE(sim.running());

    // A step to take back, made as an editor makes one.
    const auto step = [this] {
        f.app->Live.Settings.Options.Tot = static_cast<int16_t>(f.app->Live.Settings.Options.Tot % 9 + 1);
        f.app->NameStep(StepName{});
        ASSERT_TRUE(f.app->CommitStep());
    };
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Command> commands = {
        {"undo",
         [&] {
             step();
             entry("mnuUndo")->trigger();
         }},
        {"redo",
         [&] {
             step();
             entry("mnuUndo")->trigger();
             clickButton("Redo");
         }},
        {"undo by key",
         [&] {
             step();
             QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
         }},
        {"import channels",
         [&] {
             std::filesystem::remove(csv);
             f.dialogs.file(csv);
             ExportChannels(*f.app, *window);
             f.dialogs.file(csv);
             entry("mnuFileImportCsv")->trigger();
         }},
        {"open",
         [&] {
             f.dialogs.file(saved);
             entry("mnuFileOpen")->trigger();
         }},
        {"restore > open",
         [&] { OpenBackupDocument(*f.app, *window, ListBackups(backups.path()).front().dataFile().string()); }},
        {"new",
         [&] {
             f.dialogs.answer(Answer::OK);
             entry("mnuFileNew")->trigger();
         }},
        {"initial setting", [&] { entry("MnuInitial")->trigger(); }},
        {"language",
         [&] {
             f.app->UiLanguage = kChinese;
             window->CheckLanguage();
             f.app->UiLanguage = kEnglish;
             window->CheckLanguage();
         }},
        {"read",
         [&] {
             f.app->port.portName = sim.device();
             f.dialogs.answer(Answer::OK);
             entry("mnuReadFromRadio")->trigger();
         }},
    };
    const std::vector<ChildKind> all = {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather};
    for (const int layout : {0, 1, 2}) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(command.name) + (layout == 0   ? ", no editor"
                                                      : layout == 1 ? ", one"
                                                                    : ", all four"));
            // Closed as the user closes them, each with its frame's close box.
            for (QMdiSubWindow* sub : mdi()->subWindowList()) sub->close();
            settle();
            if (layout == 1) window->ShowChildWindow(ChildKind::Weather);
            if (layout == 2) {
                for (const ChildKind kind : all) window->ShowChildWindow(kind);
                window->childWindow(ChildKind::Tones)->parentWidget()->showMinimized();
            }
            PackSnapshot(*f.app);  // nothing to save: no save question in between
            f.dialogs.shown.clear();
            command.run();
            settle();
            // It asked what was scripted and no more, and no fault reached the boundary.
            EXPECT_TRUE(f.dialogs.allAnswered());
            for (const auto& shown : f.dialogs.shown) EXPECT_NE(shown.id, Msg::UnexpectedError) << shown.detail;
            // The editors that showed the document show it still; a closed one stays closed.
            if (layout == 2 && std::string(command.name).starts_with("undo")) {
                for (const ChildKind kind : all) EXPECT_NE(window->childWindow(kind), nullptr);
            }
            if (layout == 0 && std::string(command.name).starts_with("undo")) {
                EXPECT_EQ(openWindows(), QStringList{});
            }
        }
    }
}

}  // namespace
}  // namespace rv38
