// The about windows and the language window with real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_set_language.h"
#include "ui/support/guarded_application.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

// An executable file with the given content.
std::filesystem::path writeProgram(const std::filesystem::path& file, const std::string& content) {
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the mode is changed.
    std::ofstream(file) << content;
    // The default replace option sets the mode to read, write and execute for the owner only,
    // which is enough for the test to run the file.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

// Polls every 20 ms for up to 10 s, because a started tool writes its marker on its own time. The
// last check runs after the loop, so a file that appears just as time runs out still counts.
bool waitForFile(const std::filesystem::path& file) {
    QElapsedTimer clock;
    clock.start();
    while (!std::filesystem::exists(file) && clock.elapsed() < 10000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::filesystem::exists(file);
}

// ---- About windows ------------------------------------------------------------------

struct AboutTexts {
    // The expected objectName, which also names the case in the trace.
    const char* name;
    // Builds the window under test; only frmAbout takes the Dialogs it reports through.
    std::function<std::unique_ptr<AboutWindow>(Dialogs&)> make;
    const char* caption;
    const char* version;
    const char* description;
    const char* label1;
    const char* ok;
    // Whether a button named cmdSysInfo is expected on the window.
    bool sysInfo;
};

TEST(AboutWindow, EachLanguageShowsItsTextsAndVersion) {
    // The English window has no system information button, while the Chinese one has it and its
    // texts are in Chinese.
    const AboutTexts cases[] = {
        {"FrmAbout2", [](Dialogs&) { return std::make_unique<FrmAbout2>(); }, "About RV38", "Version 3.0.2",
         "RV38 RADIO PROGRAMMING SOFTWARE", "FOR RV38 RADIO", "&OK", false},
        {"frmAbout", [](Dialogs& d) { return std::make_unique<frmAbout>(d); }, "关于 RV38", "版本 3.0.2",
         "RV38 对讲机编程软件 ", "用于 RV38 机型", "确定(&O)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeDialogs dialogs;
        auto window = c.make(dialogs);
        EXPECT_EQ(window->objectName(), c.name);
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->lblTitle->text(), "RV38");
        EXPECT_EQ(window->lblVersion->text(), c.version);
        EXPECT_EQ(window->lblDescription->text(), c.description);
        EXPECT_EQ(window->Label1->text(), c.label1);
        EXPECT_EQ(window->cmdOK->text(), c.ok);
        // A null pixmap would mean the icon was never set on the label.
        EXPECT_FALSE(window->picIcon->pixmap().isNull());
        // Looked up by object name, not through a member, so one check works for a window with the
        // button and one without it.
        auto* sysInfo = window->findChild<QPushButton*>("cmdSysInfo");
        EXPECT_EQ(sysInfo != nullptr, c.sysInfo);
        if (sysInfo) {
            EXPECT_EQ(sysInfo->text(), "系统信息(&S)...");
        }

        window->show();
        // OK both hides the window and accepts it, and it must not raise any message.
        window->cmdOK->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST(AboutWindow, ShowAboutWindowOpensTheWindowOfTheLanguageModally) {
    // Language 1 opens the English window. Both 2 and 0 are expected to open the Chinese one.
    const std::pair<int, const char*> cases[] = {{1, "FrmAbout2"}, {2, "frmAbout"}, {0, "frmAbout"}};
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        test::FakeDialogs dialogs;
        QString opened;
        bool modal = false;
        // Runs inside the window's own event loop: note which window is up and close it.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (dialog && dialog->isVisible()) {
                    opened = dialog->objectName();
                    modal = dialog->isModal();
                    // Rejecting ends the window's own event loop, so ShowAboutWindow can return.
                    dialog->reject();
                }
            }
        });
        // Returns only after the timer has recorded and closed the window, so opened and modal are
        // set by the time they are checked.
        ShowAboutWindow(language, dialogs, nullptr);
        EXPECT_EQ(opened, expected);
        EXPECT_TRUE(modal);
    }
}

TEST(AboutWindow, SysInfoNotFoundTellsTheUserOnceAndStartsNothing) {
    test::FakeDialogs dialogs;
    frmAbout window(dialogs);
    std::vector<QString> started;
    // Neither name can be found, and the fake starter would record any program it were asked to
    // run, so started must stay empty.
    window.sysInfoTools = {"rv38-no-such-info-tool", "/nonexistent/rv38-info"};
    window.startProgram = [&](const QString& program) {
        started.push_back(program);
        return true;
    };
    window.show();
    window.cmdSysInfo->click();
    // Exactly one message, and it offers only OK.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"此时系统信息不可用"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::OK);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(window.isVisible()) << "the about window stays open";
}

TEST(AboutWindow, SysInfoStartsTheFirstToolFoundOrTellsWhyNot) {
    test::TempDir dir;
    const auto marker = dir / "started";
    // The script proves it really ran by writing the marker file. The path is quoted for the
    // shell.
    const auto works = writeProgram(dir / "info-tool", "#!/bin/sh\necho started > '" + marker.string() + "'\n");
    // Executable by its mode but no program: the system refuses to run it.
    const auto broken = writeProgram(dir / "broken-tool", std::string("\x01\x02\x03 not a program"));
    // Never created, so it stands for a tool that is not installed.
    const QString missing = QString::fromStdString((dir / "missing-tool").string());

    {
        SCOPED_TRACE("found: started with the system's own start, no message");
        test::FakeDialogs dialogs;
        // The missing tool is skipped and the working one is started with the default starter. The
        // marker then shows it actually ran.
        EXPECT_TRUE(StartSysInfo(dialogs, {missing, QString::fromStdString(works.string())}));
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(waitForFile(marker));
    }
    {
        SCOPED_TRACE("found but cannot be started");
        test::FakeDialogs dialogs;
        // The file exists, so it is found, but starting it fails, so the call returns false and
        // shows the message.
        EXPECT_FALSE(StartSysInfo(dialogs, {QString::fromStdString(broken.string())}));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"此时系统信息不可用"});
    }
    {
        SCOPED_TRACE("the first tool found is the one started");
        test::FakeDialogs dialogs;
        std::vector<QString> started;
        const QStringList tools = {missing, QString::fromStdString(broken.string()),
                                   QString::fromStdString(works.string())};
        // The injected starter reports success, so the broken file is picked as the first that
        // exists, ahead of the working one after it. The pick goes by existence, not by whether
        // the file can run.
        EXPECT_TRUE(StartSysInfo(dialogs, tools, [&](const QString& p) {
            started.push_back(p);
            return true;
        }));
        EXPECT_EQ(started, std::vector<QString>{QString::fromStdString(broken.string())});
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

// ---- Language window ----------------------------------------------------------------

struct LanguageWindowFixture {
    test::AppFixture f;
    // Records every settings write, so a test can check exactly what OK or Cancel stored.
    test::MapIni settings;

    AppContext& app() { return *f.app; }
    // UiLanguage, ShownLanguage and SingleLanguage are int16_t and bool fields, hence the casts.
    void setLanguage(int ui, int shown, bool single) {
        f.app->UiLanguage = static_cast<int16_t>(ui);
        f.app->ShownLanguage = static_cast<int16_t>(shown);
        f.app->SingleLanguage = single;
    }
};

TEST(LanguageWindow, ListsTheLanguagesOfferedInTheCurrentLanguage) {
    struct Case {
        int ui;
        bool single;
        std::vector<std::string> entries;
        const char* selected;
        const char* caption;
        const char* label;
        const char* ok;
        const char* cancel;
    };
    // In single mode only English is offered. Entries are spelt in the current language, and that
    // language starts selected.
    const Case cases[] = {
        {1, true, {"English"}, "English", "Language Setup", "Language Mode", "&OK", "&Cancel"},
        {1, false, {"English", "Chinese"}, "English", "Language Setup", "Language Mode", "&OK", "&Cancel"},
        {2, false, {"英语", "中文"}, "中文", "语言设置", "语言模式", "确定(&O)", "取消(&C)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.ui << (c.single ? " single" : " both"));
        LanguageWindowFixture x;
        x.setLanguage(c.ui, c.ui, c.single);
        FrmSetLanguage window(x.app(), x.settings);
        EXPECT_EQ(window.windowTitle(), c.caption);
        EXPECT_EQ(window.Label1->text(), c.label);
        EXPECT_EQ(window.Command1->text(), c.ok);
        EXPECT_EQ(window.Command2->text(), c.cancel);
        EXPECT_EQ(ListEntryTexts(window.Combo1), c.entries);
        EXPECT_EQ(window.Combo1->currentText(), c.selected);
        EXPECT_FALSE(window.Combo1->isEditable());
        // Building the window alone must not write any setting.
        EXPECT_TRUE(x.settings.writes.empty());
    }
}

TEST(LanguageWindow, OkTakesTheChoiceAndRecordsIt) {
    struct Case {
        const char* what;
        int ui, shown;
        bool single;
        const char* pick;
        int uiAfter, shownAfter;
        const char* written;
    };
    // In every case ShownLanguage comes out unchanged. For example, Chinese to English starts at
    // 2,2 and ends at ui 1 with shown 2, writing "1".
    const Case cases[] = {
        {"English only, kept", 1, 1, true, "English", 1, 1, "1"},
        {"Chinese to English", 2, 2, false, "英语", 1, 2, "1"},
        {"English to Chinese", 1, 1, false, "Chinese", 2, 1, "2"},
        // The main window has not yet taken on the last change: keeping the language
        // must not hide that change from it.
        {"Chinese kept before the main window caught up", 2, 1, false, "中文", 2, 1, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LanguageWindowFixture x;
        x.setLanguage(c.ui, c.shown, c.single);
        FrmSetLanguage window(x.app(), x.settings);
        window.show();
        const int index = window.Combo1->findText(c.pick);
        ASSERT_GE(index, 0);
        window.Combo1->setCurrentIndex(index);
        window.Command1->click();
        EXPECT_EQ(x.app().UiLanguage, c.uiAfter);
        EXPECT_EQ(x.app().ShownLanguage, c.shownAfter);
        // Exactly one write per OK: the picked language number under language/CurrentLanguage,
        // even when the pick equals the current language.
        EXPECT_EQ(x.settings.writes, (std::vector<test::MapIni::Write>{{"language", "CurrentLanguage", c.written}}));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
}

TEST(LanguageWindow, CancelChangesNothingAndWritesNothing) {
    LanguageWindowFixture x;
    x.setLanguage(2, 2, false);
    FrmSetLanguage window(x.app(), x.settings);
    window.show();
    // English is picked first, so a Cancel that kept the pick would show up as UiLanguage 1.
    window.Combo1->setCurrentIndex(window.Combo1->findText("英语"));
    window.Command2->click();
    EXPECT_EQ(x.app().UiLanguage, 2);
    EXPECT_EQ(x.app().ShownLanguage, 2);
    EXPECT_TRUE(x.settings.writes.empty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(LanguageWindow, EnterInTheListMovesOnInsteadOfClosing) {
    LanguageWindowFixture x;
    x.setLanguage(2, 2, false);
    FrmSetLanguage window(x.app(), x.settings);
    window.show();
    window.activateWindow();
    window.Combo1->setFocus();
    window.Combo1->setCurrentIndex(0);
    // Both the main Return key and the keypad Enter key are checked.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Focus is put back each round, because the previous key moved it to OK.
        window.Combo1->setFocus();
        // Sent straight to the combo box, so delivery does not depend on which window is active.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(window.Combo1, &press);
        // Focus moves on to the OK button instead of the key triggering the default button and
        // closing the dialog.
        EXPECT_EQ(window.focusWidget(), window.Command1);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(x.settings.writes.empty());
    EXPECT_EQ(x.app().UiLanguage, 2);
}

// A fault in a handler is caught where window events enter the program: reported, and the
// program goes on.
TEST(EventBoundary, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    // A handler that fails on every event it is given, as a window's would on a bad index.
    class FailingHandler : public QObject {
    public:
        int calls = 0;
        bool event(QEvent* event) override {
            // Only User events throw. Every other event goes to QObject, so the object still
            // handles its normal events.
            if (event->type() != QEvent::User) return QObject::event(event);
            ++calls;
            throw std::out_of_range("slot 0 of group 16");
        }
    };
    // Assumes the test program's application object is a GuardedApplication.
    auto* application = static_cast<GuardedApplication*>(QCoreApplication::instance());
    std::vector<std::string> reported;
    application->setReporter([&reported](const std::string& what) { reported.push_back(what); });
    FailingHandler handler;
    QEvent direct(QEvent::User);
    // A sent event reaches the handler at once, outside the event loop.
    QCoreApplication::sendEvent(&handler, &direct);                   // delivered at once
    // A posted event waits in the queue until processEvents delivers it. Both paths must be
    // caught, giving two calls and two reports of what() text.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));  // through the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"slot 0 of group 16", "slot 0 of group 16"}));
    // Puts back a reporter that fails the running test on any later exception thrown from a
    // handler.
    application->setReporter([](const std::string& what) { ADD_FAILURE() << "thrown in an event handler: " << what; });
}

}  // namespace
}  // namespace rv38
