// rv38-soak: endurance runs of the program in one process, with its real main window, editor
// windows and serial port host, off screen. This file reads the command line, sets up the
// run's temporary folder and the application, and hands over to one of the two soaks.
//
//   rv38-soak --install STAGE --sim SIMULATOR --link N [--seed S] [--strict] [--every K]
//   rv38-soak --install STAGE --editors N [--seed S] [--strict] [--every K]
//
// STAGE is an installation folder (the build's stage/): its settings, factory document and
// pictures are copied into a temporary installation, and the program is put together on it
// as main() does (start-up, the port host, the main window, the program's icon). Message
// boxes go through a scripted Dialogs; backups go into the temporary folder.
//
// --link runs N read-then-write cycles against the radio simulator (link_soak.cpp), --editors
// N random edits through the editor windows (editor_soak.cpp). Every 10 cycles (100 edits)
// unless --every says otherwise, one line reports what the process holds (figures.cpp). The
// exit status is 1 when a check failed or a fault was caught at the event boundary; with
// --strict also when the descriptors grew after the first report.

#include <QApplication>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "program.h"
#include "soak.h"
#include "support/process_census.h"
#include "ui/shell/frm_about.h"
#include "ui/support/guarded_application.h"

namespace {

[[noreturn]] void usage(const char* problem) {
    if (problem) std::fprintf(stderr, "rv38-soak: %s\n", problem);
    std::fputs(
        "usage: rv38-soak --install STAGE --sim SIMULATOR --link N [--seed S] [--strict] [--every K]\n"
        "       rv38-soak --install STAGE --editors N [--seed S] [--strict] [--every K]\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rv38;
    namespace fs = std::filesystem;
    std::string stage, simulator;
    int linkCycles = 0, edits = 0, every = 0;
    unsigned seed = 1;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("an option needs a value");
            return argv[++i];
        };
        if (a == "--install") stage = value();
        else if (a == "--sim") simulator = value();
        else if (a == "--link") linkCycles = std::atoi(value().c_str());
        else if (a == "--editors") edits = std::atoi(value().c_str());
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--every") every = std::atoi(value().c_str());
        else if (a == "--strict") strict = true;
        else usage("unknown option");
    }
    if (stage.empty() || (linkCycles > 0) == (edits > 0) || (linkCycles > 0 && simulator.empty()))
        usage("give --install, and --link N with --sim or --editors N");
    if (every <= 0) every = linkCycles > 0 ? 10 : 100;

    // Everything the run writes, settings included, goes into one temporary folder.
    std::string pattern = (fs::temp_directory_path() / "rv38-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) usage("no temporary folder");
    const fs::path scratch = pattern;
    fs::create_directories(scratch / "config");
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::signal(SIGXFSZ, SIG_IGN);

    test::InstallObjectCount();
    int status = 0;
    {
        GuardedApplication application(argc, argv);
        QCoreApplication::setOrganizationName("RV38");
        QCoreApplication::setApplicationName("RV38");
        QApplication::setWindowIcon(ProgramIcon());
        if (!test::CountingObjects()) std::printf("(live objects cannot be counted here: shown as -1)\n");
        soak::Program program(scratch, stage);
        application.setReporter([&program](const std::string& what) {
            ++program.faults;
            std::printf("  FAULT caught at the event boundary: %s\n", what.c_str());
        });
        status = linkCycles > 0 ? soak::runLinkSoak(program, simulator, linkCycles, seed, strict, every)
                                : soak::runEditorSoak(program, edits, seed, strict, every);
        std::printf("%s\n", status == 0 ? "soak passed" : "soak FAILED");
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
