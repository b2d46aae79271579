// RV38: the program.
//
//   rv38 [--port DEVICE] [FILE.dat]
//   rv38 --help | --version
//
// --port (or --port=DEVICE) uses DEVICE for this run (a serial port name or device path)
// without storing it.
// FILE.dat opens after the start-up document, with the checks of File > Open.

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "ui/support/tab_order.h"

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
    "  --port DEVICE    use this serial port for this run (a name such as ttyUSB0, or a path);\n"
    "                   also --port=DEVICE\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "The options every Qt program takes (-platform, -style, -session, ...) are passed on to Qt.\n";

// Options of Qt itself, which QApplication takes out of the command line. They are let
// through so that a session manager's "-session" and a user's "-style" keep working; one
// that takes a value skips it, as it is no document. Qt takes "-style=NAME" as well.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool equalsForm = false;
};
constexpr QtOption kQtOptions[] = {
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
    {"-style", true, true},
    {"-stylesheet", true, true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-qmljsdebugger", false, true},
};

// The command line as the program understands it, taken apart before any window system is
// touched: every mistake is answered on a machine without a display, as --help is.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool quitWhenShown = false;  // for measuring the start-up
    std::optional<std::string> port;
    std::vector<std::string> documents;
    std::string error;  // the first mistake, "" when there is none
};

std::string inQuotes(std::string_view text) {
    std::string out("'");
    out.append(text).push_back('\'');
    return out;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    const auto fail = [&line](std::string what) {
        if (line.error.empty()) line.error = std::move(what);
    };
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "-" alone and everything after "--" name documents, so that a file whose name
        // starts with a dash can be opened.
        if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
            line.documents.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--quit-when-shown") {
            line.quitWhenShown = true;
        } else if (arg == "--port" || arg.starts_with("--port=")) {
            std::string value;
            if (arg != "--port") {
                value = arg.substr(std::string_view("--port=").size());
            } else if (i + 1 < argc) {
                value = argv[++i];
            }
            if (value.empty()) {
                fail("option '--port' needs a value (DEVICE)");
            } else if (line.port) {
                fail("option '--port' given twice");
            } else {
                line.port = value;
            }
        } else {
            const std::size_t equals = arg.find('=');
            const std::string_view name = arg.substr(0, equals);
            const auto qt = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                         [name](const QtOption& o) { return o.name == name; });
            if (qt == std::end(kQtOptions) || (equals != std::string_view::npos && !qt->equalsForm)) {
                fail(std::string("unknown option ").append(inQuotes(arg)));
            } else if (qt->takesValue && equals == std::string_view::npos) {
                if (i + 1 < argc) {
                    ++i;
                } else {
                    fail(std::string("option ").append(inQuotes(name)).append(" needs a value"));
                }
            }
        }
    }
    if (line.documents.size() > 1) {
        std::string names;
        for (const std::string& d : line.documents) names.append(names.empty() ? "" : ", ").append(inQuotes(d));
        fail(std::string("one document at a time, not ")
                 .append(std::to_string(line.documents.size()))
                 .append(" (")
                 .append(names)
                 .append(")"));
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // A file that may not grow (a full disk, a quota) must fail the write, which is then
    // reported, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before any window system is needed, so they work without a display. Help
    // wins over whatever else is wrong on the line, so it always answers.
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "rv38: %s\n%s", line.error.c_str(), kUsage);
        return 2;
    }
    if (line.version) {
        std::printf("rv38 %s\n", qPrintable(versionText()));
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    rv38::GuardedApplication application(argc, argv);
    QCoreApplication::setOrganizationName("RV38");
    QCoreApplication::setApplicationName("RV38");
    QCoreApplication::setApplicationVersion(versionText());
    // The menu entry's name, so that docks and Wayland match the window to it (it can be
    // pinned); under X11 the window class "RV38" does the same (StartupWMClass).
    QGuiApplication::setDesktopFileName("org.rv38.RV38");
    QApplication::setWindowIcon(rv38::ProgramIcon());
    rv38::ShowFocusFromTheStart(application);
    // The file name as the system's text encoding spells it, as Qt reads its own arguments.
    const QString document = line.documents.empty() ? QString() : QString::fromLocal8Bit(line.documents.front());

    using namespace rv38;
    QtDialogs dialogs;
    QtProcessLauncher launcher;
    AppContext app(dialogs, RunningProgramPaths());
    app.launcher = &launcher;
    IniFile versionTable(QString::fromStdString(app.paths.VersionFile().string()));
    IniFile settings(QString::fromStdString(ProgramSettingsFile(app.paths).string()));
    Startup(app, StartupFiles{versionTable, settings, true});
    app.BackupFolder = ProgramBackupFolder();
    if (line.port) app.port.portName = *line.port;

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
    if (line.quitWhenShown) {
        QTimer::singleShot(0, &window, [&] {
            std::fprintf(stderr, "shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            QCoreApplication::quit();
        });
    }
    return application.exec();
}
