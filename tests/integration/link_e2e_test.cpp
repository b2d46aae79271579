// Reads and writes through a real pseudo-terminal: rv38-cli against the radio simulator.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/backups.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "support/fake_dialogs.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

using test::ProcessResult;
using test::Simulator;

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    return ReadFileBytes(path).value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> transferred(std::vector<uint8_t> image) {
    image.resize(27072);  // the last byte never travels
    return image;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct LinkEndToEnd : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path memory = dir / "radio.img";
    // The companion keeps its backups under XDG_DATA_HOME, here inside the test's folder.
    std::filesystem::path dataHome = dir / "data";
    std::filesystem::path backups = dataHome / "RV38" / "RV38" / "backups";

    LinkEndToEnd() {
        // A radio holding a document of its own.
        RadioImage image;
        image.Prepare();
        EncodeAll(test::RandomDocument(11), image);
        writeFile(memory, image.bytes);
    }

    ProcessResult cli(const std::vector<std::string>& args) { return cliWithData(args, dataHome); }
    ProcessResult cliWithData(const std::vector<std::string>& args, const std::filesystem::path& data) {
        return test::RunProgram(RV38_CLI, args, dir.path(), {{"XDG_DATA_HOME", data.string()}});
    }
    std::vector<std::string> simArgs(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--memory", memory.string(), "--idle-exit", "20"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // The document a successful read must give: the start-up document with the image decoded.
    std::string expectedReadDump() {
        const auto base = dir / "base.dat";
        EXPECT_EQ(cli({"new", base.string()}).status, 0);
        const auto expected = dir / "expected.dat";
        EXPECT_EQ(cli({"decode", memory.string(), base.string(), expected.string()}).status, 0);
        return cli({"dump", expected.string()}).out;
    }
};

TEST_F(LinkEndToEnd, ReadGivesTheRadiosMemoryDecoded) {
    Simulator sim(RV38_SIM, simArgs({}));
    ASSERT_TRUE(sim.running());
    const auto out = dir / "read.dat";
    const ProcessResult read = cli({"read", "--port", sim.device(), out.string()});
    ASSERT_EQ(read.status, 0) << read.err;
    // Not a terminal: one line as the transfer starts and one as it ends, not a bar
    // redrawn a hundred times into the log.
    EXPECT_EQ(read.err,
              "Read data from radio: " + sim.device() + "\nCompletion percentage: 100%\nRead Data Completed.\n");
    EXPECT_EQ(cli({"dump", out.string()}).out, expectedReadDump());
}

// On a terminal the bar is drawn in place; a message ends the bar's line and stands on a
// line of its own, with no blank line before it, and the bar goes on below it.
TEST_F(LinkEndToEnd, OnATerminalTheProgressIsABarAndMessagesStartTheirOwnLine) {
    // A block that comes garbled every time it is asked for: the question comes.
    Simulator sim(RV38_SIM, simArgs({"--corrupt-block", "4096:8"}));
    ASSERT_TRUE(sim.running());
    const auto out = dir / "read.dat";
    // script(1) gives the companion a terminal; what it shows comes back as the terminal
    // wrote it, every line ending in "\r\n".
    const std::string command = "XDG_DATA_HOME=" + test::ShellQuoted(dataHome.string()) + " " +
                                test::ShellQuoted(RV38_CLI) + " read --retries 1 --port " +
                                test::ShellQuoted(sim.device()) + " " + test::ShellQuoted(out.string());
    const ProcessResult shown = test::RunProgram("script", {"-qec", command, "/dev/null"}, dir.path());
    ASSERT_EQ(shown.status, 0) << shown.out << shown.err;
    const std::string& screen = shown.out;
    EXPECT_EQ(screen.rfind("\r[                    ]   0%\r[", 0), 0u) << screen;
    const auto question = screen.find("Check Connection. Retry or Cancel?\r\n");
    ASSERT_NE(question, std::string::npos) << screen;
    EXPECT_EQ(screen.substr(question - 3, 3), "%\r\n") << "the bar's line ends before the message\n" << screen;
    EXPECT_EQ(screen.compare(question + 36, 2, "\r["), 0) << "the bar goes on below\n" << screen;
    const std::string end = "\r[####################] 100%\r\nRead Data Completed.\r\n";
    EXPECT_EQ(screen.substr(screen.size() - std::min(screen.size(), end.size())), end) << screen;
    EXPECT_EQ(screen.find("\r\n\r\n"), std::string::npos) << "no blank line\n" << screen;
    EXPECT_EQ(occurrences(screen, "Read data from radio"), 0u) << screen;
}

TEST_F(LinkEndToEnd, WriteLeavesTheRadioHoldingTheEncodedDocument) {
    const auto saved = dir / "saved.img";
    Simulator sim(RV38_SIM, simArgs({"--save", saved.string()}));
    ASSERT_TRUE(sim.running());
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const ProcessResult write = cli({"write", "--port", sim.device(), doc.string()});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Write Data Completed."), std::string::npos);
    sim.stop();

    const auto encoded = dir / "doc.img";
    ASSERT_EQ(cli({"encode", doc.string(), encoded.string()}).status, 0);
    std::vector<uint8_t> expected = readFile(encoded);
    expected.resize(27072);  // the last byte never travels
    EXPECT_EQ(readFile(saved), expected);
}

// "Did my write arrive?": a document as the windows leave it, written and read back. What
// the radio does not hold (a tone kind left behind, a spare frequency, a dual-watch channel,
// the VFO channel and weather entry a read always brings) shows in the plain comparison;
// with --radio the two are equal, and a change of what does travel still shows.
TEST_F(LinkEndToEnd, ADocumentWrittenAndReadBackIsWhatTheRadioHolds) {
    const auto fresh = dir / "fresh.dat";
    ASSERT_EQ(cli({"new", fresh.string()}).status, 0);
    test::FakeDialogs dialogs;
    AppContext app(dialogs, AppPaths{dir.path() / "base" / "V300", "rv38"});
    ASSERT_EQ(OpenDataFile(app, fresh.string()), OpenResult::Loaded);
    auto saveAs = [&](const std::string& name) {
        RecountChannels(app.Live);
        app.CurrentFileName = (dir / name).string();
        EXPECT_TRUE(SaveDataFile(app)) << name;
        return app.CurrentFileName;
    };
    ChannelData& ch = app.Live.Store(kHfBank, 1, 7);
    ch.ChNo = 7;
    SetChannelFrequency(ch, 1, "27.1850");
    ChooseToneKind(ch, ToneDirection::Tx, ToneKind::Ctcss);
    ChooseToneKind(ch, ToneDirection::Rx, ToneKind::Ctcss);
    ChooseCodeTone(ch, ToneDirection::Rx, ToneKind::Ctcss, 8);
    ChooseRoger(ch, "1");
    ch.SpareFreq = "27185000";
    RadioOptions& o = app.Live.Settings.Options;
    o.DwCh1[kHfBank][1] = 7;
    o.GroupCh[kHfBank][UkGroup(kHfBank)] = 3;
    o.Tot = 2;
    CommitTxOffset(app.Live.Settings, "0.0200");
    CommitWeatherFrequency(app.Live.Settings.Broadcast[4], "162.55");
    const std::string written = saveAs("in.dat");
    o.Tot = 5;
    const std::string changed = saveAs("changed.dat");

    Simulator sim(RV38_SIM, simArgs({}));
    ASSERT_TRUE(sim.running());
    const ProcessResult write = cli({"write", "--port", sim.device(), written});
    ASSERT_EQ(write.status, 0) << write.err;
    const auto read = (dir / "out.dat").string();
    const ProcessResult readBack = cli({"read", "--port", sim.device(), read});
    ASSERT_EQ(readBack.status, 0) << readBack.err;

    const ProcessResult plain = cli({"diff", written, read});
    EXPECT_EQ(plain.status, 1) << plain.err;
    EXPECT_EQ(plain.out,
              "HF A, DW CHX1 7 → 1\n"
              "HF VFO 1 added\n"
              "HAM VFO 1 added\n"
              "Weather Channel VFO added 000.00000\n");
    const ProcessResult radio = cli({"diff", "--radio", written, read});
    EXPECT_EQ(radio.status, 0) << radio.out << radio.err;
    EXPECT_TRUE(radio.out.empty()) << radio.out;
    const ProcessResult other = cli({"diff", "--radio", changed, read});
    EXPECT_EQ(other.status, 1) << other.err;
    EXPECT_EQ(other.out, "TOT 150 → 60 s\n");
}

TEST_F(LinkEndToEnd, FaultsEndAsTheUserWouldExpect) {
    struct Case {
        const char* name;
        std::vector<std::string> simOptions;
        std::vector<std::string> cliOptions;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"first programming request unanswered", {"--fail-first-program"}, {}, 0, "Read Data Completed."},
        {"corrupted block, asked again", {"--corrupt-block", "4096"}, {}, 0, "Read Data Completed."},
        {"block corrupted every time, restart accepted",
         {"--corrupt-block", "4096:8"},
         {"--retries", "1"},
         0,
         "Check Connection. Retry or Cancel?"},
        {"block corrupted every time, restart declined",
         {"--corrupt-block", "4096:8"},
         {},
         1,
         "Check Connection. Retry or Cancel?"},
        {"end never acknowledged", {"--no-end-ack"}, {}, 0, "Read Data Completed."},
        {"another model", {"--model", "ZB7171M"}, {}, 1, "Model type is wrong."},
        {"another data version", {"--version", "V200"}, {}, 1, "Firmware version is V2.00"},
        {"replies later than any wait", {"--delay", "350"}, {}, 1, "Check Connection. Retry or Cancel?"},
        {"no reply at all", {"--loss", "3:100"}, {"--retries", "1"}, 1, "Check Connection. Retry or Cancel?"},
        {"replies lost at random", {"--loss", "3:3"}, {}, 0, "Read Data Completed."},
    };
    for (const auto& c : cases) {
        Simulator sim(RV38_SIM, simArgs(c.simOptions));
        ASSERT_TRUE(sim.running()) << c.name;
        const auto out = dir / "fault.dat";
        std::filesystem::remove(out);
        std::vector<std::string> args = {"read", "--port", sim.device()};
        args.insert(args.end(), c.cliOptions.begin(), c.cliOptions.end());
        args.push_back(out.string());
        const ProcessResult read = cli(args);
        EXPECT_EQ(read.status, c.status) << c.name << "\n" << read.err;
        EXPECT_NE(read.err.find(c.message), std::string::npos) << c.name << "\n" << read.err;
        EXPECT_EQ(read.err.rfind("Read data from radio: " + sim.device() + "\n", 0), 0u) << c.name << "\n" << read.err;
        EXPECT_EQ(occurrences(read.err, "Completion percentage: "), 1u) << c.name << "\n" << read.err;
        EXPECT_EQ(read.err.find("\n\n"), std::string::npos) << c.name << ": no blank line\n" << read.err;
        EXPECT_EQ(read.err.find('\r'), std::string::npos) << c.name << ": no bar in a log\n" << read.err;
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0) << c.name << ": saved only after a complete read";
    }
}

// Cables as real ones are: each row writes a document into the simulated radio and reads
// it back. The radio must end holding exactly the image, the read must give exactly the
// document, and nothing may be asked on the way.
TEST_F(LinkEndToEnd, ReadsAndWritesGoThroughImperfectCables) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const auto encoded = dir / "doc.img";
    ASSERT_EQ(cli({"encode", doc.string(), encoded.string()}).status, 0);
    const std::vector<uint8_t> sent = transferred(readFile(encoded));
    const std::string readDump = expectedReadDump();
    struct Cable {
        const char* name;
        std::vector<std::string> simOptions;
    };
    const Cable cables[] = {
        {"echo", {"--echo"}},
        {"one byte in a thousand garbled", {"--noise", "7:0.1"}},
        {"2 % of the replies lost", {"--loss", "5:2"}},
        {"bytes in bursts", {"--burst", "2"}},
        {"everything at once", {"--echo", "--noise", "3:0.05", "--loss", "4:1", "--burst", "1"}},
    };
    for (const Cable& cable : cables) {
        SCOPED_TRACE(cable.name);
        const auto saved = dir / "saved.img";
        std::filesystem::remove(saved);
        std::vector<std::string> options = {"--save", saved.string()};
        options.insert(options.end(), cable.simOptions.begin(), cable.simOptions.end());
        Simulator writeSim(RV38_SIM, simArgs(options));
        ASSERT_TRUE(writeSim.running());
        const ProcessResult write = cli({"write", "--port", writeSim.device(), doc.string()});
        EXPECT_EQ(write.status, 0) << write.err;
        EXPECT_EQ(write.err.find("Check Connection"), std::string::npos) << write.err;
        writeSim.stop();
        EXPECT_EQ(readFile(saved), sent);

        Simulator readSim(RV38_SIM, simArgs(cable.simOptions));
        ASSERT_TRUE(readSim.running());
        const auto out = dir / "read.dat";
        const ProcessResult read = cli({"read", "--port", readSim.device(), out.string()});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.err.find("Check Connection"), std::string::npos) << read.err;
        EXPECT_EQ(cli({"dump", out.string()}).out, readDump);
    }
}

// A radio slow to leave programming mode ignores the line for a second after a write: the
// read-back of the verify waits for it.
TEST_F(LinkEndToEnd, AVerifyWaitsForARadioSlowToLeaveProgrammingMode) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    Simulator sim(RV38_SIM, simArgs({"--slow-exit", "1000"}));
    ASSERT_TRUE(sim.running());
    const ProcessResult write = cli({"write", "--verify", "--port", sim.device(), doc.string()});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Verified: the radio holds what was written."), std::string::npos) << write.err;
}

// An adapter pulled out in the middle: the read ends with the port named and saves
// nothing; the write says what the radio now holds and its backup is listed as not
// completed; plugged back in, the same port works again.
TEST_F(LinkEndToEnd, AnUnpluggedAdapterEndsWithItsMessageAndWorksOncePluggedBack) {
    const auto link = dir / "ttyRADIO";
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const auto saved = dir / "saved.img";
    Simulator sim(RV38_SIM, simArgs({"--link", link.string(), "--unplug-after", "500", "--replug-after", "1000",
                                     "--save", saved.string()}));
    ASSERT_TRUE(sim.running());
    const ProcessResult write = cli({"write", "--port", link.string(), doc.string()});
    EXPECT_EQ(write.status, 1) << write.err;
    const auto lost = write.err.find("Connection to the radio was lost.");
    ASSERT_NE(lost, std::string::npos) << write.err;
    EXPECT_NE(write.err.find(link.string(), lost), std::string::npos) << "the port is named\n" << write.err;
    EXPECT_NE(write.err.find("The radio holds part of the new data (up to 30 %). Write again, or write the "
                             "backup's image to put it back.",
                             lost),
              std::string::npos)
        << write.err;
    const auto list = cli({"backups"});
    EXPECT_NE(list.out.find("\twrite-incomplete\t"), std::string::npos) << list.out;

    // Plugged back in: the same port, a whole write.
    const auto replugged = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(link) && std::chrono::steady_clock::now() < replugged) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const ProcessResult again = cli({"write", "--port", link.string(), doc.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    sim.stop();
    const auto encoded = dir / "doc.img";
    ASSERT_EQ(cli({"encode", doc.string(), encoded.string()}).status, 0);
    EXPECT_EQ(readFile(saved), transferred(readFile(encoded)));
}

// The radio goes away mid-transfer, as when the cable is pulled: the read ends by itself,
// says so once with the reason, fails, and saves nothing.
TEST_F(LinkEndToEnd, SimulatorGoneMidTransferEndsTheRead) {
    const auto out = dir / "cut.dat";
    const auto status = dir / "cut.status";
    std::string device;
    {
        Simulator sim(RV38_SIM, simArgs({"--delay", "2"}));
        ASSERT_TRUE(sim.running());
        device = sim.device();
        const std::string command = "(XDG_DATA_HOME=" + test::ShellQuoted(dataHome.string()) + " " +
                                    test::ShellQuoted(RV38_CLI) + " read --port " + test::ShellQuoted(device) + " " +
                                    test::ShellQuoted(out.string()) + " >/dev/null 2>" +
                                    test::ShellQuoted((dir / "cut.err").string()) + "; echo $? >" +
                                    test::ShellQuoted(status.string()) + ") & echo $!";
        std::FILE* pipe = popen(command.c_str(), "r");
        char pid[32] = {};
        ASSERT_TRUE(std::fgets(pid, sizeof pid, pipe));
        pclose(pipe);
        // Cut once the transfer runs (its first line is in the log), however slowly the
        // companion started (a sanitized build, a busy machine).
        const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto progressShown = [&] {
            const auto bytes = readFile(dir / "cut.err");
            return std::find(bytes.begin(), bytes.end(), '\n') != bytes.end();
        };
        while (!progressShown() && std::chrono::steady_clock::now() < started) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sim.stop();
        // The read must end by itself: nothing answers any more.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (kill(std::stoi(pid), 0) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_NE(kill(std::stoi(pid), 0), 0) << "rv38-cli read still running";
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    const auto statusText = readFile(status);
    EXPECT_EQ(std::string(statusText.begin(), statusText.end()), "1\n");
    const auto errBytes = readFile(dir / "cut.err");
    const std::string err(errBytes.begin(), errBytes.end());
    const std::string lost = "Connection to the radio was lost.\n";
    const auto at = err.find(lost);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(lost, at + 1), std::string::npos) << "told once\n" << err;
    EXPECT_NE(err.find(device, at), std::string::npos) << "the reason follows\n" << err;
    EXPECT_EQ(err.find("Cannot Open Communication Port."), std::string::npos) << err;
}

// Every read and write leaves a backup: the image as it went over the line, and the
// document as saving it writes it.
TEST_F(LinkEndToEnd, ReadsAndWritesLeaveBackupsThatRestoreARadio) {
    const auto saved = dir / "saved.img";
    {
        Simulator sim(RV38_SIM, simArgs({"--save", saved.string()}));
        ASSERT_TRUE(sim.running());
        const auto out = dir / "read.dat";
        const ProcessResult read = cli({"read", "--port", sim.device(), out.string()});
        ASSERT_EQ(read.status, 0) << read.err;
        auto entries = ListBackups(backups);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].kind, BackupKind::Read);
        EXPECT_EQ(entries[0].model, "ZB7171K");
        EXPECT_EQ(transferred(readFile(entries[0].image)), transferred(readFile(memory)));
        EXPECT_EQ(readFile(entries[0].image).size(), 27073u);
        EXPECT_EQ(readFile(entries[0].dataFile()), readFile(out)) << "the document the read saved";
        EXPECT_EQ(readFile(ChannelFileOf(entries[0].dataFile().string())), readFile(dir / "read.fre"));

        const auto doc = dir / "doc.dat";
        ASSERT_EQ(cli({"new", doc.string()}).status, 0);
        const ProcessResult write = cli({"write", "--port", sim.device(), doc.string()});
        ASSERT_EQ(write.status, 0) << write.err;
        sim.stop();
        entries = ListBackups(backups);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].kind, BackupKind::Write);
        EXPECT_EQ(transferred(readFile(entries[0].image)), readFile(saved)) << "what the radio received";
        EXPECT_EQ(readFile(entries[0].dataFile()), readFile(doc));

        // Listed newest first, with the programmed channels of each backup's document.
        const ProcessResult list = cli({"backups"});
        ASSERT_EQ(list.status, 0) << list.err;
        const auto programmed = [&](const std::filesystem::path& data) {
            return std::to_string(occurrences(cli({"dump", data.string()}).out, "\"Valid\": 1,"));
        };
        EXPECT_EQ(list.out, entries[0].image.string() + "\twrite\tZB7171K\t" + programmed(doc) + "\n" +
                                entries[1].image.string() + "\tread\tZB7171K\t" + programmed(out) + "\n");
    }

    // The read backup written to a second radio leaves it holding that image.
    const auto readBackup = ListBackups(backups)[1].image;
    const auto restored = dir / "restored.img";
    Simulator sim(RV38_SIM, {"--save", restored.string(), "--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    const ProcessResult write = cli({"write", "--port", sim.device(), "--image", readBackup.string()});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Write Data Completed."), std::string::npos) << write.err;
    sim.stop();
    EXPECT_EQ(readFile(restored), transferred(readFile(memory)));
    const auto entries = ListBackups(backups);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, BackupKind::Write);
    EXPECT_EQ(readFile(entries[0].image), readFile(readBackup));
}

TEST_F(LinkEndToEnd, ImageThatIsNotARadioImageIsRefusedBeforeThePortOpens) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const auto shortImage = dir / "short.img";
    writeFile(shortImage, std::vector<uint8_t>(27072, 0));
    const auto noPort = (dir / "ttyNONE").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"one byte short", {"write", "--port", noPort, "--image", shortImage.string()}, "exactly 27073 bytes"},
        {"missing", {"write", "--port", noPort, "--image", (dir / "none.img").string()}, "none.img"},
        {"data file and image",
         {"write", "--port", noPort, doc.string(), "--image", shortImage.string()},
         "a data file or an image (--image), not both"},
        {"image for a read", {"read", "--port", noPort, "--image", shortImage.string(), doc.string()}, "usage:"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = cli(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err.find("Cannot Open Communication Port."), std::string::npos) << c.name;
    }
    // A file that is not a radio image is told so in the same words wherever an image is
    // taken: written to the radio, or decoded into a document.
    for (const auto& notAnImage : {shortImage, doc}) {
        const std::string said = notAnImage.string() + ": not a radio image: it must be exactly 27073 bytes\n";
        EXPECT_EQ(cli({"write", "--port", noPort, "--image", notAnImage.string()}).err, said);
        EXPECT_EQ(cli({"decode", notAnImage.string(), doc.string(), (dir / "out.dat").string()}).err, said);
    }
}

TEST_F(LinkEndToEnd, BackupThatCannotBeWrittenIsReportedAndTheReadStands) {
    writeFile(dir / "plain", std::vector<uint8_t>{1});
    const auto unwritable = dir / "plain" / "data";
    Simulator sim(RV38_SIM, simArgs({}));
    ASSERT_TRUE(sim.running());
    const auto out = dir / "read.dat";
    const ProcessResult read = cliWithData({"read", "--port", sim.device(), out.string()}, unwritable);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(cli({"dump", out.string()}).out, expectedReadDump());
    const std::string failed = "The backup of this exchange could not be written.";
    EXPECT_EQ(occurrences(read.err, failed), 1u) << read.err;
    EXPECT_LT(read.err.find("Read Data Completed."), read.err.find(failed)) << read.err;
    EXPECT_NE(read.err.find((dir / "plain").string()), std::string::npos) << "with the reason\n" << read.err;

    const ProcessResult list = cliWithData({"backups"}, unwritable);
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(list.out.empty()) << list.out;
}

TEST_F(LinkEndToEnd, MissingPortIsReportedWithItsReason) {
    const ProcessResult read = cli({"read", "--port", (dir / "ttyNONE").string(), (dir / "x.dat").string()});
    EXPECT_EQ(read.status, 1);
    const auto at = read.err.find("Cannot Open Communication Port.");
    ASSERT_EQ(at, 0u) << "no blank line before it\n" << read.err;
    EXPECT_EQ(read.err.find("Cannot Open Communication Port.", at + 1), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("does not exist"), std::string::npos) << read.err;
    EXPECT_EQ(cli({"read", (dir / "x.dat").string()}).status, 2);
    EXPECT_EQ(cli({"write", "--port", "/dev/null", (dir / "none.dat").string()}).status, 2);
}

// A write with --verify reads the radio back. Equal, it says so and exits 0; a radio that
// acknowledged a block and kept its old bytes is named in the document's words, with the
// write's backup, and exits 1. Either way the read-back is kept as a read backup.
TEST_F(LinkEndToEnd, AVerifiedWriteFindsWhatTheRadioLost) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> simOptions;
        int status;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"radio holds it", {}, 0, {"Write data to radio: ", "Verify data in radio: ", "Verified: the radio holds"}},
        // Block 0 holds the first channel of HF group A.
        {"radio forgets a block",
         {"--forget-block", "0x0000"},
         1,
         {"does not hold what was written", "HF A 1: sent 28.0150, not found", "in the backup ", "_write_"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(backups);
        Simulator sim(RV38_SIM, simArgs(c.simOptions));
        ASSERT_TRUE(sim.running()) << c.name;
        const ProcessResult write = cli({"write", "--verify", "--port", sim.device(), doc.string()});
        EXPECT_EQ(write.status, c.status) << c.name << "\n" << write.err;
        for (const auto& text : c.told)
            EXPECT_NE(write.err.find(text), std::string::npos) << c.name << ": " << text << "\n" << write.err;
        EXPECT_EQ(occurrences(write.err, "Completion percentage: "), 2u) << c.name << ": both phases\n" << write.err;
        const auto list = ListBackups(backups);
        ASSERT_EQ(list.size(), 2u) << c.name;
        EXPECT_EQ(list[0].kind, BackupKind::Read) << c.name << ": the read-back, newest";
        EXPECT_EQ(list[1].kind, BackupKind::Write) << c.name;
    }
}

// The line cut while the radio is read back: the write went in, but nothing says it
// arrived, so it is no success.
TEST_F(LinkEndToEnd, ACutDuringTheReadBackIsAFailedVerification) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    // 1692 blocks are written, then the radio hangs up 100 blocks into the read-back.
    Simulator sim(RV38_SIM, simArgs({"--hang-up-after", "1792"}));
    ASSERT_TRUE(sim.running());
    const ProcessResult write = cli({"write", "--verify", "--port", sim.device(), doc.string()});
    EXPECT_EQ(write.status, 1) << write.err;
    EXPECT_NE(write.err.find("Connection to the radio was lost."), std::string::npos) << write.err;
    EXPECT_NE(write.err.find("could not be read back: the write is not verified."), std::string::npos) << write.err;
    EXPECT_EQ(write.err.find("Verified:"), std::string::npos) << write.err;
}

// One radio named twice, through a link to its device, by its bare name in /dev or by the
// same name, is a mistake on the command line: refused before any port is opened, so
// two threads never drive one radio.
TEST_F(LinkEndToEnd, OneRadioNamedTwiceIsRefusedBeforeAnythingIsOpened) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const auto saved = dir / "saved.img";
    Simulator sim(RV38_SIM, simArgs({"--save", saved.string()}));
    Simulator other(RV38_SIM, simArgs({}));
    ASSERT_TRUE(sim.running());
    ASSERT_TRUE(other.running());
    const std::string link = (dir / "radio").string();
    std::filesystem::create_symlink(sim.device(), link);
    ASSERT_EQ(sim.device().rfind("/dev/", 0), 0u);
    const std::string bare = sim.device().substr(5);  // "pts/N"
    const std::vector<std::vector<std::string>> cases = {
        {link, sim.device()},
        {sim.device(), sim.device()},
        {other.device(), bare, link},
    };
    for (const auto& ports : cases) {
        std::vector<std::string> args = {"write"};
        for (const auto& port : ports) args.insert(args.end(), {"--port", port});
        args.push_back(doc.string());
        const ProcessResult write = cli(args);
        const std::string& first = ports[ports.size() - 2];
        EXPECT_EQ(write.status, 2) << first << "\n" << write.err;
        EXPECT_TRUE(write.out.empty()) << write.out;
        EXPECT_EQ(write.err.rfind("rv38-cli write: --port " + first + " and --port " + ports.back() +
                                      " name the same device\nusage: rv38-cli write ",
                                  0),
                  0u)
            << write.err;
    }
    sim.stop();
    EXPECT_EQ(readFile(saved), transferred(readFile(memory))) << "nothing reached the radio";
}

// --port given four times: every radio is written at once. One refuses its identity and
// one is cut mid-write; the other two are written and verified all the same, and the
// table tells each one's end. Only all four well would exit 0.
TEST_F(LinkEndToEnd, SeveralRadiosAreWrittenAtOnceAndEachEndsOnItsOwn) {
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(cli({"new", doc.string()}).status, 0);
    const auto encoded = dir / "doc.img";
    ASSERT_EQ(cli({"encode", doc.string(), encoded.string()}).status, 0);
    const std::vector<uint8_t> expected = transferred(readFile(encoded));
    const auto saved = [&](int i) { return dir / ("radio" + std::to_string(i) + ".img"); };
    Simulator first(RV38_SIM, simArgs({"--save", saved(0).string()}));
    Simulator other(RV38_SIM, simArgs({"--model", "ZB7171M", "--save", saved(1).string()}));
    Simulator cut(RV38_SIM, simArgs({"--hang-up-after", "400"}));
    Simulator last(RV38_SIM, simArgs({"--save", saved(3).string()}));
    for (Simulator* sim : {&first, &other, &cut, &last}) ASSERT_TRUE(sim->running());

    const ProcessResult write = cli({"write", "--verify", "--port", first.device(), "--port", other.device(), "--port",
                                     cut.device(), "--port", last.device(), doc.string()});
    EXPECT_EQ(write.status, 1) << write.err;
    std::vector<std::string> table;
    for (std::size_t at = 0; at < write.out.size();) {
        const std::size_t end = write.out.find('\n', at);
        table.push_back(write.out.substr(at, end - at));
        at = end == std::string::npos ? write.out.size() : end + 1;
    }
    ASSERT_EQ(table.size(), 5u) << write.out;
    EXPECT_EQ(table[0].rfind("PORT", 0), 0u) << write.out;
    const auto row = [&](const Simulator& sim) {
        for (const auto& line : table)
            if (line.rfind(sim.device() + " ", 0) == 0) return line;
        return std::string();
    };
    EXPECT_NE(row(first).find("ZB7171K  verified"), std::string::npos) << write.out;
    EXPECT_NE(row(last).find("ZB7171K  verified"), std::string::npos) << write.out;
    EXPECT_NE(row(other).find("ZB7171M  failed    Model type is wrong."), std::string::npos) << write.out;
    EXPECT_NE(row(cut).find("failed    Connection to the radio was lost."), std::string::npos) << write.out;
    // Each radio's messages name its port; in a log each radio starts and ends its lines.
    EXPECT_NE(write.err.find(other.device() + ": Model type is wrong."), std::string::npos) << write.err;
    EXPECT_EQ(occurrences(write.err, "Write data to radio: "), 4u) << write.err;
    EXPECT_EQ(write.err.find('\r'), std::string::npos) << write.err;

    first.stop();
    other.stop();
    last.stop();
    EXPECT_EQ(readFile(saved(0)), expected);
    EXPECT_EQ(readFile(saved(3)), expected);
    EXPECT_EQ(readFile(saved(1)), transferred(readFile(memory))) << "a radio refused is never written";
}

}  // namespace
}  // namespace rv38
