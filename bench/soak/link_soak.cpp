// The link soak (--link): N cycles of Program > Read from Radio, one frequency typed into the
// channel grid, and Program > Write to Radio. Each cycle has a radio simulator of its own
// (unpaced), with a memory of random channels and a line profile drawn for the cycle: clean,
// lost replies (--loss) from rare to every one, or every reply late (--delay). "Check
// Connection" is answered Retry (or OK) twice and then Cancel, so every exchange ends:
// completed, or failed with the document as it was. After each exchange the port is closed
// and the descriptors are those of the cycle's start. A completed read must hold the radio's
// memory byte for byte and its channels; after a completed write the radio's memory must be
// the image sent, and that image the document. (The simulator's --idle-exit is only a safety
// net for one left behind by a run that was killed.)

#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/codec/channel_codec.h"
#include "core/codec/radio_image.h"
#include "core/files/file_io.h"
#include "figures.h"
#include "platform/qt_link_host.h"
#include "program.h"
#include "soak.h"
#include "support/process_census.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "typing.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/link/radio_commands.h"

namespace rv38::soak {
namespace {

namespace fs = std::filesystem;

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
    const auto after = test::OpenDescriptors();
    if (after.size() != before.size()) {
        p.fail(what + ": open descriptors " + std::to_string(before.size()) + " -> " + std::to_string(after.size()));
        printDescriptorChange(before, after);
    }
}

}  // namespace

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
        const auto fdsAtStart = test::OpenDescriptors();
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

}  // namespace rv38::soak
