// rv38-cli: the headless companion of RV38.

#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <exception>
#include <memory>

#include "cli_support.h"

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// Qt's notice that XDG_RUNTIME_DIR is not set (as under cron, ssh or sudo) says that Qt
// picked a folder of its own, which the companion never uses: it tells the user nothing
// about the command, and in a script's log it reads as a fault. Everything else Qt says
// goes on to stderr as Qt would print it.
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtDefaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // A file that may not grow (a full disk, a quota) must fail the write, which is then
    // reported, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Printing lays out text with fonts, which takes the GUI side of Qt; it needs no display.
    const rv38::cli::CommandRow* command = argc >= 2 ? rv38::cli::FindCommand(argv[1]) : nullptr;
    const bool painting = command && command->paints;
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefaultHandler = qInstallMessageHandler(filterQtMessages);
    const std::unique_ptr<QCoreApplication> application =
        painting ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The same names as the program, so both keep their backups in one folder.
    QCoreApplication::setOrganizationName("RV38");
    QCoreApplication::setApplicationName("RV38");
    // A fault is reported in the words of the catalogue and ends the command with status 1;
    // a file is only ever replaced whole, so no file is left half written.
    try {
        return rv38::cli::RunCommandLine(rv38::cli::Args(argv + 1, argv + argc));
    } catch (const std::exception& fault) {
        return rv38::cli::ReportUnexpectedError(fault.what());
    } catch (...) {
        return rv38::cli::ReportUnexpectedError("an exception of an unknown kind");
    }
}
