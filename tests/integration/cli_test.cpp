// rv38-cli run as a user runs it, from the staged installation of the build.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/files/file_io.h"
#include "rv38_version.h"
#include "support/ordinary_user.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using CliRun = rv38::test::ProcessResult;

// Runs the staged rv38-cli binary with the given arguments. Each test passes its own TempDir, so
// runs in one test share that folder and the files earlier runs left in it.
CliRun runCli(const std::vector<std::string>& args, const rv38::test::TempDir& dir) {
    return rv38::test::RunProgram(RV38_CLI, args, dir.path());
}

// Opening with in|out keeps the existing contents, where a plain output stream would truncate the
// file. Only the given bytes at offset at are overwritten. Writing past the end makes the file
// longer, which the wrong-size case below relies on.
void patch(const std::filesystem::path& file, std::size_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One "new" writes two files: the named .dat and a .fre beside it with the same stem. Here the
// .fre is fresh.fre.
TEST(Cli, NewWritesTheStartUpDocumentAndDumpReadsItBack) {
    rv38::test::TempDir dir;
    const auto out = dir / "fresh.dat";
    const CliRun made = runCli({"new", out.string()}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    // The data file of the start-up document is exactly 2077 bytes. The wrong-size refusal in the
    // next test depends on this length.
    EXPECT_EQ(std::filesystem::file_size(out), 2077u);
    // The installed factory document: the same bytes as the file under Init/.
    const auto factory = std::filesystem::path(RV38_STAGE) / "V300" / "Init" / "ZB7171M_New.fre";
    EXPECT_EQ(rv38::ReadFileBytes(dir / "fresh.fre"), rv38::ReadFileBytes(factory));

    const CliRun dumped = runCli({"dump", out.string()}, dir);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    // rfind with position 0 only matches at the start, so this checks that the dump begins with
    // the Settings object and its first two fields in this order.
    EXPECT_EQ(dumped.out.rfind("{\"Settings\": {\"DataVersion\": \"V300\", \"WorkBand\": 1,", 0), 0u);
    EXPECT_NE(dumped.out.find("\"EmgCh1\": [[1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0]"), std::string::npos);
    EXPECT_NE(dumped.out.find("\"PowerOnText\": \"7171M\""), std::string::npos);
    // Spot checks on the dump: an emergency channel row, the power-on text and one channel entry
    // deep in the list. Together they show that both the data file and the channel file were read
    // back.
    EXPECT_NE(dumped.out.find("{\"Bank\": 1, \"Group\": 10, \"Slot\": 46, \"ChNo\": 46, \"Valid\": 1"),
              std::string::npos);
    EXPECT_TRUE(dumped.err.empty()) << dumped.err;
}

// Usage errors and refused files both exit with 2, and stdout stays empty in every case.
TEST(Cli, RefusalsAndUsageErrorsExitWithTwo) {
    rv38::test::TempDir dir;
    const auto file = dir / "x.dat";
    ASSERT_EQ(runCli({"new", file.string()}, dir).status, 0);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;
        std::string message;
    };
    // The cases run in order and all patch the same x.dat, so each prepare step builds on the
    // previous one. For example, "bad version" leaves X300 in the header until "wrong size" writes
    // V300 back.
    const Case cases[] = {
        {"no arguments", {}, [] {}, "usage:"},
        {"unknown command", {"frobnicate"}, [] {}, "usage:"},
        {"missing argument", {"dump"}, [] {}, "usage:"},
        {"missing file", {"dump", (dir / "none.dat").string()}, [] {}, "file error."},
        {"other version",
         {"dump", file.string()},
         [&] { patch(file, 0, "V200"); },
         "incompatible version. It may cause unknown error."},
        {"bad version", {"dump", file.string()}, [&] { patch(file, 0, "X300"); }, "Unknown version Of DataFile!"},
        {"wrong size",
         {"dump", file.string()},
         [&] {
             // Restores a valid version so that only the length is wrong. One byte at offset 2077
             // grows the 2077-byte file to 2078.
             patch(file, 0, "V300");
             patch(file, 2077, "!");
         },
         "Fail to start the software. This version does not exist."},
    };
    for (const auto& c : cases) {
        // prepare runs before the CLI, so the file is already damaged when the command opens it.
        c.prepare();
        const CliRun run = runCli(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
}

// A folder that cannot be created is a file error with exit 1, unlike the refusals above, which
// exit with 2.
TEST(Cli, NewIntoAFolderThatDoesNotExistFails) {
    rv38::test::TempDir dir;
    const CliRun run = runCli({"new", (dir / "no/such/x.dat").string()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("file error."), std::string::npos);
}

// encode turns a document into a fixed-size radio image, and decode merges an image into a base
// document to give a new one. The test round-trips a hand-edited image through both.
TEST(Cli, EncodeAndDecodeRadioImages) {
    rv38::test::TempDir dir;
    const auto doc = dir / "doc.dat";
    ASSERT_EQ(runCli({"new", doc.string()}, dir).status, 0);
    const auto image = dir / "doc.img";
    const CliRun encoded = runCli({"encode", doc.string(), image.string()}, dir);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const auto bytes = rv38::ReadFileBytes(image).value_or(std::vector<uint8_t>{});
    // Every image is 27073 bytes. decode names this size when it refuses a short file.
    ASSERT_EQ(bytes.size(), 27073u);
    // Group A channel 1 at 28.015 MHz, and the display text "7171M".
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{0x50, 0x01, 0x28}));
    // The ten bytes at offset 27008 are the display-text bytes that the comment above refers to,
    // checked against an exact byte sequence.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 27008, bytes.begin() + 27018),
              (std::vector<uint8_t>{0x98, 0x00, 0x90, 0x00, 0x98, 0x00, 0x90, 0x00, 0xD0, 0x45}));

    // A radio whose HF group A has only channel 1, at 27.0050 MHz.
    std::vector<uint8_t> radio = bytes;
    // Sets bytes 16 to 959 to 0xFF and keeps the first 16 bytes, so of this range only channel 1's
    // entry survives.
    std::fill(radio.begin() + 16, radio.begin() + 60 * 16, 0xFF);
    std::fill(radio.begin() + 25344, radio.begin() + 25352, 0);  // present bits
    std::fill(radio.begin() + 25600, radio.begin() + 25608, 0);  // scan bits
    // Sets the lowest bit of the first present byte and of the first scan byte, marking channel 1
    // as present and scanned.
    radio[25344] = 0x01;
    radio[25600] = 0x01;
    // The first three bytes of the image are rewritten so that channel 1 reads 27.0050 MHz. The
    // dump below must show this as RxFreq 27005000.
    radio[0] = 0x50, radio[1] = 0x00, radio[2] = 0x27;
    const auto radioImage = dir / "radio.img";
    {
        // The inner scope closes the stream, flushing the image to disk before decode reads it.
        std::ofstream out(radioImage, std::ios::binary);
        out.write(reinterpret_cast<const char*>(radio.data()), static_cast<std::streamsize>(radio.size()));
    }
    const auto read = dir / "read.dat";
    // decode takes the image, then the base document, then the output document, in that order.
    const CliRun decoded = runCli({"decode", radioImage.string(), doc.string(), read.string()}, dir);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const CliRun dumped = runCli({"dump", read.string()}, dir);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("{\"Bank\": 0, \"Group\": 1, \"Slot\": 1, \"ChNo\": 1, \"Valid\": 1, \"Scan\": 1, "
                              "\"RxFreq\": \"27005000\""),
              std::string::npos);
    // Slot 41 must be missing from group 1 of the decoded document and still present in group 2.
    EXPECT_EQ(dumped.out.find("{\"Bank\": 0, \"Group\": 1, \"Slot\": 41,"), std::string::npos);
    EXPECT_NE(dumped.out.find("{\"Bank\": 0, \"Group\": 2, \"Slot\": 41,"), std::string::npos);

    // The re-encoded document gives the radio's image back byte for byte, except the VFOs:
    // erased in this image, they read back as channels without a frequency.
    const auto again = dir / "again.img";
    ASSERT_EQ(runCli({"encode", read.string(), again.string()}, dir).status, 0);
    const auto againBytes = rv38::ReadFileBytes(again).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(againBytes.size(), radio.size());
    // Only the first 26624 bytes of the 27073 are compared. The VFO addresses, 25280 to 25311 plus
    // 25456 and 25552, are skipped because the erased VFOs come back rewritten.
    for (std::size_t a = 0; a < 26624; ++a) {
        const bool vfo = (a >= 25280 && a < 25312) || a == 25456 || a == 25552;
        if (!vfo) {
            ASSERT_EQ(againBytes[a], radio[a]) << "address " << a;
        }
    }

    // Wrong sizes and unreadable inputs are refused.
    {
        // A four-byte file stands in for an image of the wrong size.
        std::ofstream out(dir / "short.img", std::ios::binary);
        out << "tiny";
    }
    const CliRun refused =
        runCli({"decode", (dir / "short.img").string(), doc.string(), (dir / "x.dat").string()}, dir);
    EXPECT_EQ(refused.status, 2);
    // The refusal message states the size an image must have.
    EXPECT_NE(refused.err.find("27073"), std::string::npos);
    // A refused decode creates no output file at all, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.dat"));
    EXPECT_EQ(runCli({"decode", (dir / "none.img").string(), doc.string(), (dir / "x.dat").string()}, dir).status, 2);
    EXPECT_EQ(runCli({"encode", (dir / "none.dat").string(), (dir / "x.img").string()}, dir).status, 2);
    // encode with only one file argument is a usage error.
    EXPECT_EQ(runCli({"encode", doc.string()}, dir).status, 2);
}

}  // namespace

namespace {

// A save that runs out of room leaves the previous pair of files as it was.
TEST(Cli, SaveThatRunsOutOfRoomKeepsThePreviousFiles) {
    // The ulimit caps the size of each file the shell and its children write. The data file, at
    // 2077 bytes, fits under it and the channel file does not, so the second file of the save
    // fails partway through.
    rv38::test::TempDir dir;
    const auto file = dir / "club.dat";
    ASSERT_EQ(runCli({"new", file.string()}, dir).status, 0);
    const auto data = rv38::ReadFileBytes(file);
    const auto channels = rv38::ReadFileBytes(dir / "club.fre");
    // The earlier club.fre is replaced by a short file. The test can then tell whether the failed
    // save overwrote it, since a freshly written channel file would differ.
    std::filesystem::remove(dir / "club.fre");
    {
        std::ofstream(dir / "club.fre", std::ios::binary) << "previous";  // an older, shorter channel file
    }
    const auto oldChannels = rv38::ReadFileBytes(dir / "club.fre");
    // 8 KiB per file: the data file fits, the channel file (66 KiB) does not.
    const std::string command = "ulimit -f 8; " + rv38::test::ShellQuoted(RV38_CLI) + " new " +
                                rv38::test::ShellQuoted(file.string()) + " 2>" +
                                rv38::test::ShellQuoted((dir / "err.txt").string());
    // bash -c is needed because ulimit and the 2> redirection are shell features. std::system
    // returns a wait status, which the WIFEXITED and WEXITSTATUS macros decode.
    const int status = std::system(("bash -c " + rv38::test::ShellQuoted(command)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Exit 1 means the save failed, as opposed to a usage error (2) or a death by signal, which
    // would fail the WIFEXITED check.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const auto err = rv38::ReadFileBytes(dir / "err.txt").value_or(std::vector<uint8_t>{});
    EXPECT_NE(std::string(err.begin(), err.end()).find("file error."), std::string::npos);
    // The data file is compared with the bytes from the first save. A failed save leaves the
    // earlier pair untouched rather than a new .dat next to an old .fre.
    EXPECT_EQ(rv38::ReadFileBytes(file), data);
    EXPECT_EQ(rv38::ReadFileBytes(dir / "club.fre"), oldChannels);
    // No temporary files may remain in the folder: no entry may have ".tmp" or ".rv38-" anywhere
    // in its name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".rv38-") == std::string::npos) << name;
    }
    (void)channels;
}

// A folder the user may not write to. The superuser may write into any folder, so the save
// runs as an ordinary user.
TEST(Cli, SaveIntoAReadOnlyFolderKeepsThePreviousFiles) {
    // The temporary folder is opened to everyone first, so the ordinary user can create folders
    // inside it.
    rv38::test::TempDir dir;
    rv38::test::OpenToEveryone(dir.path());
    // The lambda's checks are collected into one string of complaints, and EXPECT_EQ compares that
    // string with the empty string outside.
    const std::string problems = rv38::test::AsOrdinaryUser([&]() -> std::string {
        // The user's own home and folders, made by the user.
        const auto home = dir / "home";
        const auto folder = dir / "ro";
        std::filesystem::create_directory(home);
        std::filesystem::create_directory(folder);
        // HOME and XDG_CONFIG_HOME point the program at folders the ordinary user owns.
        const std::vector<rv38::test::EnvironmentSetting> environment = {
            {"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}};
        const auto save = [&] {
            return rv38::test::RunProgram(RV38_CLI, {"new", (folder / "club.dat").string()}, home, environment);
        };
        // The first save has to succeed. Otherwise there are no earlier files to compare against,
        // so the lambda stops with a complaint.
        const CliRun first = save();
        if (first.status != 0) return "the first save failed: " + first.err;
        const auto data = rv38::ReadFileBytes(folder / "club.dat");
        const auto channels = rv38::ReadFileBytes(folder / "club.fre");
        // With read and execute but no write permission, the user can list and open files in the
        // folder but cannot create, rename or remove entries there.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const CliRun run = save();
        // Full permissions are restored right after the failing save, before any check can return,
        // so the folder and its files can be removed afterwards.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::string complaints;
        if (run.status != 1 || run.err.find("file error.") == std::string::npos)
            complaints += "exit " + std::to_string(run.status) + ": " + run.err + "\n";
        if (rv38::ReadFileBytes(folder / "club.dat") != data) complaints += "club.dat changed\n";
        if (rv38::ReadFileBytes(folder / "club.fre") != channels) complaints += "club.fre changed\n";
        // Exactly two entries, club.dat and club.fre, must remain. Any leftover temporary file
        // raises the count.
        if (std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()) != 2)
            complaints += "files were left in the folder\n";
        return complaints;
    });
    EXPECT_EQ(problems, "");
}

}  // namespace

namespace {

// Splits on newlines. A trailing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits on tabs. Empty columns between tabs are kept, but an empty last column after a final tab
// is dropped: "a\t\tb" gives three columns and "a\tb\t" gives two.
std::vector<std::string> columnsOf(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
    return columns;
}

// The names in the command list of the help: the lines below "commands:".
std::vector<std::string> listedCommands(const std::string& help) {
    // The "commands:" header itself is never taken as a name, because listing is switched on only
    // after the check for the current line.
    std::vector<std::string> names;
    bool listing = false;
    for (const std::string& line : linesOf(help)) {
        // Only lines indented by exactly the two-space prefix count. Other lines after the header
        // are skipped without ending the list.
        if (listing && line.rfind("  ", 0) == 0) {
            // The name runs from column 2 to the next space. For example, "  new   writes..."
            // gives "new".
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            // The character just after the name must be a space. In the example, the first
            // non-space after position 5 is at 8, which is greater than 5.
            EXPECT_GT(line.find_first_not_of(' ', 2 + name.size()), 2 + name.size()) << "no summary: " << line;
            names.push_back(name);
        }
        if (line == "commands:") listing = true;
    }
    return names;
}

TEST(CliCommandLine, HelpListsEveryCommandAndEachExplainsItself) {
    rv38::test::TempDir dir;
    const CliRun help = runCli({"--help"}, dir);
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.err.empty()) << help.err;
    // "help" with no command prints the same text as "--help".
    EXPECT_EQ(runCli({"help"}, dir).out, help.out);
    const std::vector<std::string> names = listedCommands(help.out);
    // Comparing the whole vector pins both the set of commands and their order in the help.
    EXPECT_EQ(names,
              (std::vector<std::string>{"new", "dump", "encode", "decode", "read", "write", "backups", "export-csv",
                                        "import-csv", "plans", "plan", "diff", "print", "ports", "help"}));
    for (const std::string& name : names) {
        const CliRun one = runCli({"help", name}, dir);
        EXPECT_EQ(one.status, 0) << name << ": " << one.err;
        EXPECT_EQ(one.out.rfind("usage: rv38-cli " + name, 0), 0u) << one.out;
        // Each command answers "--help" with the same text as "help COMMAND".
        EXPECT_EQ(runCli({name, "--help"}, dir).out, one.out) << name;
    }
    const CliRun read = runCli({"help", "read"}, dir);
    EXPECT_NE(read.out.find("usage: rv38-cli read --port DEVICE [--retries N] OUT.dat\n"), std::string::npos);
    EXPECT_NE(read.out.find("\n  --port DEVICE "), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\n  --retries N "), std::string::npos) << read.out;
    EXPECT_NE(runCli({"write", "-h"}, dir).out.find("\n  --image IN.img "), std::string::npos);
    // Help wins over whatever else is wrong on the line, so it always answers.
    const CliRun helped = runCli({"read", "--bogus", "--help"}, dir);
    EXPECT_EQ(helped.status, 0);
    EXPECT_EQ(helped.out, read.out);
}

TEST(CliCommandLine, VersionIsTheProjectVersion) {
    rv38::test::TempDir dir;
    const CliRun run = runCli({"--version"}, dir);
    EXPECT_EQ(run.status, 0);
    // Builds "rv38-cli MAJOR.MINOR.PATCH" with a newline. For version 1.2.3 this is "rv38-cli
    // 1.2.3\n".
    std::string expected("rv38-cli ");
    expected.append(std::to_string(RV38_VERSION_MAJOR)).append(".").append(std::to_string(RV38_VERSION_MINOR));
    expected.append(".").append(std::to_string(RV38_VERSION_PATCH)).append("\n");
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// Every mistake says what it is and then shows the usage, with nothing on stdout and before
// any file or port is touched.
TEST(CliCommandLine, MistakesNameThemselvesAndShowTheUsage) {
    // The port path names a device that does not exist, and out is never created. Any case that
    // got past argument checking would fail on the port or the file.
    rv38::test::TempDir dir;
    const std::string top = "usage: rv38-cli COMMAND [ARGUMENTS]";
    const std::string read = "usage: rv38-cli read --port DEVICE [--retries N] OUT.dat\n";
    const std::string port = (dir / "ttyNONE").string();
    const std::string out = (dir / "out.dat").string();
    struct Case {
        std::vector<std::string> args;
        std::string error;
        std::string usage;
    };
    // Each case pairs an argument list with the error line that must open stderr and the usage
    // that must follow it.
    const Case cases[] = {
        {{"frobnicate"}, "rv38-cli: unknown command 'frobnicate'\n", top},
        {{"help", "frobnicate"}, "rv38-cli: unknown command 'frobnicate'\n", top},
        {{"--bogus"}, "rv38-cli: unknown option '--bogus'\n", top},
        {{"--version", "read"}, "rv38-cli: --version takes no arguments\n", top},
        {{"read", "--bogus", "--port", port, out}, "rv38-cli read: unknown option '--bogus'\n", read},
        {{"read", "--bogus=1", "--port", port, out}, "rv38-cli read: unknown option '--bogus'\n", read},
        {{"read", "--image", out, "--port", port}, "rv38-cli read: unknown option '--image'\n", read},
        {{"dump", "-x", out}, "rv38-cli dump: unknown option '-x'\n", "usage: rv38-cli dump IN.dat\n"},
        {{"read", out, "--port"}, "rv38-cli read: option '--port' needs a value (DEVICE)\n", read},
        {{"read", "--port", port, "--port", port, out}, "rv38-cli read: option '--port' given twice\n", read},
        {{"read", out}, "rv38-cli read: the port is needed (--port DEVICE)\n", read},
        {{"read", "--port", port, "--retries", "-1", out}, "rv38-cli read: --retries takes a whole number", read},
        {{"read", "--port", port, "--retries", "many", out}, "rv38-cli read: --retries takes a whole number", read},
        {{"ports", "--json=yes"},
         "rv38-cli ports: option '--json' takes no value\n",
         "usage: rv38-cli ports [--json]\n"},
        {{"print", "--page", "a3", out, out},
         "rv38-cli print: --page takes a4 or letter, not 'a3'\n",
         "usage: rv38-cli print [--page a4|letter] [--language en|zh] IN.dat OUT.pdf\n"},
        {{"read", "--port=", out}, "rv38-cli read: option '--port' needs a value (DEVICE)\n", read},
        {{"read", "--port", "", out}, "rv38-cli read: option '--port' needs a value (DEVICE)\n", read},
        {{"dump"}, "rv38-cli dump: 1 file is needed, none given\n", "usage: rv38-cli dump IN.dat\n"},
        {{"dump", out, "extra.dat"},
         "rv38-cli dump: too many arguments: 'extra.dat'\n",
         "usage: rv38-cli dump IN.dat\n"},
        {{"decode", out, out},
         "rv38-cli decode: 3 files are needed, 2 given\n",
         "usage: rv38-cli decode IN.img BASE.dat OUT.dat\n"},
        {{"read", "--port", port, out, "a b.dat", "c.dat"},
         "rv38-cli read: too many arguments: 'a b.dat' 'c.dat'\n",
         read},
        {{"backups", "x"}, "rv38-cli backups: takes no arguments, not 'x'\n", "usage: rv38-cli backups\n"},
        {{"help", "read", "write"}, "rv38-cli help: too many arguments: 'write'\n", "usage: rv38-cli help [COMMAND]\n"},
        {{"write", "--port", port, "--image", out, out},
         "rv38-cli write: a data file or an image (--image), not both\n",
         "usage: rv38-cli write --port DEVICE [--port DEVICE ...] [--retries N] [--verify] (IN.dat | --image "
         "IN.img)\n"},
        {{"write", "--port", port},
         "rv38-cli write: a data file or an image (--image IN.img) is needed\n",
         "usage: rv38-cli write --port DEVICE [--port DEVICE ...] [--retries N] [--verify] (IN.dat | --image "
         "IN.img)\n"},
        {{"write", "--port", port, "--image="},
         "rv38-cli write: option '--image' needs a value (IN.img)\n",
         "usage: rv38-cli write --port DEVICE [--port DEVICE ...] [--retries N] [--verify] (IN.dat | --image "
         "IN.img)\n"},
    };
    // The joined arguments serve as the case name in failure messages.
    for (const auto& c : cases) {
        std::string name;
        for (const auto& a : c.args) name.append(a).append(" ");
        const CliRun run = runCli(c.args, dir);
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(run.out.empty()) << name << run.out;
        // What is wrong comes first, the usage right below it.
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << name << "\n" << run.err;
        EXPECT_NE(run.err.find(c.usage, c.error.size()), std::string::npos) << name << "\n" << run.err;
        // No case may reach the port open: its message would show that argument checking came too
        // late.
        EXPECT_EQ(run.err.find("Cannot Open Communication Port."), std::string::npos) << name;
    }
    // After all the cases, the output file must still not exist, so no mistake wrote a file.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Runs the companion from a folder, for file names that only work relative to it.
class InFolder {
public:
    // The working directory belongs to the whole test process. Changing it affects everything that
    // runs until the destructor puts the old one back.
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    // The working directory to restore on destruction.
    std::filesystem::path before_;
};

// "--" ends option parsing, so a file name starting with a dash is taken as a file.
TEST(CliCommandLine, OptionsGoAnywhereInEitherFormAndDoubleDashEndsThem) {
    rv38::test::TempDir dir;
    {
        InFolder here(dir.path());
        // The relative name "-club.dat" has to land in dir, and the exists check is made against
        // that folder.
        ASSERT_EQ(runCli({"new", "--", "-club.dat"}, dir).status, 0);
        EXPECT_TRUE(std::filesystem::exists(dir / "-club.dat"));
        EXPECT_EQ(runCli({"dump", "--", "-club.dat"}, dir).status, 0);
        // Without "--", "-club.dat" is parsed as an unknown option, which gives usage exit 2.
        EXPECT_EQ(runCli({"dump", "-club.dat"}, dir).status, 2);
    }
    // The port reaches the open however it is given, before or after the file.
    const std::string port = (dir / "ttyNONE").string();
    const std::string out = (dir / "out.dat").string();
    // Two spellings and positions of --port, the "=" form first and the separate-value form after
    // the file. Both must reach the open of the missing device, which fails with exit 1 and a
    // message naming that path.
    for (const auto& args : {std::vector<std::string>{"read", "--port=" + port, out},
                             std::vector<std::string>{"read", out, "--retries", "0", "--port", port}}) {
        const CliRun run = runCli(args, dir);
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_NE(run.err.find("Cannot Open Communication Port."), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(port), std::string::npos) << run.err;
    }
}

// The machine may have no serial port at all; whatever it has, both forms list the same.
TEST(CliPorts, JsonArrayAndLinesListTheSamePorts) {
    rv38::test::TempDir dir;
    // "--json" must print a JSON array even when the machine has no ports.
    const CliRun json = runCli({"ports", "--json"}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out;
    ASSERT_TRUE(document.isArray()) << json.out;
    const QJsonArray ports = document.array();

    const CliRun text = runCli({"ports"}, dir);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    // The text form has exactly one line per port in the JSON array, in the same order.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(ports.size())) << text.out << json.out;
    if (ports.isEmpty()) {
        // With no ports, the JSON output is exactly an empty array followed by a newline.
        EXPECT_EQ(json.out, "[]\n");
    }

    const QRegularExpression usbId("^[0-9a-f]{4}:[0-9a-f]{4}$");
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const QJsonObject port = ports[i].toObject();
        // QJsonObject returns its keys sorted, so the list is alphabetical and the comparison also
        // rules out any extra key.
        EXPECT_EQ(port.keys(), (QStringList{"description", "manufacturer", "name", "openable", "path", "usb"}));
        for (const char* key : {"name", "path", "description", "manufacturer"}) EXPECT_TRUE(port[key].isString());
        EXPECT_FALSE(port["name"].toString().isEmpty());
        EXPECT_TRUE(port["openable"].isBool());
        // usb is either null or a vendor:product pair of four lowercase hex digits each.
        EXPECT_TRUE(port["usb"].isNull() || usbId.match(port["usb"].toString()).hasMatch()) << json.out;

        const std::vector<std::string> columns = columnsOf(lines[static_cast<std::size_t>(i)]);
        // Each line has six tab-separated columns. Only name, path, usb and openable are compared
        // with the JSON.
        ASSERT_EQ(columns.size(), 6u) << lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(columns[0], port["name"].toString().toStdString());
        EXPECT_EQ(columns[1], port["path"].toString().toStdString());
        // A port without a usb value shows "-" in the text form.
        EXPECT_EQ(columns[4], port["usb"].isNull() ? "-" : port["usb"].toString().toStdString());
        // openable is printed as "yes" or "no" in the text form.
        EXPECT_EQ(columns[5], port["openable"].toBool() ? "yes" : "no");
    }
}

}  // namespace
