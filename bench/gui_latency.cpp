// What a user feels in the windows: the real main window and editors on the off-screen
// platform, each action run many times and timed from the call to the end of the events it
// caused (painting included). Prints the median, the 90th percentile and the slowest run of
// each action next to its goal.
//
// On the off-screen platform with a 1920 x 1080 screen, unless QT_QPA_PLATFORM names another.
//
//   build/bench/rv38_gui_latency [RUNS] [ONLY]      (default 25 runs; ONLY: the actions whose
//                                                    name holds this text, for a profiler)

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/codec/radio_image.h"
#include "core/interchange/csv_commands.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/map_ini.h"
#include "support/temp_dir.h"
#include "ui/editors/channel/channel_lists.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/shell/frm_main.h"
#include "ui/support/guarded_application.h"

namespace {

using namespace rv38;
namespace fs = std::filesystem;

// Answers every question OK (No to saving, Yes to replacing the export of the run before)
// and every file dialog with one file. Not the tests' FakeDialogs: that one answers from a
// queue filled for each question, and reports an unscripted one as a test failure, while
// here each action runs many times, asking as often as it does, with no test framework.
class ScriptedDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override {
        last = request.text;
        if (request.id == Msg::ReplaceExisting) return Answer::Yes;
        return request.buttons == Buttons::YesNoCancel || request.buttons == Buttons::YesNo ? Answer::No : Answer::OK;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return file; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return file;
    }
    std::string file;
    std::string last;
};

// Every slot of every group programmed: the largest document there is.
void programEverything(Document& doc) {
    for (int bank = 0; bank < kBankCount; ++bank)
        for (int group = 1; group <= GroupCount(bank); ++group)
            for (int ch = 1; ch <= GroupSize(bank, group); ++ch)
                MakeChannel(doc, bank, group, ch, bank == 0 ? "27.015000" : "28.015000");
}

// Lets every event the action caused run, painting included. Where this stops is where each
// action's time stops, so the figures stay comparable from run to run only while it does
// the same: not InstalledProgram::Settle, whose rounds are another sequence.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Result {
    std::string name;
    double goalMs;
    std::vector<double> ms;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

// The actions to time: those whose name holds this text, or all.
std::string onlyActions;

// Times `action` `runs` times, with `prepare` (untimed) before each run.
Result measure(const std::string& name, double goalMs, int runs, const std::function<void()>& action,
               const std::function<void()>& prepare = {}) {
    Result result{name, goalMs, {}};
    if (name.find(onlyActions) == std::string::npos) return result;
    for (int i = 0; i < runs + 2; ++i) {  // two warm-up runs
        if (prepare) {
            prepare();
            settle();
        }
        QElapsedTimer timer;
        timer.start();
        action();
        settle();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (i >= 2) result.ms.push_back(ms);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const test::TempDir scratch;
    const fs::path& base = scratch.path();
    fs::create_directories(base / "V300");
    // The off-screen platform's own screen is 800 x 600, smaller than any desktop's: the main
    // window could not grow to show the channel window whole, as it does on a real screen,
    // and the window area would scroll. A common desktop screen instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const fs::path screens = base / "screens.json";
        std::ofstream(screens) << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, )"
                               << R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(screens.string()));
    }
    GuardedApplication application(argc, argv);
    QCoreApplication::setOrganizationName("RV38 bench");
    QCoreApplication::setApplicationName("gui latency");
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 25;
    if (argc > 2) onlyActions = argv[2];

    ScriptedDialogs dialogs;
    test::MapIni settings;  // the settings file, in memory
    // Not the tests' AppFixture: the start is timed from a fresh application context on each
    // run, and that fixture makes one, with a FakeDialogs, for a whole test.
    AppPaths paths;
    paths.ProgramFolder = base / "V300";
    paths.ProgramFileName = "rv38";
    std::unique_ptr<AppContext> app;
    std::unique_ptr<QtLinkHost> link;
    std::unique_ptr<frmMain> window;
    const auto openMain = [&] {
        window.reset();
        link.reset();
        app = std::make_unique<AppContext>(dialogs, paths);
        MakeDefaultDocument(*app);
        programEverything(app->Live);
        app->Snapshot = app->Live;
        link = std::make_unique<QtLinkHost>(*app);
        window = std::make_unique<frmMain>(*app, settings, *link, PortNaming::DeviceNames,
                                           [] { return std::vector<std::string>{"ttyS0"}; });
        window->Form_Load();
        window->show();
    };

    std::vector<Result> results;
    results.push_back(measure("start: main window with a full document", 100, runs, openMain));

    // From here on one main window, as a user has it.
    openMain();
    settle();
    const auto channels = [&] { return qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel)); };
    for (const auto& [kind, name] : {std::pair{ChildKind::Channel, "open the channel window"},
                                     std::pair{ChildKind::Options, "open the options window"},
                                     std::pair{ChildKind::Tones, "open the roger-beep window"},
                                     std::pair{ChildKind::Weather, "open the weather window"}}) {
        results.push_back(measure(
            name, 16, runs, [&, kind = kind] { window->ShowChildWindow(kind); },
            [&, kind = kind] { window->CloseChildWindows(); }));
    }
    window->CloseChildWindows();
    window->ShowChildWindow(ChildKind::Channel);
    settle();

    int band = 0;
    results.push_back(measure("switch band (HF <-> HAM)", 16, runs, [&] {
        band = 1 - band;
        channels()->Combo2->setCurrentIndex(band);
    }));
    channels()->Combo2->setCurrentIndex(1);  // HAM
    settle();
    const auto memIndex = [&] { return channels()->Combo6->count() - 1; };
    bool inMem = false;
    results.push_back(measure("switch to MEM (99 rows) and back, each way", 16, runs * 2, [&] {
        inMem = !inMem;
        channels()->Combo6->setCurrentIndex(inMem ? memIndex() : 0);
    }));
    channels()->Combo6->setCurrentIndex(0);
    settle();

    // A frequency typed into the grid's cell editor and stored with Return.
    int typed = 0;
    results.push_back(measure(
        "store a cell edit", 16, runs, [&] { QTest::keyClick(channels()->Text1, Qt::Key_Return); },
        [&] {
            frmCommChInfo* w = channels();
            w->MSFlexGrid1->setFocus();
            w->MSFlexGrid1->setCurrentCell(1, 0);
            QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
            w->Text1->setText(++typed % 2 ? "28.1234" : "28.4321");
        }));

    // Chosen with the keyboard, as a user does, so the choice is also stored as a step.
    bool down = false;
    results.push_back(measure("a details list choice", 16, runs, [&] {
        down = !down;
        QTest::keyClick(channels()->Combo8[Detail::Busy], down ? Qt::Key_Down : Qt::Key_Up);
    }));

    app->SingleLanguage = false;
    results.push_back(measure("language switch (the channel window relabels, the others close)", 50, runs, [&] {
        app->UiLanguage = static_cast<int16_t>(app->UiLanguage == 1 ? 2 : 1);
        window->CheckLanguage();
    }));
    if (app->UiLanguage != 1) {
        app->UiLanguage = 1;
        window->CheckLanguage();
    }
    settle();

    // Undo and redo with every editor open, each showing the document again.
    for (const ChildKind kind : {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather})
        window->ShowChildWindow(kind);
    settle();
    results.push_back(measure(
        "undo one step, four editors open", 5, runs, [&] { window->UndoStep(); },
        [&] {
            app->Live.Store(1, 1, 1).Busy ^= 1;
            app->CommitStep();
        }));
    results.push_back(measure(
        "redo one step, four editors open", 5, runs, [&] { window->RedoStep(); },
        [&] {
            app->Live.Store(1, 1, 1).Busy ^= 1;
            app->CommitStep();
            window->UndoStep();
        }));

    dialogs.file = (base / "channels.csv").string();
    results.push_back(measure("CSV export of a full document", 16, runs, [&] { ExportChannels(*app, *window); }));
    ExportChannels(*app, *window);  // the files to import, whichever actions are timed
    // Two files that differ in one channel, imported in turn, so that every import changes
    // the document (a file that holds what the document has makes no step).
    const std::string first = (base / "channels.csv").string();
    const std::string second = (base / "channels2.csv").string();
    {
        std::ifstream in(first, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first channel's scan choice turned over: a choice any channel may take.
        const std::size_t header = text.find("\r\n");
        const std::size_t add = text.find(",Add,", header);
        const std::size_t del = text.find(",Del,", header);
        const std::size_t at = std::min(add, del);
        if (at != std::string::npos) text.replace(at, 5, at == add ? ",Del," : ",Add,");
        std::ofstream(second, std::ios::binary) << text;
    }
    bool alternate = false;
    results.push_back(measure("CSV import of a full document (one undo step)", 8, runs, [&] {
        alternate = !alternate;
        dialogs.file = alternate ? second : first;
        ImportChannels(*app, *window);
    }));

    // What a completed read does with the radio's memory: decoded into the document, which the
    // channel window then shows (the other editors close).
    RadioImage radio;
    radio.Prepare();
    EncodeAll(app->Live, radio);
    results.push_back(measure("a read's document replacement (decode and show)", 16, runs, [&] {
        emit link->readDecoding();
        DecodeAll(*app, radio);
        emit link->readDecoded();
    }));

    std::printf("%-48s %9s %9s %9s %7s\n", "action", "median", "p90", "max", "goal");
    bool allMet = true;
    for (const Result& r : results) {
        if (r.ms.empty()) continue;
        const double median = percentile(r.ms, 0.5);
        const bool met = median <= r.goalMs;
        allMet = allMet && met;
        std::printf("%-48s %6.2f ms %6.2f ms %6.2f ms %4.0f ms%s\n", r.name.c_str(), median, percentile(r.ms, 0.9),
                    *std::max_element(r.ms.begin(), r.ms.end()), r.goalMs, met ? "" : "  (slower)");
    }
    std::printf("runs per action: %d; %s\n", runs, allMet ? "every median within its goal" : "see (slower)");
    window.reset();
    link.reset();
    return 0;
}
