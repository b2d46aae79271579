// rv38-cli: the headless companion of RV38.

#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "cli_support.h"

int main(int argc, char** argv) {
    // A file that may not grow (a full disk, a quota) must fail the write, which is then
    // reported, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Printing lays out text with fonts, which takes the GUI side of Qt; it needs no display.
    const bool printing = argc >= 2 && std::strcmp(argv[1], "print") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        printing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The same names as the program, so both keep their backups in one folder.
    QCoreApplication::setOrganizationName("RV38");
    QCoreApplication::setApplicationName("RV38");
    using namespace rv38::cli;
    const std::map<std::string, std::function<int(const Args&)>> commands = {
        {"new", CommandNew},
        {"dump", CommandDump},
        {"encode", CommandEncode},
        {"decode", CommandDecode},
        {"read", CommandRead},
        {"write", CommandWrite},
        {"backups", CommandBackups},
        {"export-csv", CommandExportCsv},
        {"import-csv", CommandImportCsv},
        {"diff", CommandDiff},
        {"print", CommandPrint},
    };
    const std::string list =
        "rv38-cli new OUT.dat | dump IN.dat | encode IN.dat OUT.img | decode IN.img BASE.dat OUT.dat | read --port "
        "DEVICE [--retries N] OUT.dat | write --port DEVICE [--retries N] (IN.dat | --image IN.img) | backups | "
        "export-csv IN.dat OUT.csv | import-csv IN.csv BASE.dat OUT.dat | diff A.dat B.dat | print [--page a4|letter] "
        "IN.dat OUT.pdf";
    if (argc < 2) return Usage(list);
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) return Usage(list);
    return command->second(Args(argv + 2, argv + argc));
}
