// RV38: the program.
//
//   rv38 [--port DEVICE] [FILE.dat]
//   rv38 --help | --version
//
// --port uses DEVICE for this run (a serial port name or device path) without storing it.
// FILE.dat opens after the start-up document, with the checks of File > Open.

#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/app/app_context.h"
#include "core/startup/startup.h"
#include "platform/ini_file.h"
#include "platform/process_launcher_qt.h"
#include "platform/program_paths.h"
#include "platform/qt_link_host.h"
#include "rv38_version.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/support/guarded_application.h"
#include "ui/support/qt_dialogs.h"

namespace {

QString versionText() {
    return QString("%1.%2.%3").arg(RV38_VERSION_MAJOR).arg(RV38_VERSION_MINOR).arg(RV38_VERSION_PATCH);
}

constexpr const char* kUsage =
    "usage: rv38 [--port DEVICE] [FILE.dat]\n"
    "\n"
    "Programs the radio over a serial cable: read, edit, save and write its configuration.\n"
    "\n"
    "  FILE.dat         open this document after start-up\n"
    "  --port DEVICE    use this serial port for this run (a name such as ttyUSB0, or a path)\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

}  // namespace

int main(int argc, char** argv) {
    // A file that may not grow (a full disk, a quota) must fail the write, which is then
    // reported, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before any window system is needed, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rv38 %s\n", qPrintable(versionText()));
            return 0;
        }
        if (std::strcmp(argv[i], "--port") == 0) {
            ++i;  // its value may be anything
        } else if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i], "--quit-when-shown") != 0) {
            std::fprintf(stderr, "rv38: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    rv38::GuardedApplication application(argc, argv);
    QCoreApplication::setOrganizationName("RV38");
    QCoreApplication::setApplicationName("RV38");
    QCoreApplication::setApplicationVersion(versionText());
    QApplication::setWindowIcon(rv38::ProgramIcon());

    QString portOverride;
    QString document;
    bool quitWhenShown = false;  // for measuring the start-up
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            portOverride = args[++i];
        } else if (args[i] == "--quit-when-shown") {
            quitWhenShown = true;
        } else if (document.isEmpty() && !args[i].startsWith('-')) {
            document = args[i];
        } else {
            std::fprintf(stderr, "rv38: unknown argument '%s'\n%s", qPrintable(args[i]), kUsage);
            return 2;
        }
    }

    using namespace rv38;
    QtDialogs dialogs;
    QtProcessLauncher launcher;
    AppContext app(dialogs, RunningProgramPaths());
    app.launcher = &launcher;
    IniFile versionTable(QString::fromStdString(app.paths.VersionFile().string()));
    IniFile settings(QString::fromStdString(ProgramSettingsFile(app.paths).string()));
    Startup(app, StartupFiles{versionTable, settings, true});
    app.BackupFolder = ProgramBackupFolder();
    if (!portOverride.isEmpty()) app.port.portName = portOverride.toStdString();

    QtLinkHost link(app);
    frmMain window(app, settings, link, SystemPortNaming(), &SystemPortNames);
    dialogs.setParent(&window);
    // A fault in a window's handler is reported; the document stays as it is.
    application.setReporter(
        [&app](const std::string& what) { app.ask(Msg::UnexpectedError, Buttons::OK, Icon::Critical, what); });
    window.Form_Load();
    window.show();
    // The document named on the command line, once the window is up so that a refusal
    // shows over it; the start-up document stays when it is refused.
    if (!document.isEmpty()) QTimer::singleShot(0, &window, [&window, document] { window.OpenDocument(document); });
    if (quitWhenShown) {
        QTimer::singleShot(0, &window, [&] {
            std::fprintf(stderr, "shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            QCoreApplication::quit();
        });
    }
    return application.exec();
}
