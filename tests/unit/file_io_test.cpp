// Reading files from anywhere and writing where the user's path points.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_io.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string textOf(const fs::path& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(unreadable)");
}
bool save(const fs::path& target, const std::string& text, FileFailure* failure = nullptr, WriteOptions options = {}) {
    const Bytes bytes = bytesOf(text);
    const FileWrite file{target, bytes};
    return WriteFilesAtomically(std::span(&file, 1), failure, options);
}
fs::perms permsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

// ---- Reading --------------------------------------------------------------------------

TEST(ReadFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    struct Case {
        const char* name;
        FileProblem problem;
        const char* reason;
    };
    for (const Case& c : {Case{"pipe", FileProblem::NotRegular, "not a regular file (a named pipe)"},
                          Case{"link-to-pipe", FileProblem::NotRegular, "not a regular file (a named pipe)"},
                          Case{"folder", FileProblem::NotRegular, "not a regular file (a folder)"},
                          Case{"zero", FileProblem::NotRegular, "not a regular file (a character device)"},
                          Case{"none", FileProblem::Missing, "No such file or directory"}}) {
        SCOPED_TRACE(c.name);
        for (const bool head : {false, true}) {
            FileFailure failure;
            // A pipe without a writer would block a plain open for ever: the test would hang.
            const auto bytes =
                head ? ReadFileHead(dir / c.name, 16, &failure) : ReadFileBytes(dir / c.name, 16, &failure);
            EXPECT_FALSE(bytes);
            EXPECT_EQ(failure.problem, c.problem);
            EXPECT_EQ(failure.reason, c.reason);
            EXPECT_EQ(failure.path, dir / c.name);
        }
    }
}

TEST(ReadFile, ALargerFileIsRefusedAndAHeadReadsNoFurther) {
    TempDir dir;
    writeText(dir / "f", "0123456789");
    EXPECT_EQ(ReadFileBytes(dir / "f", 10), bytesOf("0123456789"));
    FileFailure failure;
    EXPECT_FALSE(ReadFileBytes(dir / "f", 9, &failure));
    EXPECT_EQ(failure.problem, FileProblem::TooLarge);
    EXPECT_EQ(ReadFileHead(dir / "f", 4), bytesOf("0123"));
    EXPECT_EQ(ReadFileHead(dir / "f", 40), bytesOf("0123456789"));
    // A file far larger than anything of its kind (sparse: it takes no room) is refused
    // from its size, without being read.
    { std::ofstream big(dir / "big", std::ios::binary); }
    fs::resize_file(dir / "big", 100u << 20);
    EXPECT_FALSE(ReadFileBytes(dir / "big", 1u << 20, &failure));
    EXPECT_EQ(ReadFileHead(dir / "big", 8)->size(), 8u);
}

// ---- Writing --------------------------------------------------------------------------

TEST(WriteFiles, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    fs::create_directories(dir / "cloud");
    writeText(dir / "cloud" / "club.dat", "old");
    fs::create_symlink("cloud/club.dat", dir / "club.dat");              // relative to the link's folder
    fs::create_symlink(dir / "cloud" / "later.dat", dir / "later.dat");  // to a file not there yet
    fs::create_symlink("club.dat", dir / "chain.dat");                   // a link to a link

    for (const char* name : {"club.dat", "later.dat", "chain.dat"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(save(dir / name, std::string("new ") + name));
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(textOf(dir / name), std::string("new ") + name);
    }
    EXPECT_EQ(textOf(dir / "cloud" / "club.dat"), "new chain.dat");
    EXPECT_EQ(textOf(dir / "cloud" / "later.dat"), "new later.dat");
    // Nothing left beside either the links or their targets.
    for (const auto& folder : {dir.path(), dir / "cloud"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".rv38-"), std::string::npos) << entry.path();
        }
    }
}

TEST(WriteFiles, ThePermissionBitsStayAndANewFileFollowsTheUmask) {
    TempDir dir;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        writeText(dir / "doc.dat", "old");
        fs::permissions(dir / "doc.dat", mode);
        ASSERT_TRUE(save(dir / "doc.dat", "new"));
        EXPECT_EQ(permsOf(dir / "doc.dat"), mode);
    }
    const mode_t previous = ::umask(027);
    const bool saved = save(dir / "fresh.dat", "new");
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(permsOf(dir / "fresh.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFiles, AWriteProtectedFileIsRefusedAndLeftAsItIs) {
    TempDir dir;
    test::OpenToEveryone(dir.path());
    // Marked read-only by its owner: refused even for the superuser, who could write it.
    writeText(dir / "club.dat", "old");
    fs::permissions(dir / "club.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    FileFailure failure;
    EXPECT_FALSE(save(dir / "club.dat", "new", &failure));
    EXPECT_EQ(failure.problem, FileProblem::WriteProtected);
    EXPECT_EQ(failure.path, dir / "club.dat");
    EXPECT_EQ(textOf(dir / "club.dat"), "old");
    EXPECT_FALSE(CheckWriteTarget(dir / "club.dat") == std::nullopt);

    // Another user's file in a folder anyone may write to: the folder would let a rename
    // replace it, the file's own permission must not.
    writeText(dir / "theirs.dat", "theirs");
    fs::permissions(dir / "theirs.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Run by an ordinary user, the test's own file has to stand for another user's.
    if (::geteuid() != 0) fs::permissions(dir / "theirs.dat", fs::perms::owner_write, fs::perm_options::remove);
    const std::string complaint = test::AsOrdinaryUser([&]() -> std::string {
        FileFailure failure;
        if (save(dir / "theirs.dat", "mine", &failure)) return "replaced another user's file";
        if (failure.problem != FileProblem::WriteProtected) return "refused for another reason: " + failure.reason;
        if (failure.reason != "Permission denied") return "reason: " + failure.reason;
        return "";
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(textOf(dir / "theirs.dat"), "theirs");
}

TEST(WriteFiles, ADeviceOrPipeIsNeverReplacedByARegularFile) {
    TempDir dir;
    test::OpenToEveryone(dir.path());
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/null", dir / "null");

    for (const char* name : {"pipe", "folder", "null"}) {
        SCOPED_TRACE(name);
        FileFailure failure;
        EXPECT_FALSE(save(dir / name, "x", &failure));
        EXPECT_EQ(failure.problem, FileProblem::NotRegular);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // The command-line companion writes into them directly.
    std::string received;
    std::thread reader([&] {
        std::ifstream in(dir / "pipe", std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    FileFailure failure;
    EXPECT_TRUE(save(dir / "pipe", "through the pipe", &failure, WriteOptions{.devices = true})) << failure.reason;
    reader.join();
    // Run as an ordinary user, who cannot replace /dev/null whatever happens.
    const std::string complaint = test::AsOrdinaryUser([&]() -> std::string {
        FileFailure failure;
        if (!save(dir / "null", "gone", &failure, WriteOptions{.devices = true})) return failure.reason;
        // A pair never goes to a device.
        const Bytes bytes = bytesOf("x");
        const FileWrite pair[] = {{dir / "null", bytes}, {dir / "pair.fre", bytes}};
        if (WriteFilesAtomically(pair, &failure, WriteOptions{.devices = true})) return "a pair went to a device";
        return "";
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(WriteFiles, LeftoversOfAnInterruptedSaveAreFoundAndGoWithTheNextSave) {
    TempDir dir;
    writeText(dir / "club.dat", "data");
    // What a save killed between its renames leaves, and what earlier versions left.
    writeText(dir / ".club.dat.rv38-old", "older data");
    writeText(dir / ".club.dat.rv38-save", "half");
    writeText(dir / "club.dat.tmp123456", "older still");
    writeText(dir / "club.dat.tmpx", "not ours");
    writeText(dir / "other.dat.tmp1", "another document's");
    const std::vector<fs::path> expected = {dir / ".club.dat.rv38-old", dir / ".club.dat.rv38-save",
                                            dir / "club.dat.tmp123456"};
    EXPECT_EQ(SaveLeftovers(dir / "club.dat"), expected);
    // Through a link, the leftovers beside its target count.
    fs::create_symlink(dir / "club.dat", dir / "link.dat");
    EXPECT_EQ(SaveLeftovers(dir / "link.dat"), expected);

    ASSERT_TRUE(save(dir / "link.dat", "saved"));
    EXPECT_TRUE(SaveLeftovers(dir / "club.dat").empty());
    EXPECT_TRUE(fs::exists(dir / "club.dat.tmpx"));
    EXPECT_TRUE(fs::exists(dir / "other.dat.tmp1"));
    EXPECT_EQ(textOf(dir / "club.dat"), "saved");
    // The kept file differed from what was in place: the only copy of the file before, set
    // aside where the user sees it rather than removed.
    EXPECT_EQ(textOf(dir / "club.previous.dat"), "older data");
}

// A pair cut between its renames: found, put back as it was, or set aside whole under the
// first free "previous" name.
TEST(WriteFiles, ACutSaveIsFoundPutBackOrSetAside) {
    TempDir dir;
    const fs::path pair[] = {dir / "club.dat", dir / "club.fre"};
    auto cutSave = [&] {
        writeText(dir / "club.dat", "new data");  // renamed: from the new save
        writeText(dir / "club.fre", "old channels");
        writeText(dir / ".club.dat.rv38-old", "old data");
        writeText(dir / ".club.fre.rv38-old", "old channels");
        writeText(dir / ".club.fre.rv38-save-1-1", "new channels");
    };
    EXPECT_FALSE(FindCutSave(pair)) << "nothing kept";
    cutSave();
    const auto cut = FindCutSave(pair);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->fromNewSave, (std::vector<bool>{true, false}));
    ASSERT_TRUE(PutBackPrevious(pair));
    EXPECT_EQ(textOf(dir / "club.dat"), "old data");
    EXPECT_EQ(textOf(dir / "club.fre"), "old channels");
    EXPECT_TRUE(SaveLeftovers(dir / "club.dat").empty());
    EXPECT_TRUE(SaveLeftovers(dir / "club.fre").empty());
    EXPECT_FALSE(FindCutSave(pair));

    writeText(dir / "club.previous.fre", "taken");
    cutSave();
    fs::path first;
    ASSERT_TRUE(SetAsidePrevious(pair, nullptr, &first));
    EXPECT_EQ(first, dir / "club.previous2.dat");
    EXPECT_EQ(textOf(dir / "club.previous2.dat"), "old data");
    EXPECT_EQ(textOf(dir / "club.previous2.fre"), "old channels");
    EXPECT_EQ(textOf(dir / "club.previous.fre"), "taken");
    EXPECT_EQ(textOf(dir / "club.dat"), "new data") << "what opened stays";

    // Kept files equal to what is in place (a save cut before its renames) are no cut pair.
    writeText(dir / ".club.dat.rv38-old", "new data");
    EXPECT_FALSE(FindCutSave(pair));
}

// Two writers of one pair take turns, and a reader never sees one file of each: every pair
// read holds the content of one save.
TEST(WriteFiles, TwoWritersTakeTurnsAndAReaderNeverSeesAMixedPair) {
    TempDir dir;
    const fs::path data = dir / "club.dat";
    const fs::path channels = dir / "club.fre";
    auto writer = [&](char mark, int saves, std::atomic<int>& refused) {
        for (int i = 0; i < saves; ++i) {
            const Bytes d(200 + mark, static_cast<uint8_t>(mark));
            const Bytes c(3000 + mark, static_cast<uint8_t>(mark));
            const FileWrite files[] = {{data, d}, {channels, c}};
            FileFailure failure;
            if (!WriteFilesAtomically(files, &failure)) {
                EXPECT_EQ(failure.problem, FileProblem::Busy) << failure.reason;
                ++refused;
            }
        }
    };
    std::atomic<int> refused{0};
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            const FolderLock lock(dir.path(), FolderLock::Mode::Shared);
            const auto d = ReadFileBytes(data);
            const auto c = ReadFileBytes(channels);
            if (!d || !c || d->empty() || c->empty()) continue;
            ++reads;
            if (d->front() != c->front()) ++mixed;
        }
    });
    std::thread a(writer, 'A', 150, std::ref(refused));
    std::thread b(writer, 'B', 150, std::ref(refused));
    a.join();
    b.join();
    writing = false;
    reader.join();
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(refused, 0) << "saves this short never wait long enough to be refused";
    EXPECT_TRUE(SaveLeftovers(data).empty());
    EXPECT_TRUE(SaveLeftovers(channels).empty());
}

// A folder another program keeps saving into: the save waits a moment, then is refused
// with the file named, and nothing of it is left.
TEST(WriteFiles, ASaveThatCannotGetItsTurnIsRefused) {
    TempDir dir;
    writeText(dir / "club.dat", "theirs");
    const FolderLock other(dir.path(), FolderLock::Mode::Exclusive);
    ASSERT_FALSE(other.busy());
    FileFailure failure;
    EXPECT_FALSE(save(dir / "club.dat", "ours", &failure));
    EXPECT_EQ(failure.problem, FileProblem::Busy);
    EXPECT_EQ(failure.path, dir / "club.dat");
    EXPECT_EQ(textOf(dir / "club.dat"), "theirs");
    EXPECT_TRUE(SaveLeftovers(dir / "club.dat").empty());
}

}  // namespace
}  // namespace rv38
