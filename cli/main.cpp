// rv38-cli: the headless companion of RV38.

#include <QCoreApplication>
#include <csignal>
#include <functional>
#include <map>

#include "cli_support.h"

int main(int argc, char** argv) {
    // A file that may not grow (a full disk, a quota) must fail the write, which is then
    // reported, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication application(argc, argv);
    // The same names as the program, so both keep their backups in one folder.
    QCoreApplication::setOrganizationName("RV38");
    QCoreApplication::setApplicationName("RV38");
    using namespace rv38::cli;
    const std::map<std::string, std::function<int(const Args&)>> commands = {
        {"new", CommandNew},   {"dump", CommandDump},   {"encode", CommandEncode},   {"decode", CommandDecode},
        {"read", CommandRead}, {"write", CommandWrite}, {"backups", CommandBackups},
    };
    const std::string list =
        "rv38-cli new OUT.dat | dump IN.dat | encode IN.dat OUT.img | decode IN.img BASE.dat OUT.dat | read --port "
        "DEVICE [--retries N] OUT.dat | write --port DEVICE [--retries N] (IN.dat | --image IN.img) | backups";
    if (argc < 2) return Usage(list);
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) return Usage(list);
    return command->second(Args(argv + 2, argv + argc));
}
