// rv38-cli and the user's files, run as a user runs it: standard output, symbolic links,
// permissions, devices and pipes, channel files that are no good, and saves killed half way.
// Rules about permissions only show for an ordinary user, so those parts run as one (as
// "nobody" when the tests run as the superuser).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "core/files/data_file_layout.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "support/app_fixture.h"
#include "support/ordinary_user.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rv38::test::ProcessResult;

// The companion run from `folder`, so that names relative to it stay short in its messages.
// Stopped after a minute should it ever wait on a pipe (exit status 124).
// `wrapper` runs it under another program (strace).
ProcessResult RunCliIn(const fs::path& folder, const std::vector<std::string>& args, const fs::path& scratch,
                       const std::vector<rv38::test::EnvironmentSetting>& environment = {},
                       const std::vector<std::string>& wrapper = {}) {
    std::vector<std::string> all = {"-c", "cd \"$1\" && shift && exec timeout 60 \"$@\"", "sh", folder.string()};
    all.insert(all.end(), wrapper.begin(), wrapper.end());
    all.push_back(RV38_CLI);
    all.insert(all.end(), args.begin(), args.end());
    return rv38::test::RunProgram("/bin/sh", all, scratch, environment);
}

std::string text(const fs::path& file) {
    const auto bytes = rv38::ReadFileBytes(file).value_or(std::vector<uint8_t>{});
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

std::string firstLines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) {
        end = text.find('\n', end);
        if (end == std::string::npos) return text;
        ++end;
    }
    return text.substr(0, end);
}

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string each; std::getline(in, each);) {
        if (each == line) return true;
    }
    return false;
}

struct stat lstatOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) st.st_mode = 0;
    return st;
}

// The hidden files of saves in `folder` (".NAME.rv38-save", ".NAME.rv38-old").
std::set<std::string> saveFilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".rv38-") != std::string::npos) names.insert(name);
    }
    return names;
}

// What did not hold in a part run as an ordinary user, handed back through AsOrdinaryUser.
class Complaints {
public:
    void expect(bool held, const std::string& what) {
        if (!held) text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string describe(const ProcessResult& run) { return "exit " + std::to_string(run.status) + ", stderr: " + run.err; }

class CliFiles : public ::testing::Test {
protected:
    CliFiles() {
        // Open to the ordinary user of the parts that run as one.
        rv38::test::OpenToEveryone(dir.path());
        EXPECT_EQ(cli({"new", "doc.dat"}).status, 0);
    }

    // The companion run by whoever runs the tests, in the test's folder.
    ProcessResult cli(const std::vector<std::string>& args) { return RunCliIn(dir.path(), args, scratch.path()); }

    // The companion run by the ordinary user (inside AsOrdinaryUser only), with a home and
    // a scratch folder of that user's own.
    ProcessResult cliAsUser(const std::vector<std::string>& args) {
        const fs::path home = dir / "home";
        fs::create_directories(home);
        return RunCliIn(dir.path(), args, home,
                        {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}});
    }

    // The CSV a file export gives, to compare other outputs with.
    std::string exportedCsv() {
        EXPECT_EQ(cli({"export-csv", "doc.dat", "plain.csv"}).status, 0);
        return text(dir / "plain.csv");
    }

    rv38::test::TempDir dir;
    rv38::test::TempDir scratch;
};

TEST_F(CliFiles, DashWritesTheOutputToStandardOutput) {
    const std::string csv = exportedCsv();
    ASSERT_EQ(cli({"encode", "doc.dat", "plain.img"}).status, 0);
    ASSERT_FALSE(csv.empty());

    const ProcessResult exported = cli({"export-csv", "doc.dat", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, csv);
    const ProcessResult encoded = cli({"encode", "doc.dat", "-"});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(encoded.out.size(), 27073u);
    EXPECT_EQ(encoded.out, text(dir / "plain.img"));
    const ProcessResult printed = cli({"print", "doc.dat", "-"});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out.rfind("%PDF-", 0), 0u) << printed.out.substr(0, 16);

    // Into a pipeline, as a user looks at the first lines.
    const ProcessResult head = rv38::test::RunProgram(
        "/bin/sh", {"-c", "cd \"$1\" && \"$2\" export-csv doc.dat - | head -n 2", "sh", dir.path().string(), RV38_CLI},
        scratch.path());
    EXPECT_EQ(head.out, firstLines(csv, 2));
    EXPECT_FALSE(fs::exists(dir / "-"));
}

// A document is two files, which standard output cannot take.
TEST_F(CliFiles, DashForADocumentIsAUsageError) {
    ASSERT_EQ(cli({"encode", "doc.dat", "doc.img"}).status, 0);
    exportedCsv();
    const std::vector<std::string> cases[] = {
        {"new", "-"},
        {"decode", "doc.img", "doc.dat", "-"},
        {"import-csv", "plain.csv", "doc.dat", "-"},
        {"read", "--port", (dir / "ttyNONE").string(), "-"},
    };
    for (const auto& args : cases) {
        const ProcessResult run = cli(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find("cannot be written to standard output"), std::string::npos) << args[0] << run.err;
        EXPECT_NE(run.err.find("usage: rv38-cli " + args[0]), std::string::npos) << args[0] << run.err;
        EXPECT_TRUE(run.out.empty()) << args[0];
    }
    EXPECT_FALSE(fs::exists(dir / "-"));
    EXPECT_FALSE(fs::exists(dir / "-.fre"));
}

TEST_F(CliFiles, OutputThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    const std::string csv = exportedCsv();
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "other");
    writeText(dir / "sub/real.csv", "older content\n");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, where it points
        std::string target;                                      // where the output lands
    };
    const Case cases[] = {
        {"relative link to a file", {{"rel.csv", "sub/real.csv"}}, "sub/real.csv"},
        {"absolute link to nothing yet", {{"abs.csv", (dir / "sub/new.csv").string()}}, "sub/new.csv"},
        {"link to a link to nothing yet",
         {{"two.csv", "other/hop.csv"}, {"other/hop.csv", "../sub/far.csv"}},
         "sub/far.csv"},
    };
    for (const auto& c : cases) {
        for (const auto& [link, to] : c.links) fs::create_symlink(to, dir / link);
        const std::string output = c.links.front().first;
        const ProcessResult run = cli({"export-csv", "doc.dat", output});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        for (const auto& [link, to] : c.links) {
            std::error_code error;
            EXPECT_EQ(fs::read_symlink(dir / link, error), fs::path(to)) << c.name << ": " << link << " is no link";
        }
        EXPECT_TRUE(S_ISREG(lstatOf(dir / c.target).st_mode)) << c.name;
        EXPECT_EQ(text(dir / c.target), csv) << c.name;
    }
    for (const char* folder : {"", "sub", "other"}) EXPECT_EQ(saveFilesIn(dir / folder), std::set<std::string>{});
}

// A document kept elsewhere and linked into a working folder, as both of its files.
TEST_F(CliFiles, DocumentThroughSymbolicLinksReplacesTheTargetsAndKeepsTheLinks) {
    const std::string all = exportedCsv();
    writeText(dir / "few.csv", firstLines(all, 4));
    fs::create_directory(dir / "store");
    fs::create_symlink("store/club.dat", dir / "mine.dat");
    fs::create_symlink(dir / "store/club.fre", dir / "mine.fre");

    // Links to nothing yet: the files are made where they point.
    const ProcessResult made = cli({"new", "mine.dat"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(text(dir / "store/club.dat"), text(dir / "doc.dat"));
    EXPECT_EQ(text(dir / "store/club.fre"), text(dir / "doc.fre"));

    // Replaced by an import that saves over the document it started from.
    const ProcessResult imported = cli({"import-csv", "few.csv", "mine.dat", "mine.dat"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_EQ(cli({"import-csv", "few.csv", "doc.dat", "few.dat"}).status, 0);
    for (const char* link : {"mine.dat", "mine.fre"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(text(dir / "store/club.dat"), text(dir / "few.dat"));
    EXPECT_EQ(text(dir / "store/club.fre"), text(dir / "few.fre"));
    EXPECT_LT(fs::file_size(dir / "store/club.fre"), fs::file_size(dir / "doc.fre"));
    const ProcessResult dumped = cli({"dump", "mine.dat"});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out, cli({"dump", "few.dat"}).out);
    EXPECT_EQ(saveFilesIn(dir.path()), std::set<std::string>{});
    EXPECT_EQ(saveFilesIn(dir / "store"), std::set<std::string>{});
}

TEST_F(CliFiles, ReplacedFilesKeepTheirModeAndOwner) {
    const std::string csv = exportedCsv();
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub/linked.csv", dir / "link.csv");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, mode_t>> files;  // each replaced file and its mode
    };
    const Case cases[] = {
        {{"export-csv", "doc.dat", "out.csv"}, {{"out.csv", 0600}}},
        {{"encode", "doc.dat", "out.img"}, {{"out.img", 0640}}},
        {{"print", "doc.dat", "out.pdf"}, {{"out.pdf", 0604}}},
        {{"export-csv", "doc.dat", "link.csv"}, {{"sub/linked.csv", 0600}}},
        {{"new", "pair.dat"}, {{"pair.dat", 0600}, {"pair.fre", 0660}}},
    };
    // The superuser's saves keep the owner too (nobody else may give a file to another user).
    const bool superuser = ::geteuid() == 0;
    const passwd* other = ::getpwnam("nobody");
    for (const auto& c : cases) {
        for (const auto& [name, mode] : c.files) {
            writeText(dir / name, "older content\n");
            ::chmod((dir / name).c_str(), mode);
            if (superuser && other) {
                ASSERT_EQ(::chown((dir / name).c_str(), other->pw_uid, other->pw_gid), 0);
            }
        }
        const ProcessResult run = cli(c.args);
        EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
        for (const auto& [name, mode] : c.files) {
            const struct stat st = lstatOf(dir / name);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
            EXPECT_EQ(st.st_mode & 07777, mode) << name;
            EXPECT_NE(text(dir / name), "older content\n") << name;
            if (superuser && other) {
                EXPECT_EQ(st.st_uid, other->pw_uid) << name;
                EXPECT_EQ(st.st_gid, other->pw_gid) << name;
            }
        }
    }
    EXPECT_EQ(text(dir / "sub/linked.csv"), csv);
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
}

TEST_F(CliFiles, WriteProtectedFilesAreRefusedAndLeftAsTheyAre) {
    const bool superuser = ::geteuid() == 0;
    writeText(dir / "note.csv", "older content\n");
    ASSERT_EQ(cli({"new", "theirs.dat"}).status, 0);
    const std::string problems = rv38::test::AsOrdinaryUser([&]() -> std::string {
        Complaints complaints;
        // The user's own files, made write-protected by the user.
        writeText(dir / "mine.csv", "older content\n");
        ::chmod((dir / "mine.csv").c_str(), 0444);
        ::symlink("mine.csv", (dir / "link.csv").c_str());
        if (cliAsUser({"new", "own.dat"}).status != 0) return "the user could not save own.dat";
        ::chmod((dir / "own.fre").c_str(), 0444);
        struct Case {
            std::vector<std::string> args;
            std::string named;                   // the file the message names
            std::vector<std::string> unchanged;  // files that must stay as they were
        };
        std::vector<Case> cases = {
            {{"export-csv", "doc.dat", "mine.csv"}, "mine.csv", {"mine.csv"}},
            {{"export-csv", "doc.dat", "link.csv"}, "link.csv", {"mine.csv"}},
            {{"new", "own.dat"}, "own.fre", {"own.dat", "own.fre"}},
        };
        // Somebody else's files in a folder the user may write to: replacing them by a
        // rename would be allowed, which is why the file's own permission decides.
        if (superuser) {
            cases.push_back({{"export-csv", "doc.dat", "note.csv"}, "note.csv", {"note.csv"}});
            cases.push_back({{"new", "theirs.dat"}, "theirs.dat", {"theirs.dat", "theirs.fre"}});
        }
        for (const Case& c : cases) {
            std::vector<std::string> before;
            for (const auto& name : c.unchanged) before.push_back(text(dir / name));
            const ProcessResult run = cliAsUser(c.args);
            const std::string what = c.args.back() + ": ";
            complaints.expect(run.status == 1, what + describe(run));
            complaints.expect(run.err.find(c.named + " is write-protected.\n") != std::string::npos,
                              what + "no message naming " + c.named + ": " + run.err);
            for (std::size_t i = 0; i < c.unchanged.size(); ++i) {
                complaints.expect(text(dir / c.unchanged[i]) == before[i], what + c.unchanged[i] + " changed");
            }
        }
        complaints.expect(fs::is_symlink(dir / "link.csv"), "link.csv is no longer a link");
        complaints.expect((lstatOf(dir / "mine.csv").st_mode & 07777) == 0444, "mine.csv changed its mode");
        complaints.expect(saveFilesIn(dir.path()).empty(), "a save left files behind");
        return complaints.text();
    });
    EXPECT_EQ(problems, "");

    // The superuser may write anything, so for it a file nobody may write is the protected one.
    if (superuser) {
        ::chmod((dir / "note.csv").c_str(), 0444);
        const ProcessResult run = cli({"export-csv", "doc.dat", "note.csv"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("note.csv is write-protected.\nnote.csv: nobody has permission to write it"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(text(dir / "note.csv"), "older content\n");
    }
}

TEST_F(CliFiles, DevicesAndPipesAreWrittenIntoAndNeverReplaced) {
    const std::string csv = exportedCsv();
    ASSERT_EQ(cli({"encode", "doc.dat", "plain.img"}).status, 0);
    const std::string image = text(dir / "plain.img");

    // As the ordinary user, who may not replace anything in /dev: a fault that tried would
    // fail there rather than replace the system's /dev/null.
    const std::string problems = rv38::test::AsOrdinaryUser([&]() -> std::string {
        Complaints complaints;
        struct stat before {};
        if (::stat("/dev/null", &before) != 0) return "no /dev/null";
        for (const char* command : {"export-csv", "encode", "print"}) {
            const ProcessResult run = cliAsUser({command, "doc.dat", "/dev/null"});
            complaints.expect(run.status == 0, std::string(command) + " /dev/null: " + describe(run));
        }
        // Standard output is a pipe here.
        const ProcessResult run = cliAsUser({"export-csv", "doc.dat", "/dev/stdout"});
        complaints.expect(run.status == 0 && run.out == csv, "export-csv /dev/stdout: " + describe(run));
        // A document, which is two files, never goes into a device.
        const ProcessResult document = cliAsUser({"new", "/dev/null"});
        complaints.expect(document.status == 1 && document.err.find("null is not a regular file.") == 0,
                          "new /dev/null: " + describe(document));
        struct stat after {};
        complaints.expect(::stat("/dev/null", &after) == 0 && S_ISCHR(after.st_mode) &&
                              after.st_rdev == before.st_rdev && after.st_ino == before.st_ino,
                          "/dev/null is no longer the device it was");
        return complaints.text();
    });
    EXPECT_EQ(problems, "");

    // A named pipe gets the bytes, read by another process, and stays a pipe.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::pair<const char*, const std::string*> outputs[] = {{"export-csv", &csv}, {"encode", &image}};
    for (const auto& [command, expected] : outputs) {
        std::FILE* reader = ::popen(("timeout 60 cat " + rv38::test::ShellQuoted(fifo.string())).c_str(), "r");
        ASSERT_NE(reader, nullptr);
        const ProcessResult run = cli({command, "doc.dat", "pipe"});
        // Lets the reader go should the companion never have opened the pipe.
        if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        std::string got;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, reader)) > 0;) got.append(buffer, n);
        ::pclose(reader);
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_EQ(got.size(), expected->size()) << command;
        EXPECT_TRUE(got == *expected) << command;
        EXPECT_TRUE(S_ISFIFO(lstatOf(fifo).st_mode)) << command;
    }
    // ... and a document saved under a pipe's name is refused before anything waits on it.
    fs::rename(fifo, dir / "piped.dat");
    const ProcessResult document = cli({"new", "piped.dat"});
    EXPECT_EQ(document.status, 1);
    EXPECT_EQ(document.err.rfind("piped.dat is not a regular file.\npiped.dat: not a regular file (a named pipe)", 0),
              0u)
        << document.err;
    EXPECT_TRUE(S_ISFIFO(lstatOf(dir / "piped.dat").st_mode));
    EXPECT_FALSE(fs::exists(dir / "piped.fre"));
}

// How many channel records a channel file of `bytes` holds.
std::size_t recordsIn(std::uintmax_t bytes) {
    return static_cast<std::size_t>(bytes) / rv38::layout::kChannelRecordSize;
}

TEST_F(CliFiles, DataFileWithoutAllItsChannelsIsRefused) {
    const std::string channels = text(dir / "doc.fre");
    const std::string counted = std::to_string(recordsIn(channels.size()));
    fs::copy_file(dir / "doc.dat", dir / "a.dat");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // makes a.fre
        int status;
        std::string message;  // the message and the first line of its detail
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, 2,
         "The channel file a.fre is missing.\na.fre: No such file or directory\n"},
        {"a named pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }, 2,
         "The channel file a.fre cannot be read.\na.fre: not a regular file (a named pipe)\n"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, 2,
         "The channel file a.fre cannot be read.\na.fre: not a regular file (a character device)\n"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, 2,
         "The channel file a.fre cannot be read.\na.fre: not a regular file (a folder)\n"},
        {"short by a record",
         [&](const fs::path& f) {
             writeText(f, channels.substr(0, channels.size() - rv38::layout::kChannelRecordSize));
         },
         2,
         "a.fre holds " + std::to_string(recordsIn(channels.size()) - 1) + " of the " + counted +
             " channels a.dat counts.\n"},
        {"a thousand bytes", [&](const fs::path& f) { writeText(f, channels.substr(0, 1000)); }, 2,
         "a.fre holds 15 of the " + counted + " channels a.dat counts.\na.fre: 1000 bytes, " +
             std::to_string(channels.size()) + " expected\n"},
        {"empty", [&](const fs::path& f) { writeText(f, ""); }, 2, "a.fre holds 0 of the " + counted},
        {"longer than needed", [&](const fs::path& f) { writeText(f, channels + channels); }, 0, ""},
    };
    const std::string expectedDump = cli({"dump", "doc.dat"}).out;
    for (const auto& c : cases) {
        fs::remove_all(dir / "a.fre");
        c.make(dir / "a.fre");
        const ProcessResult run = cli({"dump", "a.dat"});
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.out, expectedDump) << c.name;
            EXPECT_EQ(run.err, "") << c.name;
        } else {
            EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.name << ": " << run.err;
            EXPECT_EQ(run.out, "") << c.name;
        }
    }

    // One the user may not read.
    fs::remove_all(dir / "a.fre");
    writeText(dir / "a.fre", channels);
    ::chmod((dir / "a.fre").c_str(), 0);
    if (::geteuid() == 0) fs::permissions(dir / "a.fre", fs::perms::owner_read);  // the owner only: root
    EXPECT_EQ(rv38::test::AsOrdinaryUser([&]() -> std::string {
                  const ProcessResult run = cliAsUser({"dump", "a.dat"});
                  if (run.status == 2 &&
                      run.err.rfind("The channel file a.fre cannot be read.\na.fre: Permission denied\n", 0) == 0)
                      return "";
                  return "unreadable a.fre: " + describe(run);
              }),
              "");
}

// Every command that opens a document opens it with the same checks, and writes nothing when
// it is refused.
TEST_F(CliFiles, EveryCommandThatOpensADocumentRefusesAShortChannelFile) {
    exportedCsv();
    ASSERT_EQ(cli({"encode", "doc.dat", "doc.img"}).status, 0);
    fs::copy_file(dir / "doc.dat", dir / "a.dat");
    writeText(dir / "a.fre", text(dir / "doc.fre").substr(0, 1000));
    const std::vector<std::string> cases[] = {
        {"dump", "a.dat"},
        {"encode", "a.dat", "out.img"},
        {"export-csv", "a.dat", "out.csv"},
        {"print", "a.dat", "out.pdf"},
        {"diff", "a.dat", "doc.dat"},
        {"diff", "doc.dat", "a.dat"},
        {"decode", "doc.img", "a.dat", "out.dat"},
        {"import-csv", "plain.csv", "a.dat", "out.dat"},
    };
    for (const auto& args : cases) {
        const ProcessResult run = cli(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find("a.fre holds 15 of the "), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_EQ(run.out, "") << args[0];
    }
    for (const char* out : {"out.img", "out.csv", "out.pdf", "out.dat", "out.fre"})
        EXPECT_FALSE(fs::exists(dir / out)) << out;
}

// A save killed between its two renames (as by a power loss or a kill at that moment) leaves
// a data file of one save beside the channel file of the other, and its hidden files.
// A save killed between its two renames leaves one file of the new save beside one of the
// save before. Opening it in the program says which is which and offers to put back the
// pair of before: yes gives it back byte for byte. The companion cannot ask: it keeps what
// opened and sets the pair of before aside as x.previous.dat and .fre; a save never removes
// it either.
TEST_F(CliFiles, SaveKilledBetweenItsRenamesCanBePutBackAndIsNeverLost) {
    ASSERT_EQ(std::system("command -v strace >/dev/null"), 0) << "strace is needed (scripts/lib/setup.sh installs it)";
    const std::string all = exportedCsv();
    writeText(dir / "all.csv", all);
    writeText(dir / "few.csv", firstLines(all, 4));
    // One frequency changed: the channel counts, and with them the sizes, stay.
    std::string changed = all;
    const std::size_t row = changed.find("\nHF,A,1,28.0150,28.0150,");
    ASSERT_NE(row, std::string::npos);
    changed.replace(row, 24, "\nHF,A,1,28.0250,28.0250,");
    writeText(dir / "changed.csv", changed);
    ASSERT_EQ(cli({"import-csv", "few.csv", "doc.dat", "few.dat"}).status, 0);

    // The leak checker of a sanitized build cannot run under ptrace.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";

    struct Case {
        const char* name;
        const char* before;  // the pair saved over
        const char* csv;     // what the killed save imports
        const char* first;   // the file the save renamed first: from the new save
        const char* second;  // the file it would have renamed second: still from the save before
        bool mixed;          // false: the file renamed first is the same in both saves
    };
    const Case cases[] = {
        // Fewer channels: the shorter channel file goes first.
        {"channels removed", "doc", "few.csv", "x.fre", "x.dat", true},
        // More channels: the data file goes first.
        {"channels added", "few", "all.csv", "x.dat", "x.fre", true},
        // A frequency changed: the data file, renamed first, is what it was, so the pair in
        // place is the pair of before; only the leftovers are told.
        {"channels changed", "doc", "changed.csv", "x.dat", "x.fre", false},
    };
    auto killedSave = [&](const Case& c) {
        for (const std::string& name : saveFilesIn(dir.path())) fs::remove(dir / name);
        for (const char* ext : {".dat", ".fre", ".previous.dat", ".previous.fre"})
            fs::remove(dir / ("x" + std::string(ext)));
        for (const char* ext : {".dat", ".fre"})
            fs::copy_file(dir / (c.before + std::string(ext)), dir / ("x" + std::string(ext)));
        RunCliIn(dir.path(), {"import-csv", c.csv, "x.dat", "x.dat"}, scratch.path(), {{"ASAN_OPTIONS", asanOptions}},
                 {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=rename:signal=KILL:when=2"});
        std::set<std::string> found = saveFilesIn(dir.path());
        const std::string temporary = "." + std::string(c.second) + ".rv38-save-";
        const auto pending =
            std::ranges::find_if(found, [&](const std::string& n) { return n.starts_with(temporary); });
        if (pending == found.end()) return false;
        found.erase(pending);
        return found == std::set<std::string>{".x.dat.rv38-old", ".x.fre.rv38-old"};
    };
    for (const auto& c : cases) {
        // In the program: the question names the files of each save; yes puts back the pair.
        ASSERT_TRUE(killedSave(c)) << c.name << ": the save was not stopped between its renames";
        {
            rv38::test::AppFixture program;
            if (c.mixed) program.dialogs.answer(rv38::Answer::Yes);
            EXPECT_EQ(rv38::OpenDataFile(*program.app, (dir / "x.dat").string()), rv38::OpenResult::Loaded) << c.name;
            ASSERT_FALSE(program.dialogs.shown.empty()) << c.name;
            EXPECT_EQ(program.dialogs.shown.front().id, c.mixed ? rv38::Msg::CutSaveFound : rv38::Msg::SaveLeftovers)
                << c.name;
            const std::string& asked = program.dialogs.shown.front().text;
            if (c.mixed) {
                EXPECT_NE(
                    asked.find(std::string("From that save: ") + c.first + ". From the save before it: " + c.second),
                    std::string::npos)
                    << c.name << ": " << asked;
            }
            for (const char* ext : {".dat", ".fre"})
                EXPECT_EQ(text(dir / ("x" + std::string(ext))), text(dir / (c.before + std::string(ext))))
                    << c.name << ext;
            if (c.mixed) {
                EXPECT_EQ(saveFilesIn(dir.path()), std::set<std::string>{}) << c.name;
            }
        }

        // The companion keeps what opened and sets the pair of before aside, whole.
        ASSERT_TRUE(killedSave(c)) << c.name;
        const ProcessResult opened = cli({"dump", "x.dat"});
        EXPECT_EQ(opened.err.find("A save of x.dat was cut off between its files") != std::string::npos, c.mixed)
            << c.name << ": " << opened.err;
        if (c.mixed) {
            for (const char* ext : {".dat", ".fre"})
                EXPECT_EQ(text(dir / ("x.previous" + std::string(ext))), text(dir / (c.before + std::string(ext))))
                    << c.name << ext;
        }
        const ProcessResult saved = cli({"new", "x.dat"});
        EXPECT_EQ(saved.status, 0) << c.name << ": " << saved.err;
        EXPECT_EQ(saveFilesIn(dir.path()), std::set<std::string>{}) << c.name;
        EXPECT_EQ(fs::exists(dir / "x.previous.dat"), c.mixed) << c.name;
        EXPECT_EQ(cli({"dump", "x.dat"}).err, "") << c.name;

        // A save over the cut one without opening it first sets the pair of before aside too.
        ASSERT_TRUE(killedSave(c)) << c.name;
        EXPECT_EQ(cli({"new", "x.dat"}).status, 0) << c.name;
        if (c.mixed) {
            for (const char* ext : {".dat", ".fre"})
                EXPECT_EQ(text(dir / ("x.previous" + std::string(ext))), text(dir / (c.before + std::string(ext))))
                    << c.name << ext;
        }
        EXPECT_EQ(saveFilesIn(dir.path()), std::set<std::string>{}) << c.name;
    }
}

// Two writers of one document at the same moment, two runs of the companion or the
// program's save and the companion: every result opens as one of the two saves, or a
// writer was refused naming the file; never a pair of one save's data file and the other's
// channel file.
TEST_F(CliFiles, TwoWritersOfOneDocumentNeverMixAPair) {
    const std::string all = exportedCsv();
    writeText(dir / "all.csv", all);
    writeText(dir / "few.csv", firstLines(all, 4));
    ASSERT_EQ(cli({"import-csv", "all.csv", "doc.dat", "a.dat"}).status, 0);
    ASSERT_EQ(cli({"import-csv", "few.csv", "doc.dat", "b.dat"}).status, 0);
    const std::string dumpA = cli({"dump", "a.dat"}).out;
    const std::string dumpB = cli({"dump", "b.dat"}).out;
    ASSERT_NE(dumpA, dumpB);
    const std::string refusal = "t.dat is being saved by another program.";

    auto companion = [&](const char* csv, int& refused) {
        const ProcessResult r = cli({"import-csv", csv, "doc.dat", "t.dat"});
        if (r.status != 0) {
            EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
            ++refused;
        }
    };
    auto program = [&](int& refused) {
        rv38::test::AppFixture app;
        ASSERT_EQ(rv38::OpenDataFile(*app.app, (dir / "b.dat").string()), rv38::OpenResult::Loaded);
        app.app->CurrentFileName = (dir / "t.dat").string();
        if (!rv38::SaveDataFile(*app.app)) {
            EXPECT_EQ(app.dialogs.texts().back(), refusal);
            ++refused;
        }
    };
    int refused = 0;
    for (int round = 0; round < 40; ++round) {
        const bool withProgram = round % 2 == 1;
        int refusedA = 0;
        int refusedB = 0;
        std::thread a(companion, "all.csv", std::ref(refusedA));
        std::thread b = withProgram ? std::thread(program, std::ref(refusedB))
                                    : std::thread(companion, "few.csv", std::ref(refusedB));
        a.join();
        b.join();
        refused += refusedA + refusedB;
        const ProcessResult opened = cli({"dump", "t.dat"});
        ASSERT_EQ(opened.status, 0) << "round " << round << ": " << opened.err;
        EXPECT_EQ(opened.err, "") << "round " << round;
        EXPECT_TRUE(opened.out == dumpA || opened.out == dumpB) << "round " << round << ": a mixed pair";
        EXPECT_EQ(saveFilesIn(dir.path()), std::set<std::string>{}) << "round " << round;
    }
    EXPECT_LT(refused, 80) << "every writer refused";
}

// Whatever an interrupted save left, of this version or of earlier ones ("NAME.tmpNNNNNN"), is
// named on opening; the next good save removes exactly those files.
TEST_F(CliFiles, LeftoversOfEveryKindAreNamedAndTheNextSaveRemovesThem) {
    // The kept file of a save cut before its renames holds what is in place: no file of a
    // save before is at stake, and it is a leftover like the others.
    const std::vector<std::string> leftovers = {".doc.dat.rv38-save", ".doc.dat.rv38-save-4242-7", ".doc.fre.rv38-old",
                                                "doc.fre.tmp123456", "doc.dat.tmp7"};
    const std::vector<std::string> others = {"doc.dat.tmp1234567", "doc.dat.tmpabc", ".other.dat.rv38-save",
                                             "doc.csv.tmp123456", ".doc.dat.rv38-saved"};
    for (const auto& name : leftovers) writeText(dir / name, "left behind\n");
    fs::remove(dir / ".doc.fre.rv38-old");
    fs::copy_file(dir / "doc.fre", dir / ".doc.fre.rv38-old");
    for (const auto& name : others) writeText(dir / name, "not ours\n");

    const ProcessResult opened = cli({"dump", "doc.dat"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.rfind("A save of this document was interrupted", 0), 0u) << opened.err;
    for (const auto& name : leftovers) EXPECT_TRUE(hasLine(opened.err, name)) << name << ": " << opened.err;
    for (const auto& name : others) EXPECT_EQ(opened.err.find(name), std::string::npos) << name;

    ASSERT_EQ(cli({"new", "doc.dat"}).status, 0);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(cli({"dump", "doc.dat"}).err, "");
}

}  // namespace
