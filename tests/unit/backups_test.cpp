// Backups of exchanges: their names, what their files hold, listing and pruning.

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>

#include "core/codec/channel_codec.h"
#include "core/files/backups.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// Builds a time point from local wall-clock fields; tm_isdst = -1 lets mktime pick daylight
// saving, so a backup name made from it reads back as the same wall time, e.g. 11:09:55 gives
// "110955".
Clock::time_point localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t));
}

// Base time for the listing and pruning tests, which add seconds to it, e.g. kNoon + 61 s names a
// backup "2026-06-15_120101".
const Clock::time_point kNoon = localTime(2026, 6, 15, 12, 0, 0);

// A missing or unreadable file reads as empty bytes, so a comparison fails instead of the test
// stopping.
Bytes readBytes(const fs::path& path) { return ReadFileBytes(path).value_or(Bytes{}); }

// Truncates before writing, so it replaces a file whole; the tests use it to cut backups short or
// plant foreign files.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Prepare runs before EncodeAll so the image starts from the prepared state, as in the codec
// tests.
RadioImage imageOf(const Document& doc) {
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    return image;
}

// Sorted so expectations do not depend on directory order; a hyphen sorts before an underscore, so
// "110955-2" lists before "110955_".
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Each test gets its own temporary folder; "backups" is not created here, so StoreBackup must make
// it on first use.
struct Backups : ::testing::Test {
    test::TempDir dir;
    fs::path folder = dir / "backups";
    Document doc = test::RandomDocument(5);
    RadioImage image = imageOf(doc);

    // ASSERT_FALSE in a helper only returns from the helper; the test carries on after a failed
    // store.
    void store(BackupKind kind, const std::string& model, Clock::time_point when) {
        const auto failure = StoreBackup(folder, kind, image, doc, model, when);
        ASSERT_FALSE(failure) << FailureDetail(*failure);
    }
};

TEST_F(Backups, NamesCarryLocalTimeKindAndASafeModel) {
    const auto when = localTime(2026, 12, 13, 11, 9, 55);
    struct Case {
        int sequence;
        BackupKind kind;
        std::string model;
        std::string stem;
    };
    // Sequence 1 adds no suffix and 3 adds "-3"; an empty model becomes "unknown"; every dot,
    // slash, backslash, colon, space, NUL and non-ASCII byte becomes '_', e.g. "../x/.." gives
    // "___x___"; 40 M's are cut to 32.
    const Case cases[] = {
        {1, BackupKind::Read, "ZB7171K", "2026-12-13_110955_read_ZB7171K"},
        {3, BackupKind::Write, "ZB7171K", "2026-12-13_110955-3_write_ZB7171K"},
        {1, BackupKind::Read, "", "2026-12-13_110955_read_unknown"},
        {1, BackupKind::Read, "../x/..", "2026-12-13_110955_read____x___"},
        {1, BackupKind::Read, std::string("A\0B\\C:D e\xE4", 10), "2026-12-13_110955_read_A_B_C_D_e_"},
        {1, BackupKind::Read, std::string(40, 'M'), "2026-12-13_110955_read_" + std::string(32, 'M')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupStem(when, c.sequence, c.kind, c.model), c.stem) << c.model;
    }
}

// Three backups in one second: the first keeps no suffix, the next two get -2 and -3 whatever
// their kind, and each leaves an .img, a .dat and a .fre file.
TEST_F(Backups, SameSecondGetsTheNextSequenceAndAllThreeFilesAreWritten) {
    const auto when = localTime(2026, 12, 13, 11, 9, 55);
    store(BackupKind::Read, "ZB7171K", when);
    store(BackupKind::Write, "ZB7171K", when);
    store(BackupKind::Read, "../../etc", when);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{
                                   "2026-12-13_110955-2_write_ZB7171K.dat",
                                   "2026-12-13_110955-2_write_ZB7171K.fre",
                                   "2026-12-13_110955-2_write_ZB7171K.img",
                                   "2026-12-13_110955-3_read_______etc.dat",
                                   "2026-12-13_110955-3_read_______etc.fre",
                                   "2026-12-13_110955-3_read_______etc.img",
                                   "2026-12-13_110955_read_ZB7171K.dat",
                                   "2026-12-13_110955_read_ZB7171K.fre",
                                   "2026-12-13_110955_read_ZB7171K.img",
                               }));
    // The .img file is the image's bytes exactly, with nothing added.
    EXPECT_EQ(readBytes(folder / "2026-12-13_110955-2_write_ZB7171K.img"),
              Bytes(image.bytes.begin(), image.bytes.end()));
}

// A backup's files are what saving the document writes, so it opens like any saved file.
TEST_F(Backups, DataAndChannelFilesEqualASavedDocument) {
    struct Case {
        const char* name;
        std::function<void(Document&)> change;
    };
    const Case cases[] = {
        {"random document", [](Document&) {}},
        {"HF band, older model name",
         [](Document& d) {
             d.Settings.WorkBand = 0;
             d.Settings.Model.ModelName = std::string("ZB7171M");
         }},
        {"no model name", [](Document& d) { d.Settings.Model.ModelName = std::string(); }},
        {"older data version", [](Document& d) { d.Settings.DataVersion = "V200"; }},
    };
    // A fresh AppFixture per case keeps one case's saved files and dialogs from reaching the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppFixture f;
        Document loaded = test::RandomDocument(21);
        c.change(loaded);
        // Held as the program holds a document it opened.
        f.app->Snapshot = loaded;
        // Unpacking the snapshot puts the document into Live as opening a file would, so held is
        // what the program would save.
        UnpackSnapshot(*f.app);
        const Document held = f.app->Live;
        f.app->CurrentFileName = f.file("saved.dat");
        ASSERT_TRUE(SaveDataFile(*f.app));

        const fs::path own = f.dir / "own";
        ASSERT_FALSE(StoreBackup(own, BackupKind::Read, imageOf(held), held, "ZB7171K", kNoon));
        const auto entries = ListBackups(own);
        ASSERT_EQ(entries.size(), 1u);
        // The backup's data and channel files must equal, byte for byte, what SaveDataFile wrote
        // for the same document.
        EXPECT_EQ(readBytes(entries[0].dataFile()), readBytes(f.file("saved.dat")));
        EXPECT_EQ(readBytes(ChannelFileOf(entries[0].dataFile().string())), readBytes(f.file("saved.fre")));

        // A second, untouched fixture opens the backup; no dialog shown means it loaded without
        // warnings.
        test::AppFixture g;
        EXPECT_EQ(OpenDataFile(*g.app, entries[0].dataFile().string()), OpenResult::Loaded);
        EXPECT_TRUE(g.dialogs.shown.empty());
    }
}

TEST_F(Backups, ListIsNewestFirstAndKeepsBackupsWhoseDocumentIsGone) {
    Document few;
    // Three channels over two banks; RecountChannels updates ChCount so the listing can report 3
    // for this backup.
    MakeChannel(few, 0, 1, 5, "27.015000");
    MakeChannel(few, 1, 11, 1, "29.000000");
    MakeChannel(few, 0, 14, 99, "27.601250");
    RecountChannels(few);
    store(BackupKind::Read, "ZB7171K", kNoon);
    ASSERT_FALSE(StoreBackup(folder, BackupKind::Write, image, few, "ZB-71", kNoon + std::chrono::seconds(61)));
    // Same second as the write backup, so this one is named with -2 and lists before it: a higher
    // sequence counts as newer.
    store(BackupKind::Read, "ZB7171K", kNoon + std::chrono::seconds(61));
    store(BackupKind::Read, "broken", kNoon + std::chrono::seconds(62));
    store(BackupKind::Read, "partial", kNoon + std::chrono::seconds(63));
    // A data file cut short, and a backup that lost its channel file.
    const auto entries0 = ListBackups(folder);
    ASSERT_EQ(entries0.size(), 5u);
    // entries0[1] is "broken": its data file becomes 100 zero bytes, and entries0[0], "partial",
    // loses its channel file.
    writeBytes(entries0[1].dataFile(), Bytes(100, 0));
    fs::remove(ChannelFileOf(entries0[0].dataFile().string()));

    // Both stay listed while their images are whole, without a document; an image cut
    // short (a backup still being written) is no backup yet.
    const auto partialImage = folder / "2026-06-15_120104_read_short.img";
    writeBytes(partialImage, Bytes(10, 0));
    const auto entries = ListBackups(folder);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].image, folder / "2026-06-15_120103_read_partial.img");
    EXPECT_FALSE(entries[0].hasDocument());
    EXPECT_EQ(entries[1].image, folder / "2026-06-15_120102_read_broken.img");
    // A data file that cannot be read still lists, with -1 as its channel count.
    EXPECT_EQ(entries[1].channels, -1);
    EXPECT_EQ(entries[2].image, folder / "2026-06-15_120101-2_read_ZB7171K.img");
    EXPECT_EQ(entries[3].image, folder / "2026-06-15_120101_write_ZB-71.img");
    EXPECT_EQ(entries[3].when, "2026-06-15 12:01:01");
    EXPECT_EQ(entries[3].kind, BackupKind::Write);
    EXPECT_EQ(entries[3].model, "ZB-71");
    EXPECT_EQ(entries[3].channels, 3);
    EXPECT_TRUE(entries[3].hasDocument());
    EXPECT_EQ(entries[3].dataFile(), folder / "2026-06-15_120101_write_ZB-71.dat");
    EXPECT_EQ(entries[4].kind, BackupKind::Read);
    // The oldest backup holds the fixture's random document; its count must be the sum of every
    // bank's ChCount, checked non-zero so the comparison means something.
    int programmed = 0;
    for (const auto& bank : doc.Settings.ChCount) {
        for (const int16_t count : bank) programmed += count;
    }
    EXPECT_GT(programmed, 0);
    EXPECT_EQ(entries[4].channels, programmed);

    // A folder that does not exist lists as empty rather than failing.
    EXPECT_TRUE(ListBackups(dir / "missing").empty());
}

TEST_F(Backups, OnlyTheNewestAreKeptAndOtherFilesAreLeftAlone) {
    fs::create_directories(folder);
    // Names that do not fit the backup pattern (no model, a short time, an unknown kind, a
    // temporary suffix) and must be neither listed nor pruned.
    const std::vector<std::string> others = {
        "notes.txt",
        "2026-06-15_115959_read_.img",
        "2026-06-15_1159_read_X.img",
        "2020-01-01_000000_copy_X.img",
        "2020-01-01_000000_read_X.img.tmp1234",
    };
    for (const auto& name : others) writeBytes(folder / name, Bytes{1, 2, 3});
    // One more backup than kBackupsKept, a second apart, so exactly the oldest, at 12:00:00, must
    // go.
    for (int i = 0; i <= static_cast<int>(kBackupsKept); ++i) {
        store(BackupKind::Read, "ZB7171K", kNoon + std::chrono::seconds(i));
    }
    const auto entries = ListBackups(folder);
    ASSERT_EQ(entries.size(), kBackupsKept);
    // The newest is noon plus kBackupsKept seconds; the oldest left is noon plus one second.
    EXPECT_EQ(entries.front().image, folder / "2026-06-15_120320_read_ZB7171K.img");
    EXPECT_EQ(entries.back().image, folder / "2026-06-15_120001_read_ZB7171K.img");
    for (const char* extension : {".img", ".dat", ".fre"}) {
        // Pruning removes all three files of a dropped backup, not just its image.
        EXPECT_FALSE(fs::exists(folder / (std::string("2026-06-15_120000_read_ZB7171K") + extension)));
    }
    for (const auto& name : others) EXPECT_EQ(readBytes(folder / name), (Bytes{1, 2, 3})) << name;
    // Three files per kept backup plus the untouched foreign files, and nothing else.
    EXPECT_EQ(filesIn(folder).size(), 3 * kBackupsKept + others.size());
}

TEST_F(Backups, FolderThatCannotBeMadeGivesTheReasonAndLeavesNothing) {
    writeBytes(dir / "plain", Bytes{7});
    // The target is a plain file, or a folder under one; both must fail, carry the target as the
    // path with a reason, and create nothing.
    for (const fs::path& target : {dir / "plain", dir / "plain" / "backups"}) {
        const auto failure = StoreBackup(target, BackupKind::Read, image, doc, "ZB7171K", kNoon);
        ASSERT_TRUE(failure) << target;
        EXPECT_FALSE(failure->reason.empty());
        EXPECT_EQ(failure->path, target);
    }
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"plain"});
    EXPECT_EQ(readBytes(dir / "plain"), Bytes{7});
}

TEST_F(Backups, ImageIsReadOnlyWhenItHasExactlyTheImageSize) {
    fs::create_directories(folder);
    writeBytes(folder / "exact.img", Bytes(image.bytes.begin(), image.bytes.end()));
    const auto read = ReadBackupImage(folder / "exact.img");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, image.bytes);

    // Empty, one byte short and one byte long are all refused; the reason must quote the figure
    // 27073.
    for (const std::size_t size : {std::size_t{0}, memmap::kImageSize - 1, memmap::kImageSize + 1}) {
        writeBytes(folder / "wrong.img", Bytes(size, 0x5A));
        FileFailure failure;
        EXPECT_FALSE(ReadBackupImage(folder / "wrong.img", &failure)) << size;
        EXPECT_EQ(failure.path, folder / "wrong.img");
        EXPECT_NE(failure.reason.find("27073"), std::string::npos) << failure.reason;
    }
    FileFailure failure;
    // A file that does not exist also fails and still fills in a reason.
    EXPECT_FALSE(ReadBackupImage(folder / "none.img", &failure));
    EXPECT_FALSE(failure.reason.empty());
}

}  // namespace
}  // namespace rv38
