// rv38-monkey: the random-action test (tests/gui/monkey) run long, off screen.
//
//   rv38-monkey --install STAGE --sim SIMULATOR --seed S --actions N [--every K] [--radio W]
//               [--shrink SECONDS] [--log]
//   rv38-monkey --install STAGE --sim SIMULATOR --replay FILE [--only CHECK] [--every K] [--log]
//
// N actions drawn from seed S are performed on the real program, put together as main()
// does on a temporary copy of the installation STAGE, with the invariants checked after
// every action: the editors show the document, saving and reading back gives it again every
// K actions (25; 1 for every action), and at the end undo and redo all the way and the
// process's objects, widgets and descriptors. --radio scales how often reads and writes are
// drawn (1 by default). A failure is cut down for at most SECONDS (600) to a short list of
// actions, printed in the form a test pastes; --replay runs such a list from a file, with
// --only making the one check named ("focus", "undo all", ...). --log prints every action as
// it starts and what it asked and changed. The exit status is 1 when a check failed.

#include <execinfo.h>
#include <unistd.h>

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/monkey/actions.h"
#include "gui/monkey/monkey_driver.h"
#include "gui/monkey/shrinker.h"
#include "support/process_census.h"
#include "ui/support/guarded_application.h"

namespace {

// A run that dies says where: the action it was in, and the stack.
void onFatalSignal(int signal) {
    char line[96];
    const int length = std::snprintf(line, sizeof line, "\nrv38-monkey: signal %d during action %d\n", signal,
                                     rv38::monkey::CurrentAction());
    if (length > 0) (void)!write(STDOUT_FILENO, line, static_cast<std::size_t>(length));
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDOUT_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

[[noreturn]] void usage(const char* problem) {
    if (problem) std::fprintf(stderr, "rv38-monkey: %s\n", problem);
    std::fputs(
        "usage: rv38-monkey --install STAGE --sim SIMULATOR --seed S --actions N [--every K] [--radio W]\n"
        "                   [--shrink SECONDS] [--log]\n"
        "       rv38-monkey --install STAGE --sim SIMULATOR --replay FILE [--only CHECK] [--every K] [--log]\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace rv38;
    monkey::Options options;
    monkey::Mix mix;
    mix.radio = 1;
    std::string replay;
    long seed = -1;
    int count = 0;
    double shrinkSeconds = 600;
    bool log = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("an option needs a value");
            return argv[++i];
        };
        if (a == "--install") options.stage = value();
        else if (a == "--sim") options.simulator = value();
        else if (a == "--seed") seed = std::strtol(value().c_str(), nullptr, 10);
        else if (a == "--actions") count = std::atoi(value().c_str());
        else if (a == "--every") options.roundTripEvery = std::atoi(value().c_str());
        else if (a == "--radio") mix.radio = std::atof(value().c_str());
        else if (a == "--shrink") shrinkSeconds = std::atof(value().c_str());
        else if (a == "--replay") replay = value();
        else if (a == "--only") options.onlyCheck = value();
        else if (a == "--log") log = true;
        else usage("unknown option");
    }
    if (options.stage.empty() || options.simulator.empty()) usage("give --install and --sim");
    if (replay.empty() && (seed < 0 || count <= 0)) usage("give --seed and --actions, or --replay");

    std::vector<monkey::Action> actions;
    if (!replay.empty()) {
        std::ifstream file(replay);
        std::stringstream text;
        text << file.rdbuf();
        const auto read = monkey::ParseListing(text.str());
        if (!file || !read) usage("the list of actions cannot be read");
        actions = *read;
    } else {
        actions = monkey::RandomActions(static_cast<uint32_t>(seed), count, std::min(200, count / 5), mix);
    }

    // Everything the run writes, settings included, goes into one temporary folder.
    std::string pattern = (fs::temp_directory_path() / "rv38-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) usage("no temporary folder");
    const fs::path scratch = pattern;
    fs::create_directories(scratch / "config");
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int fatal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(fatal, onFatalSignal);

    test::InstallObjectCount();
    int status = 0;
    {
        GuardedApplication application(argc, argv);
        if (log) options.log = stdout;
        if (replay.empty()) std::printf("seed %ld, %d actions\n", seed, count);
        else std::printf("replaying %zu actions from %s\n", actions.size(), replay.c_str());
        std::fflush(stdout);
        const monkey::Outcome outcome = monkey::Run(actions, options);
        const double rate = static_cast<double>(outcome.performed.size()) / std::max(outcome.seconds, 0.001);
        std::printf(
            "%zu actions in %.1f s: %.1f actions/s; %d changed the document; reads %d of %d, writes %d of %d "
            "completed\n",
            outcome.performed.size(), outcome.seconds, rate, outcome.changed, outcome.readsCompleted,
            outcome.readsCompleted + outcome.readsFailed, outcome.writesCompleted,
            outcome.writesCompleted + outcome.writesFailed);
        if (!outcome.figures.empty()) std::printf("census: %s\n", outcome.figures.c_str());
        if (outcome.failure) {
            status = 1;
            const monkey::Failure& f = *outcome.failure;
            std::printf("FAILED: %s after action %d: %s\n", f.check.c_str(), f.action, f.what.c_str());
            std::fflush(stdout);
            if (shrinkSeconds > 0) {
                options.log = log ? stdout : nullptr;
                const monkey::Shrunk shrunk = monkey::Shrink(outcome.performed, f, options, shrinkSeconds);
                if (!shrunk.reproduced) {
                    std::printf("it did not fail again when replayed\n");
                } else {
                    std::printf("cut down to %zu actions in %d runs (%.0f s)%s, failing with: %s\n",
                                shrunk.actions.size(), shrunk.tries, shrunk.seconds,
                                shrunk.minimal ? "" : " (not to the fewest: the time ran out)",
                                shrunk.failure.what.c_str());
                    std::printf("options.onlyCheck = \"%s\";\nmonkey::Replay({\n%s}, options);\n", f.check.c_str(),
                                monkey::ActionListing(shrunk.actions).c_str());
                }
            }
        }
        std::printf("%s\n", status == 0 ? "monkey passed" : "monkey FAILED");
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
