// rv38-soak: endurance runs of the program in one process, with its real main window, editor
// windows and serial port host, off screen.
//
//   rv38-soak --install STAGE --sim SIMULATOR --link N [--seed S] [--strict] [--every K]
//   rv38-soak --install STAGE --editors N [--seed S] [--strict] [--every K]
//
// STAGE is an installation folder (the build's stage/): its settings, factory document and
// pictures are copied into a temporary installation, and the program is put together on it
// as main() does (start-up, the port host, the main window, the program's icon). Message
// boxes go through a scripted Dialogs; backups go into the temporary folder.
//
// --link: N cycles of Program > Read from Radio, one frequency typed into the channel grid,
// and Program > Write to Radio. Each cycle has a radio simulator of its own (unpaced), with
// a memory of random channels and a line profile drawn for the cycle: clean, lost replies
// (--loss) from rare to every one, or every reply late (--delay). "Check Connection" is
// answered Retry (or OK) twice and then Cancel, so every exchange ends: completed, or failed
// with the document as it was. After each exchange the port is closed and the descriptors
// are those of the cycle's start. A completed read must hold the radio's memory byte for
// byte and its channels; after a completed write the radio's memory must be the image sent,
// and that image the document. (The simulator's --idle-exit is only a safety net for one
// left behind by a run that was killed.)
//
// --editors: N random edits through the editor windows' own controls (grid cells, lists,
// check boxes, text boxes, tabs), Edit > Undo and Redo from the menu and the toolbar,
// closing and opening the windows. Every 100 edits the document is saved (Save As, then
// Save) and the saved file must open with File > Open's checks and give back the settings
// and every programmed channel. The figures are taken with the four editors freshly opened.
//
// Every 10 cycles (100 edits) one line reports resident memory (VmRSS), the heap in use
// (glibc's main arena, its own caches of freed blocks included), open descriptors, live
// QObjects (counted through QtCore's object hooks), widgets and open child windows; the
// growth at the end names the classes of objects that came or went. The exit status is 1
// when a check failed or a fault was caught at the event boundary; with --strict also when
// the descriptors grew after the first report.

#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/codec/channel_codec.h"
#include "core/codec/radio_image.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/document_diff.h"
#include "platform/qt_link_host.h"
#include "support/installed_program.h"
#include "support/process_census.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "support/widget_input.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/radio_commands.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/support/guarded_application.h"

namespace rv38 {
namespace {

namespace fs = std::filesystem;

// ---- What the process holds ------------------------------------------------------------------

using test::InstallObjectCount;
using test::LiveObjectClasses;
using test::LiveObjectCount;
using test::OpenDescriptors;

void printDescriptorChange(const std::map<int, std::string>& before, const std::map<int, std::string>& after) {
    std::fputs(test::DescriptorChange(before, after).c_str(), stdout);
}

void settle() { test::InstalledProgram::Settle(); }

struct Figures {
    long rss = 0;
    long heap = 0;
    long fds = 0;
    long objects = 0;
    long widgets = 0;
    long windows = 0;
    std::map<std::string, long> classes;  // live objects by class
};

Figures measure(const frmMain& window) {
    settle();
    Figures f;
    f.rss = test::ResidentKiB();
    f.heap = test::HeapInUseKiB();
    f.fds = static_cast<long>(OpenDescriptors().size());
    f.objects = test::CountingObjects() ? LiveObjectCount() : -1;
    if (test::CountingObjects()) f.classes = LiveObjectClasses();
    f.widgets = QApplication::allWidgets().size();
    f.windows = window.findChild<QMdiArea*>("mdiArea")->subWindowList().size();
    return f;
}

// ---- Answers to the program's questions --------------------------------------------------

// Answers every message box as a user running the soak would: confirmations OK, "Check
// Connection" Retry (or OK) while the exchange's retries last, then Cancel. A question nobody
// expects is answered Cancel and counted.
class SoakDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override {
        if (request.id) seen.push_back(*request.id);
        switch (request.buttons) {
            case Buttons::OK: return Answer::OK;
            case Buttons::RetryCancel:
                if (request.id == Msg::CheckConnection) return retry() ? Answer::Retry : Answer::Cancel;
                break;
            case Buttons::OKCancel:
                if (request.id == Msg::CheckConnection) return retry() ? Answer::OK : Answer::Cancel;
                if (request.id == Msg::ReadConfirm || request.id == Msg::WriteConfirm ||
                    request.id == Msg::OverwriteFile)
                    return Answer::OK;
                break;
            case Buttons::YesNoCancel:
                // Before a read, and when leaving at the end of the run: the document is not
                // saved (every read leaves its backup).
                if (request.id == Msg::SaveModified) return Answer::No;
                break;
            case Buttons::YesNo:
                // Save As onto the soak's own file of an earlier round.
                if (request.id == Msg::ReplaceExisting) return Answer::Yes;
                break;
            default: break;
        }
        unexpected.push_back(request.text);
        return request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel ? Answer::No
                                                                                            : Answer::Cancel;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return nextFile(); }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return nextFile();
    }

    // A new exchange: what it shows is recorded afresh, and "Check Connection" may be
    // answered Retry this many times.
    void beginExchange(int retries) {
        seen.clear();
        retriesLeft_ = retries;
    }
    bool saw(Msg id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

    std::vector<Msg> seen;
    std::vector<std::string> unexpected;
    std::optional<std::string> file;  // the name the next file dialog gives, once

private:
    bool retry() { return retriesLeft_-- > 0; }
    std::optional<std::string> nextFile() {
        if (!file) unexpected.emplace_back("a file dialog");
        return std::exchange(file, std::nullopt);
    }
    int retriesLeft_ = 0;
};

// How the line behaves in one cycle.
struct LineProfile {
    const char* name;
    double lossPercent;
    long delayMs;
};

LineProfile drawProfile(std::mt19937& rng) {
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    if (r < 35) return {"clean", 0, 0};
    if (r < 55) return {"light loss", 0.01, std::uniform_int_distribution<long>(0, 1)(rng)};
    if (r < 75) return {"loss", 0.05, 0};
    if (r < 85) return {"heavy loss", 1, 0};
    if (r < 90) return {"slow", 0, 2};
    if (r < 96) return {"dead", 100, 0};
    return {"late", 0, 400};  // every reply after the 300 ms wait
}

// ---- The program ---------------------------------------------------------------------------

// The program as main() puts it together, on a temporary copy of an installation, with the
// soak's answers to its questions.
struct SoakAnswers {
    SoakDialogs dialogs;
};

struct Program : SoakAnswers, test::InstalledProgram {
    int faults = 0;
    std::vector<std::string> failures;

    Program(const fs::path& scratch, const fs::path& stage) : test::InstalledProgram(scratch, stage, dialogs) {}

    template <typename W>
    W* editor(ChildKind kind) {
        if (!window->childWindow(kind)) {
            static const std::map<ChildKind, const char*> entries = {{ChildKind::Channel, "mnuChannelInfo"},
                                                                     {ChildKind::Options, "mnuOptFeature"},
                                                                     {ChildKind::Tones, "mnuToneTips"},
                                                                     {ChildKind::Weather, "mnuTVChannel"}};
            entry(entries.at(kind))->trigger();
            settle();
        }
        return qobject_cast<W*>(window->childWindow(kind));
    }
    // A check that failed, told at once and counted.
    void fail(const std::string& what) {
        std::printf("  FAILED: %s\n", what.c_str());
        std::fflush(stdout);
        failures.push_back(what);
    }
    // Faults caught at the event boundary and questions nobody expected since the last look.
    void checkQuiet(const std::string& where) {
        for (const auto& text : std::exchange(dialogs.unexpected, {})) {
            std::string what = where;
            what.append(": unexpected question \"").append(text).append("\"");
            fail(what);
        }
    }
};

// ---- Typing into the windows -----------------------------------------------------------------

void clickCell(QTableWidget* grid, int row, int column, bool twice = false) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // A double click is a click and then the second press, which the view takes as the double.
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void typeInto(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromStdString(text));
}

// Puts a frequency into a cell of the channel grid as a user does: click, Enter, type, and
// Escape, which stores it. False when the cell has no editor (the VFO's first frequency).
bool typeChannelFrequency(frmCommChInfo* channels, int row, int column, const std::string& text, Qt::Key finish) {
    QTableWidget* grid = channels->MSFlexGrid1;
    if (row >= grid->rowCount() || grid->isColumnHidden(column)) return false;
    grid->setFocus();
    clickCell(grid, row, column);
    QTest::keyClick(grid, Qt::Key_Return);
    QLineEdit* box = channels->Text1->isVisible() ? channels->Text1 : channels->Text2;
    if (!box->isVisible()) return false;
    typeInto(box, text);
    QTest::keyClick(box, finish);
    return true;
}

// ---- Link cycles -------------------------------------------------------------------------------

std::vector<uint8_t> fileBytes(const fs::path& path) { return ReadFileBytes(path).value_or(std::vector<uint8_t>{}); }

bool sameMemory(const std::vector<uint8_t>& radio, const RadioImage& image) {
    return radio.size() >= memmap::kTransferEnd &&
           std::equal(radio.begin(), radio.begin() + static_cast<std::ptrdiff_t>(memmap::kTransferEnd),
                      image.bytes.begin());
}

struct LinkTally {
    int readsCompleted = 0, readsFailed = 0, writesCompleted = 0, writesFailed = 0;
};

void runRead(Program& p) {
    p.dialogs.beginExchange(2);
    p.entry("mnuReadFromRadio")->trigger();  // runs under the modal progress window until it ends
    settle();
}

void runWrite(Program& p) {
    p.dialogs.beginExchange(2);
    // The write starts from a timer once the editors have stored their edits; the loop ends
    // when that timer's exchange has run to its end.
    QTimer* start = p.window->radioCommands().TimerWrite;
    QEventLoop loop;
    // Connected after the window's own handler, so it runs once the exchange has ended.
    const auto done = QObject::connect(start, &QTimer::timeout, &loop, &QEventLoop::quit);
    p.entry("mnuWriteToRadio")->trigger();
    if (start->isActive()) loop.exec();
    QObject::disconnect(done);
    settle();
}

// The port is closed and no exchange runs, and the descriptors are those of the cycle's start.
void checkPortClosed(Program& p, const std::map<int, std::string>& before, const std::string& what) {
    if (p.link->isOpen()) p.fail(what + ": the port is still open");
    if (p.link->engine().running()) p.fail(what + ": the exchange still runs");
    const auto after = OpenDescriptors();
    if (after.size() != before.size()) {
        p.fail(what + ": open descriptors " + std::to_string(before.size()) + " -> " + std::to_string(after.size()));
        printDescriptorChange(before, after);
    }
}

void printHeader(const char* unit) {
    std::printf("%8s %10s %10s %5s %8s %8s %8s  %s\n", unit, "rss_kib", "heap_kib", "fds", "objects", "widgets",
                "windows", "notes");
}

const auto gStarted = std::chrono::steady_clock::now();

void printFigures(int count, const Figures& f, const std::string& notes) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - gStarted;
    std::printf("%8d %10ld %10ld %5ld %8ld %8ld %8ld  %s; %.0f s\n", count, f.rss, f.heap, f.fds, f.objects, f.widgets,
                f.windows, notes.c_str(), elapsed.count());
    std::fflush(stdout);
}

// Growth between two reports, told and judged; false when the descriptors grew.
bool reportGrowth(const char* unit, int firstCount, const Figures& first, int lastCount, const Figures& last) {
    std::printf(
        "growth from %s %d to %d: resident %+ld KiB, heap %+ld KiB, descriptors %+ld, objects %+ld, widgets "
        "%+ld, windows %+ld\n",
        unit, firstCount, lastCount, last.rss - first.rss, last.heap - first.heap, last.fds - first.fds,
        last.objects - first.objects, last.widgets - first.widgets, last.windows - first.windows);
    std::map<std::string, long> change;
    for (const auto& [name, count] : last.classes) change[name] += count;
    for (const auto& [name, count] : first.classes) change[name] -= count;
    for (const auto& [name, count] : change) {
        if (count != 0) std::printf("    %+ld %s\n", count, name.c_str());
    }
    return last.fds <= first.fds;
}

int runLinkSoak(Program& p, const std::string& simulator, int cycles, unsigned seed, bool strict, int every) {
    std::mt19937 rng(seed);
    LinkTally tally;
    std::map<std::string, int> profiles;
    std::optional<Figures> afterFirst, atFirstReport;
    int firstReport = 0;
    bool descriptorsGrew = false;
    printHeader("cycle");
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        ::alarm(600);  // an exchange that never ends stops the run
        const LineProfile line = drawProfile(rng);
        ++profiles[line.name];
        const unsigned cycleSeed = seed * 1000u + static_cast<unsigned>(cycle);
        const fs::path memory = p.root / "radio.img";
        const fs::path saved = p.root / "radio-saved.img";
        fs::remove(saved);
        RadioImage radio;
        radio.Prepare();
        EncodeAll(test::RandomDocument(cycleSeed), radio);
        std::ofstream(memory, std::ios::binary)
            .write(reinterpret_cast<const char*>(radio.bytes.data()), static_cast<std::streamsize>(radio.bytes.size()));

        std::vector<std::string> args = {"--memory", memory.string(), "--save", saved.string(), "--idle-exit", "120"};
        if (line.lossPercent > 0) {
            args.emplace_back("--loss");
            args.push_back(std::to_string(cycleSeed) + ":" + std::to_string(line.lossPercent));
        }
        if (line.delayMs > 0) {
            args.emplace_back("--delay");
            args.push_back(std::to_string(line.delayMs));
        }
        const auto fdsAtStart = OpenDescriptors();
        test::Simulator sim(simulator, args, p.root / "radio-sim.log");
        std::string name = "cycle ";
        name.append(std::to_string(cycle)).append(" (").append(line.name).append(")");
        if (!sim.running()) {
            p.fail(name + ": the simulator did not start");
            break;
        }
        p.app->port.portName = sim.device();

        // Read from the radio.
        const Document beforeRead = p.app->Live;
        const std::string fileBeforeRead = p.app->CurrentFileName;
        runRead(p);
        p.checkQuiet(name + " read");
        checkPortClosed(p, fdsAtStart, name + " read");
        if (p.dialogs.saw(Msg::ReadCompleted)) {
            ++tally.readsCompleted;
            if (!sameMemory(std::vector<uint8_t>(radio.bytes.begin(), radio.bytes.end()), p.link->engine().image()))
                p.fail(name + ": the image read differs from the radio's memory");
            Document expected = p.app->Live;
            DecodeDocument(radio, expected);
            if (!(expected.Store == p.app->Live.Store)) p.fail(name + ": the channels read differ from the radio's");
        } else {
            ++tally.readsFailed;
            if (!(p.app->Live == beforeRead) || p.app->CurrentFileName != fileBeforeRead)
                p.fail(name + ": a failed read changed the document");
        }

        // An edit, so the write has something of its own to send.
        if (auto* channels = p.editor<frmCommChInfo>(ChildKind::Channel)) {
            std::uniform_int_distribution<int> rows(0, std::max(0, channels->MSFlexGrid1->rowCount() - 1));
            char frequency[16];
            std::snprintf(frequency, sizeof frequency, "28.%04d", std::uniform_int_distribution<int>(0, 9999)(rng));
            typeChannelFrequency(channels, rows(rng), 0, frequency, Qt::Key_Escape);
            settle();
        }
        p.checkQuiet(name + " edit");

        // Write to the radio.
        const Document beforeWrite = p.app->Live;
        runWrite(p);
        p.checkQuiet(name + " write");
        checkPortClosed(p, fdsAtStart, name + " write");
        if (!(p.app->Live == beforeWrite)) p.fail(name + ": the write changed the document");
        const bool written = p.dialogs.saw(Msg::WriteCompleted);
        if (sim.stop() != 0) p.fail(name + ": the simulator failed");
        if (written) {
            ++tally.writesCompleted;
            const auto memoryAfter = fileBytes(saved);
            if (!sameMemory(memoryAfter, p.link->engine().image())) {
                p.fail(name + ": the radio's memory differs from the image written");
            } else {
                // The document as the write encodes it, over what the radio keeps of its own.
                RadioImage fromDocument = p.link->engine().image();
                fromDocument.Prepare();
                EncodeAll(p.app->Live, fromDocument);
                if (!sameMemory(memoryAfter, fromDocument)) p.fail(name + ": the radio holds another document");
            }
        } else {
            ++tally.writesFailed;
        }
        checkPortClosed(p, fdsAtStart, name + " end");
        ::alarm(0);

        const bool report = cycle == 1 || cycle % every == 0 || cycle == cycles;
        if (!report) continue;
        const Figures figures = measure(*p.window);
        if (cycle == 1) afterFirst = figures;
        else if (afterFirst && figures.fds > afterFirst->fds) descriptorsGrew = true;
        if (cycle > 1 && !atFirstReport) {
            atFirstReport = figures;
            firstReport = cycle;
        }
        std::string notes = "reads ";
        notes.append(std::to_string(tally.readsCompleted))
            .append("/")
            .append(std::to_string(tally.readsCompleted + tally.readsFailed))
            .append(" writes ")
            .append(std::to_string(tally.writesCompleted))
            .append("/")
            .append(std::to_string(tally.writesCompleted + tally.writesFailed))
            .append(" completed");
        printFigures(cycle, figures, notes);
        if (atFirstReport && cycle == cycles && cycle > firstReport)
            reportGrowth("cycle", firstReport, *atFirstReport, cycle, figures);
    }
    std::printf("line profiles:");
    for (const auto& [name, count] : profiles) std::printf(" %s %d;", name.c_str(), count);
    std::printf("\nreads: %d completed, %d failed cleanly; writes: %d completed, %d failed cleanly\n",
                tally.readsCompleted, tally.readsFailed, tally.writesCompleted, tally.writesFailed);
    if (afterFirst) {
        const Figures last = measure(*p.window);
        if (!reportGrowth("cycle", 1, *afterFirst, cycles, last)) descriptorsGrew = true;
    }
    if (descriptorsGrew) std::printf("the open descriptors grew\n");
    return !p.failures.empty() || p.faults > 0 || (strict && descriptorsGrew) ? 1 : 0;
}

// ---- Random edits ------------------------------------------------------------------------------

class RandomEdits {
public:
    RandomEdits(Program& p, unsigned seed) : p_(p), rng_(seed) {}

    // One action of a user; its name.
    const char* once() {
        const int r = between(0, 99);
        if (r < 18) return channelCell();
        if (r < 30) return anyControl(ChildKind::Channel);
        if (r < 42) return anyControl(ChildKind::Options);
        if (r < 46) return optionText();
        if (r < 56) return anyControl(ChildKind::Tones);
        if (r < 60) return toneTab();
        if (r < 69) return weatherCell();
        if (r < 75) return anyControl(ChildKind::Weather);
        if (r < 83) return history(true);
        if (r < 89) return history(false);
        if (r < 94) return closeWindow();
        return openWindow();
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    template <typename T>
    T pick(std::initializer_list<T> items) {
        return *(items.begin() + between(0, static_cast<int>(items.size()) - 1));
    }

    std::string frequency(double low, double high) {
        char text[32];
        switch (between(0, 9)) {
            case 0: return pick<const char*>({"27.1", "31", "1", "0", "999.9999"});  // outside every band
            case 1: return pick<const char*>({"", ".", "28..1", "2x8.5", "-28"});    // empty deletes
            case 2: return "28.12345678";
            default:
                std::snprintf(text, sizeof text, "%.*f", between(1, 4),
                              low + (high - low) * std::uniform_real_distribution<double>(0, 1)(rng_));
                return text;
        }
    }

    const char* channelCell() {
        auto* channels = p_.editor<frmCommChInfo>(ChildKind::Channel);
        if (!channels) return "channel cell (no window)";
        QTableWidget* grid = channels->MSFlexGrid1;
        const int row = between(0, grid->rowCount() - 1);
        const int column = between(0, 1);
        const Qt::Key finish = pick({Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down});
        typeChannelFrequency(channels, row, column, frequency(p_.app->BandLowMHz, p_.app->BandHighMHz), finish);
        // Enter moved on to the next cell with its editor open: left there, or stored by Escape.
        if (channels->Text1->isVisible() && between(0, 1)) QTest::keyClick(channels->Text1, Qt::Key_Escape);
        return "channel cell";
    }

    const char* weatherCell() {
        auto* weather = p_.editor<FrmTVCH>(ChildKind::Weather);
        if (!weather) return "weather cell (no window)";
        QTableWidget* grid = weather->MSFlexGrid1;
        const int column = between(0, grid->columnCount() - 1);
        if (grid->isColumnHidden(column)) return "weather cell (hidden)";
        clickCell(grid, between(0, grid->rowCount() - 1), column, true);
        if (weather->Text1->isVisible()) {
            typeInto(weather->Text1, frequency(162.4, 162.55));
            QTest::keyClick(weather->Text1, pick({Qt::Key_Return, Qt::Key_Escape}));
            return "weather frequency";
        }
        for (QComboBox* list : weather->ColumnList) {
            if (!list->isVisible()) continue;
            list->setFocus();
            QTest::keyClick(list, pick({Qt::Key_Down, Qt::Key_Up}));
            return "weather column";
        }
        return "weather cell (no editor)";
    }

    // A list, check box or text box of the window, chosen at random among those shown.
    const char* anyControl(ChildKind kind) {
        QWidget* editor = kind == ChildKind::Channel   ? static_cast<QWidget*>(p_.editor<frmCommChInfo>(kind))
                          : kind == ChildKind::Options ? static_cast<QWidget*>(p_.editor<FrmOptFeatures>(kind))
                          : kind == ChildKind::Tones   ? static_cast<QWidget*>(p_.editor<FrmToneTips>(kind))
                                                       : static_cast<QWidget*>(p_.editor<FrmTVCH>(kind));
        if (!editor) return "control (no window)";
        std::vector<QWidget*> controls;
        for (QWidget* w : editor->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w))
                controls.push_back(w);
        }
        // The line edits inside editable lists are the lists' own.
        std::erase_if(controls, [](QWidget* w) { return qobject_cast<QComboBox*>(w->parentWidget()) != nullptr; });
        if (controls.empty()) return "control (none shown)";
        QWidget* control = controls[static_cast<std::size_t>(between(0, static_cast<int>(controls.size()) - 1))];
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setFocus();
            if (between(0, 4) == 0) test::Wheel(list, pick({120, -120}));
            else QTest::keyClick(list, pick({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}));
            return "list";
        }
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            return "check box";
        }
        typeText(qobject_cast<QLineEdit*>(control));
        return "text box";
    }

    void typeText(QLineEdit* box) {
        typeInto(box, pick<const char*>({"1", "5", "12", "120", "-3", "2.5", "x", "Z", "99999", ""}));
        QTest::keyClick(box, pick({Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}));
    }

    // "Max", a start character or "Tx Offset" of the options window.
    const char* optionText() {
        auto* options = p_.editor<FrmOptFeatures>(ChildKind::Options);
        if (!options) return "option text (no window)";
        std::vector<QLineEdit*> boxes = {options->Text2, options->Text5};
        boxes.insert(boxes.end(), options->Text3.begin(), options->Text3.end());
        std::erase_if(boxes, [](QLineEdit* box) { return !box->isVisible() || !box->isEnabled(); });
        if (boxes.empty()) return "option text (none shown)";
        typeText(boxes[static_cast<std::size_t>(between(0, static_cast<int>(boxes.size()) - 1))]);
        return "option text";
    }

    const char* toneTab() {
        auto* tones = p_.editor<FrmToneTips>(ChildKind::Tones);
        if (!tones) return "tone tab (no window)";
        QTabBar* tabs = tones->TabStrip1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(between(0, tabs->count() - 1)).center());
        return "tone tab";
    }

    const char* history(bool undo) {
        QAction* action = p_.entry(undo ? "mnuUndo" : "mnuRedo");
        if (!action->isEnabled()) return undo ? "undo (nothing)" : "redo (nothing)";
        if (between(0, 2) == 0) {
            // The toolbar button, clicked.
            auto* toolbar = p_.window->findChild<QToolBar*>("tbToolBar");
            QWidget* button = toolbar->widgetForAction(p_.window->button(undo ? "Undo" : "Redo"));
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        } else {
            action->trigger();
        }
        return undo ? "undo" : "redo";
    }

    const char* closeWindow() {
        std::vector<QPushButton*> closers;
        for (ChildKind kind : {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather}) {
            QWidget* w = p_.window->childWindow(kind);
            if (!w) continue;
            if (auto* c = qobject_cast<frmCommChInfo*>(w)) closers.push_back(c->CommandClose);
            if (auto* o = qobject_cast<FrmOptFeatures*>(w)) closers.push_back(o->CommandClose);
            if (auto* t = qobject_cast<FrmToneTips*>(w)) closers.push_back(t->CommandClose);
            if (auto* v = qobject_cast<FrmTVCH*>(w)) closers.push_back(v->CommandClose);
        }
        if (closers.empty()) return "close (none open)";
        QTest::mouseClick(closers[static_cast<std::size_t>(between(0, static_cast<int>(closers.size()) - 1))],
                          Qt::LeftButton);
        return "close window";
    }

    const char* openWindow() {
        // From the tree, as often as from the Edit menu.
        if (between(0, 1)) {
            auto* tree = p_.window->findChild<QTreeWidget*>("TreeView1");
            QTreeWidgetItem* root = tree->topLevelItem(0);
            if (root && root->childCount() > 0) {
                QTreeWidgetItem* item = root->child(between(0, root->childCount() - 1));
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                return "open window (tree)";
            }
        }
        p_.entry(pick<const char*>({"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"}))->trigger();
        return "open window (menu)";
    }

    Program& p_;
    std::mt19937 rng_;
};

// Saves the document (Save As the first time, Save with its question afterwards) and opens
// the saved file as File > Open does: it must be accepted and hold what was saved.
void saveAndReopen(Program& p, const fs::path& file, bool first, const std::string& name) {
    if (first) {
        p.dialogs.file = file.string();
        p.entry("mnuFileSaveAs")->trigger();
    } else {
        p.entry("mnuFileSave")->trigger();
    }
    settle();
    p.checkQuiet(name + " save");
    if (p.app->Untitled || p.app->CurrentFileName != file.string() || IsModified(*p.app)) {
        p.fail(name + ": the document was not saved");
        return;
    }
    SoakDialogs quiet;
    AppContext other(quiet, p.app->paths);
    const OpenResult result = OpenDataFile(other, file.string());
    if (result != OpenResult::Loaded) {
        p.fail(name + ": the saved file was refused (" + std::to_string(static_cast<int>(result)) + ")");
        return;
    }
    // What an empty slot still holds is no part of the document (a Public flag copied into
    // every slot of a bank, say): the settings and every programmed channel must come back.
    const auto saved = p.app->Snapshot.Store.AllSlots();
    const auto opened = other.Snapshot.Store.AllSlots();
    std::optional<std::size_t> slot;
    for (std::size_t i = 0; i < saved.size() && !slot; ++i) {
        if ((saved[i].Valid != 0 || opened[i].Valid != 0) && !(saved[i] == opened[i])) slot = i;
    }
    const bool sameSettings = other.Snapshot.Settings == p.app->Snapshot.Settings;
    if (sameSettings && !slot) return;
    std::string what = name + ": the saved file gives back another document";
    const auto differences = CompareDocuments(p.app->Snapshot, other.Snapshot);
    for (std::size_t i = 0; i < differences.size() && i < 5; ++i)
        what.append("\n    ").append(DifferenceLine(differences[i]));
    if (!sameSettings) what.append("\n    in the settings");
    if (slot) what.append("\n    in slot ").append(std::to_string(*slot));
    p.fail(what);
}

// The figures with the four editor windows freshly opened, so that they compare from one
// report to the next whatever the edits left open (a list makes its drop-down part the first
// time it is used, for one).
Figures measureWithEveryEditor(Program& p) {
    p.entry("mnuCloseAll")->trigger();
    settle();
    for (const char* entry : {"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"})
        p.entry(entry)->trigger();
    return measure(*p.window);
}

int runEditorSoak(Program& p, int edits, unsigned seed, bool strict, int every) {
    // A document with every kind of value to start from, opened as File > Open does.
    const fs::path start = p.root / "start.dat";
    {
        SoakDialogs quiet;
        AppContext maker(quiet, p.app->paths);
        maker.Live = test::RandomDocument(seed);
        maker.CurrentFileName = start.string();
        if (!SaveDataFile(maker)) p.fail("the starting document could not be saved");
    }
    if (!p.window->OpenDocument(QString::fromStdString(start.string()))) p.fail("the starting document did not open");
    p.checkQuiet("opening");
    const fs::path saved = p.root / "soak.dat";
    RandomEdits random(p, seed);
    std::map<std::string, int> actions;
    int changed = 0;  // edits that changed the document
    std::optional<Figures> first;
    bool descriptorsGrew = false;
    printHeader("edits");
    printFigures(0, measureWithEveryEditor(p), "opened");
    for (int edit = 1; edit <= edits; ++edit) {
        ::alarm(120);
        const Document before = p.app->Live;
        const char* action = random.once();
        ++actions[action];
        settle();
        if (!(p.app->Live == before)) ++changed;
        std::string name = "edit ";
        name.append(std::to_string(edit)).append(" (").append(action).append(")");
        p.checkQuiet(name);
        if (p.faults > 0) break;
        ::alarm(0);
        if (edit % every != 0 && edit != edits) continue;
        saveAndReopen(p, saved, edit == every || (edit == edits && edits < every), name);
        const Figures figures = measureWithEveryEditor(p);
        if (!first) first = figures;
        else if (figures.fds > first->fds) descriptorsGrew = true;
        std::string notes = "history ";
        notes.append(std::to_string(p.app->History.UndoCount()))
            .append(" steps, ")
            .append(std::to_string(p.app->History.Bytes() / 1024))
            .append(" KiB; saved, opens");
        printFigures(edit, figures, notes);
    }
    std::printf("actions:");
    for (const auto& [name, count] : actions) std::printf(" %s %d;", name.c_str(), count);
    std::printf("\n%d of %d edits changed the document\n", changed, edits);
    if (first) {
        if (!reportGrowth("edit", every, *first, edits, measureWithEveryEditor(p))) descriptorsGrew = true;
    }
    if (descriptorsGrew) std::printf("the open descriptors grew\n");
    return !p.failures.empty() || p.faults > 0 || (strict && descriptorsGrew) ? 1 : 0;
}

[[noreturn]] void usage(const char* problem) {
    if (problem) std::fprintf(stderr, "rv38-soak: %s\n", problem);
    std::fputs(
        "usage: rv38-soak --install STAGE --sim SIMULATOR --link N [--seed S] [--strict] [--every K]\n"
        "       rv38-soak --install STAGE --editors N [--seed S] [--strict] [--every K]\n",
        stderr);
    std::exit(2);
}

}  // namespace
}  // namespace rv38

int main(int argc, char** argv) {
    using namespace rv38;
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

    InstallObjectCount();
    int status = 0;
    {
        GuardedApplication application(argc, argv);
        QCoreApplication::setOrganizationName("RV38");
        QCoreApplication::setApplicationName("RV38");
        QApplication::setWindowIcon(ProgramIcon());
        if (!test::CountingObjects()) std::printf("(live objects cannot be counted here: shown as -1)\n");
        Program program(scratch, stage);
        application.setReporter([&program](const std::string& what) {
            ++program.faults;
            std::printf("  FAULT caught at the event boundary: %s\n", what.c_str());
        });
        status = linkCycles > 0 ? runLinkSoak(program, simulator, linkCycles, seed, strict, every)
                                : runEditorSoak(program, edits, seed, strict, every);
        std::printf("%s\n", status == 0 ? "soak passed" : "soak FAILED");
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
