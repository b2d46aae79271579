#pragma once
// The main window as a user first meets it: a temporary installation holding its factory
// default document, no stored placement or recent files, a port host and one port on
// offer. The window closes without the save question, whatever the test left changed.
// Needs a running GuardedApplication.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/document_files.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "ui/shell/frm_main.h"

namespace rv38::test {

struct MainWindowFixture : ::testing::Test {
    // Opens the window at once, or leaves that to the test (after it has set what the
    // window reads as it loads).
    enum class Open { Now, Later };

    AppFixture f;
    MapIni settings;
    std::unique_ptr<QtLinkHost> link;
    std::unique_ptr<frmMain> window;

    // QSettings keeps the placement and the recent files under these names.
    static void SetUpTestSuite() {
        QCoreApplication::setOrganizationName("RV38");
        QCoreApplication::setApplicationName("RV38");
    }

    explicit MainWindowFixture(Open when = Open::Now) {
        QSettings().clear();
        std::filesystem::create_directories(f.app->paths.ProgramFolder / "Init");
        ApplyFactoryFileValues(*f.app, "20260101");
        f.app->CurrentFileName = f.app->paths.DefaultDataFile().string();
        SaveDataFile(*f.app);
        MakeDefaultDocument(*f.app);
        if (when == Open::Now) open();
    }
    ~MainWindowFixture() override { closeWithoutQuestion(); }
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    // Starts the window as the program does; a port host made beforehand is kept, as
    // windows made with it may still hold it.
    void open() {
        if (!link) link = std::make_unique<QtLinkHost>(*f.app);
        window = std::make_unique<frmMain>(*f.app, settings, *link, PortNaming::DeviceNames,
                                           [] { return std::vector<std::string>{"ttyS0"}; });
        window->Form_Load();
        window->show();
    }
    // Closes the window as the user would, with nothing left to ask about; the window
    // stores its placement and recent files on the way, as on quitting.
    void closeWithoutQuestion() {
        if (!window) return;
        PackSnapshot(*f.app);
        window->close();
        window.reset();
        link.reset();
    }

    QAction* entry(const char* name) const { return window->entry(name); }
};

}  // namespace rv38::test
