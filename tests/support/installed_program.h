#pragma once
// The program as main() puts it together (start-up, the port host, the main window), on a
// temporary copy of an installation: the staged settings, version table, factory document,
// pictures and channel plans are copied into <scratch>/base, so whatever the program writes there stays
// in the scratch folder. Message boxes and file dialogs go to the Dialogs given; backups go
// to <scratch>/backups. Needs a running GuardedApplication.

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/process_launcher.h"
#include "core/startup/startup.h"
#include "platform/ini_file.h"
#include "platform/qt_link_host.h"
#include "ui/shell/frm_main.h"

namespace rv38::test {

struct ProgramSetup {
    // Both interface languages on offer in the language window ("SingleLanguage=0").
    bool bothLanguages = false;
    // Starts other software versions; none by default (the question is then refused).
    ProcessLauncher* launcher = nullptr;
};

struct InstalledProgram {
    using Setup = ProgramSetup;

    InstalledProgram(const std::filesystem::path& scratch, const std::filesystem::path& stage, Dialogs& dialogs,
                     Setup setup = {})
        : root(scratch) {
        namespace fs = std::filesystem;
        const fs::path base = root / "base";
        fs::create_directories(base / "V300");
        fs::create_directories(base / "language");
        fs::copy_file(stage / "Version.ini", base / "Version.ini", fs::copy_options::overwrite_existing);
        fs::copy_file(stage / "language" / "mysetup.ini", base / "language" / "mysetup.ini",
                      fs::copy_options::overwrite_existing);
        fs::copy(stage / "V300" / "Init", base / "V300" / "Init",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(stage / "V300" / "PIC", base / "V300" / "PIC",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (fs::exists(stage / "share" / "rv38" / "plans")) {
            fs::create_directories(base / "share" / "rv38");
            fs::copy(stage / "share" / "rv38" / "plans", base / "share" / "rv38" / "plans",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        AppPaths paths;
        paths.ProgramFolder = base / "V300";
        paths.ProgramFileName = "rv38";
        app = std::make_unique<AppContext>(dialogs, paths);
        app->launcher = setup.launcher;
        versionTable = std::make_unique<IniFile>(QString::fromStdString(paths.VersionFile().string()));
        settings = std::make_unique<IniFile>(QString::fromStdString(paths.SettingsFile().string()));
        if (setup.bothLanguages) settings->write(kSettingsSection, "SingleLanguage", "0");
        Startup(*app, StartupFiles{*versionTable, *settings, true});
        app->BackupFolder = root / "backups";
        link = std::make_unique<QtLinkHost>(*app);
        window = std::make_unique<frmMain>(*app, *settings, *link, PortNaming::DeviceNames,
                                           [] { return std::vector<std::string>{}; });
        window->Form_Load();
        window->show();
        window->activateWindow();
        // Off screen the window is active at once; lists take the wheel only with the focus.
        if (!QTest::qWaitForWindowActive(window.get(), 2000)) std::printf("(the main window is not active)\n");
        Settle();
    }
    ~InstalledProgram() {
        window->close();
        window.reset();
        link.reset();
    }
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    QAction* entry(const char* name) const { return window->entry(name); }

    // Windows closed with deleteLater go, and everything posted is handled.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    std::filesystem::path root;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<IniFile> versionTable;
    std::unique_ptr<IniFile> settings;
    std::unique_ptr<QtLinkHost> link;
    std::unique_ptr<frmMain> window;
};

}  // namespace rv38::test
