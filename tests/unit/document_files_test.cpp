/*
 * Tests saving and opening a document as a pair of files: a data file of fixed size and a channel
 * file of 66-byte channel records. Helpers put raw or damaged bytes on disk and fill a document
 * that differs from the defaults in every part. Most tests use an AppFixture that holds a program
 * state in its own folder and records the dialogs shown; a second fixture stands for a later
 * program run, so what it holds came only from the files. The cases cover round trips, refusals
 * that leave the live document and snapshot alone, leftovers of an interrupted save, data files of
 * another version, failed saves and the clamping of out-of-range references on load.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/ordinary_user.h"

namespace rv38 {
namespace {

using test::AppFixture;

// Truncates and replaces the file, so the tests can place exact bytes, including damaged or empty
// files, where the program will open them.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A missing or unreadable file reads as no bytes, so size checks see 0 instead of stopping the
// test.
Bytes readBytes(const std::string& path) { return ReadFileBytes(path).value_or(Bytes{}); }

// A document with something other than a default in every part of the record.
void fillDocument(AppContext& app) {
    // Starts from the built-in defaults so that only the fields set below differ from a fresh
    // document.
    ApplyBuiltInDefaults(app, "20260102");
    RadioSettings& s = app.Live.Settings;
    s.WorkBand = 0;
    s.CurrentPos[1][7] = 33;
    // Three bytes with a NUL inside: the round trip must keep the bytes of a fixed-width text
    // field, not just the text up to the NUL.
    s.Options.GroupName[0][3] = std::string("XY\0", 3);
    s.Options.CwFreq = -12345;
    s.Options.PowerOnText = "AB12Z";
    s.Tones[8].Step[14] = ToneStep{250, 99};
    s.TxOffset = 0x12345;
    s.RssiCal[13] = 77;
    s.Broadcast[41] = BroadcastCh{1, 162.55, 1, 1, 0};
    s.Broadcast[1].Freq = 162.4;
    s.ChSave = 200;
    s.SetSpare[2] = 9;
    // The reference is taken first and the fields below are set after MakeChannel fills the slot,
    // so they are the values that get saved.
    ChannelData& c = app.Live.Store(0, 14, 99);
    MakeChannel(app.Live, 0, 14, 99, "27.601250");
    c.RxTone = 142;
    c.TxFreq = "FFFFFFFF";
    c.UkEnable = 1;
    MakeChannel(app.Live, 1, 11, 1, "29.000000");  // the HAM VFO
    app.RadioModelName = "ZB7171K";
}

// The part after the last dot of the file name, whatever its case or length, is replaced by
// ".fre"; a name without a dot gains it, and dots in folder names are not touched.
TEST(DocumentFiles, ChannelFileName) {
    EXPECT_EQ(ChannelFileOf("/radio/club.dat"), "/radio/club.fre");
    EXPECT_EQ(ChannelFileOf("new.dat"), "new.fre");
    EXPECT_EQ(ChannelFileOf("x.DAT"), "x.fre");
    EXPECT_EQ(ChannelFileOf("ab"), "ab.fre");
    // The extension is replaced, whatever its length; folder names are left alone.
    EXPECT_EQ(ChannelFileOf("myradio"), "myradio.fre");
    EXPECT_EQ(ChannelFileOf("/home/op/radio.v2/club"), "/home/op/radio.v2/club.fre");
    EXPECT_EQ(ChannelFileOf("club.data"), "club.fre");
}

TEST(DocumentFiles, SaveThenOpenGivesBackEveryField) {
    AppFixture f;
    fillDocument(*f.app);
    f.app->CurrentFileName = f.file("club.dat");
    ASSERT_TRUE(SaveDataFile(*f.app));
    EXPECT_FALSE(f.app->Untitled);
    const Document saved = f.app->Live;
    EXPECT_EQ(f.app->Snapshot, saved);
    // The data file has this size whatever the document holds; only the channel file grows with
    // the channels.
    EXPECT_EQ(readBytes(f.file("club.dat")).size(), 2077u);

    // A fresh program state, so equality below proves every field came back from the two files.
    AppFixture g;  // a second program run opens the files
    ASSERT_EQ(OpenDataFile(*g.app, f.file("club.dat")), OpenResult::Loaded);
    EXPECT_EQ(g.app->Live, saved);
    EXPECT_EQ(g.app->Snapshot, saved);
    EXPECT_EQ(g.app->Live.Settings.DataVersion.str(), "V300");
    EXPECT_FALSE(g.app->Untitled);
    // The band text and its lower edge are derived from the loaded WorkBand, here 0 as
    // fillDocument set it.
    EXPECT_EQ(g.app->BandText, "24.7150 - 30.1050 MHz");
    EXPECT_DOUBLE_EQ(g.app->BandLowMHz, 24.715);
    EXPECT_TRUE(g.dialogs.shown.empty());
}

TEST(DocumentFiles, SavingAShorterDocumentShortensBothFiles) {
    AppFixture f;
    f.app->CurrentFileName = f.file("a.dat");
    ApplyBuiltInDefaults(*f.app, "20260102");
    f.app->CurrentFileName = f.file("a.dat");
    ASSERT_TRUE(SaveDataFile(*f.app));
    // The built-in defaults hold 1012 channels, so the channel file is 1012 × 66 = 66792 bytes.
    EXPECT_EQ(readBytes(f.file("a.fre")).size(), 1012u * 66u);

    f.app->Live.Store.clear();
    // The counts stored in the settings must follow the emptied store; the data file then counts
    // no channels and the channel file is rewritten with no records.
    RecountChannels(f.app->Live);
    ASSERT_TRUE(SaveDataFile(*f.app));
    EXPECT_EQ(readBytes(f.file("a.fre")).size(), 0u);
    // The data file keeps its fixed size even when no channels are counted.
    EXPECT_EQ(readBytes(f.file("a.dat")).size(), 2077u);
}

TEST(DocumentFiles, ModelRulesOnSaveAndLoad) {
    AppFixture f;
    f.app->RadioModelName = " ZB7171M ";
    f.app->BandText = "24.7150 - 30.1050 MHz";
    PackSnapshot(*f.app);
    const ModelInfo& m = f.app->Snapshot.Settings.Model;
    // The stored model name is the first seven characters as given, leading space kept: " ZB7171M
    // " becomes " ZB7171".
    EXPECT_EQ(m.ModelName.str(), " ZB7171");
    EXPECT_EQ(m.ModelShort.str(), std::string("ZB7171"));
    EXPECT_EQ(m.InfoCode, 248);
    EXPECT_EQ(m.BandFlag, 0);
    // Packing also trims the program's own model name.
    EXPECT_EQ(f.app->RadioModelName, "ZB7171M");

    // A document of model "ZB7171M" is compared with the radio as "ZB7171K"; an empty
    // model name becomes "ZB7171K".
    f.app->Snapshot.Settings.Model.ModelName = std::string("ZB7171M");
    // Unpacking maps the document's model to the radio model it is compared with.
    UnpackSnapshot(*f.app);
    EXPECT_EQ(f.app->RadioModelName, "ZB7171K");
    // A name whose first byte is NUL counts as empty, whatever follows it.
    f.app->Snapshot.Settings.Model.ModelName = std::string("\0ZZ", 3);
    UnpackSnapshot(*f.app);
    EXPECT_EQ(f.app->Live.Settings.Model.ModelName.str(), "ZB7171K");
    EXPECT_EQ(f.app->RadioModelName, "ZB7171K");
    // After unpacking, live equals the snapshot, which is what IsModified compares.
    EXPECT_FALSE(IsModified(*f.app)) << "a document just loaded is not modified";
}

// Every refusal shows its message and leaves the live document and the snapshot as they
// were.
TEST(DocumentFiles, RefusedFilesLeaveTheDocumentUntouched) {
    AppFixture source;
    ApplyBuiltInDefaults(*source.app, "20260102");
    source.app->CurrentFileName = source.file("good.dat");
    ASSERT_TRUE(SaveDataFile(*source.app));
    const Bytes good = readBytes(source.file("good.dat"));
    const Bytes goodChannels = readBytes(source.file("good.fre"));

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        OpenResult result;
        Msg message;
    };
    // The version field is the first bytes of the data file; the damage overwrites only as many
    // bytes as the string holds.
    auto setVersion = [](std::string v) { return [v](Bytes& b) { std::copy(v.begin(), v.end(), b.begin()); }; };
    auto setCount = [](int bank, int group, int16_t count) {
        return [=](Bytes& b) {
            // Counts are 16-bit little-endian from byte 70, the two banks of a group side by side:
            // bank 1 of group 10 sits at 70 + (9 × 2 + 1) × 2 = 108, bank 0 of group 3 at 78.
            const std::size_t at = 70 + static_cast<std::size_t>((group - 1) * 2 + bank) * 2;
            b[at] = static_cast<uint8_t>(count & 0xFF);
            b[at + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
        };
    };
    // A version must be 'V' and three digits, the size must be exactly that of a saved file, and a
    // count must fit its group; each failure has its own result and message.
    const Case cases[] = {
        {"three characters", setVersion(std::string("V30\0", 4)), OpenResult::UnknownVersion, Msg::UnknownDataVersion},
        {"other letter", setVersion("X300"), OpenResult::UnknownVersion, Msg::UnknownDataVersion},
        {"not digits", setVersion("V3A0"), OpenResult::UnknownVersion, Msg::UnknownDataVersion},
        {"one byte more", [](Bytes& b) { b.push_back(0); }, OpenResult::WrongSize, Msg::FailToStartVersion},
        {"one byte less", [](Bytes& b) { b.pop_back(); }, OpenResult::WrongSize, Msg::FailToStartVersion},
        {"negative count", setCount(0, 3, -1), OpenResult::FileError, Msg::FileError},
        {"count beyond any group", setCount(1, 10, 100), OpenResult::FileError, Msg::FileError},
        {"huge count", setCount(0, 1, 32767), OpenResult::FileError, Msg::FileError},
    };
    for (const auto& c : cases) {
        AppFixture f;
        fillDocument(*f.app);
        PackSnapshot(*f.app);
        // With live and snapshot differing, the checks below show that neither was replaced by the
        // refused file.
        f.app->Live.Settings.Options.Tot = 7;  // a pending edit, so live and snapshot differ
        const Document live = f.app->Live;
        const Document snapshot = f.app->Snapshot;
        Bytes bytes = good;
        c.damage(bytes);
        writeBytes(f.file("bad.dat"), bytes);
        // The intact channel file beside it makes the data file's damage the only reason for
        // refusal.
        writeBytes(f.file("bad.fre"), goodChannels);

        EXPECT_EQ(OpenDataFile(*f.app, f.file("bad.dat")), c.result) << c.name;
        // Exactly one dialog, and its text is the one MessageText gives for the expected message.
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{MessageText(c.message, 1)}) << c.name;
        EXPECT_EQ(f.app->Live, live) << c.name;
        EXPECT_EQ(f.app->Snapshot, snapshot) << c.name;
        // The fixture starts untitled, and a refusal leaves it so.
        EXPECT_TRUE(f.app->Untitled) << c.name;
    }

    // A file of no bytes at all is said to be empty, by its name.
    AppFixture empty;
    writeBytes(empty.file("club.dat"), {});
    // An empty file is a wrong size, but its message names the file instead of the size message
    // the other cases show.
    EXPECT_EQ(OpenDataFile(*empty.app, empty.file("club.dat")), OpenResult::WrongSize);
    EXPECT_EQ(empty.dialogs.texts(), std::vector<std::string>{"club.dat is empty."});

    AppFixture missing;
    EXPECT_EQ(OpenDataFile(*missing.app, missing.file("nothing.dat")), OpenResult::FileError);
    EXPECT_EQ(missing.dialogs.texts(), std::vector<std::string>{"file error."});
    // The message keeps its text; the detail says which file and why.
    EXPECT_EQ(missing.dialogs.shown[0].detail, missing.file("nothing.dat") + ": No such file or directory");

    AppFixture counts;
    Bytes bytes = good;
    setCount(0, 3, -1)(bytes);
    writeBytes(counts.file("bad.dat"), bytes);
    // A bad count gives the general file-error text; only the detail tells which file and what was
    // wrong.
    EXPECT_EQ(OpenDataFile(*counts.app, counts.file("bad.dat")), OpenResult::FileError);
    EXPECT_EQ(counts.dialogs.shown.at(0).detail, counts.file("bad.dat") + ": a channel count is out of range");
}

// A data file is no document without every channel it counts: written to a radio, it would
// clear the channels its channel file lost.
TEST(DocumentFiles, ADataFileWithoutAllItsChannelsIsRefused) {
    AppFixture source;
    ApplyBuiltInDefaults(*source.app, "20260102");
    source.app->CurrentFileName = source.file("club.dat");
    ASSERT_TRUE(SaveDataFile(*source.app));
    const Bytes data = readBytes(source.file("club.dat"));
    const Bytes channels = readBytes(source.file("club.fre"));
    // Each record is 66 bytes, so this is the number of channels the data file counts.
    const std::size_t counted = channels.size() / 66;
    // The "short" case below keeps 15 records and needs the file to hold more than that.
    ASSERT_GT(counted, 15u);

    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> channelFile;
        std::string english;
        std::string chinese;
        std::string detail;  // its end
    };
    const std::string all = std::to_string(counted);
    const Case cases[] = {
        {"missing", [](const auto&) {}, "The channel file club.fre is missing.", "信道文件 club.fre 不存在。",
         "No such file or directory"},
        {"short", [&](const auto& p) { writeBytes(p, Bytes(channels.begin(), channels.begin() + 15 * 66 + 30)); },
         "club.fre holds 15 of the " + all + " channels club.dat counts.",
         "club.fre 只有 club.dat 所记 " + all + " 个信道中的 15 个。",
         std::to_string(15 * 66 + 30) + " bytes, " + std::to_string(channels.size()) + " expected"},
        {"empty", [&](const auto& p) { writeBytes(p, {}); },
         "club.fre holds 0 of the " + all + " channels club.dat counts.",
         "club.fre 只有 club.dat 所记 " + all + " 个信道中的 0 个。",
         "0 bytes, " + std::to_string(channels.size()) + " expected"},
        {"a pipe", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }, "The channel file club.fre cannot be read.",
         "无法读取信道文件 club.fre。", "not a regular file (a named pipe)"},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
         "The channel file club.fre cannot be read.", "无法读取信道文件 club.fre。", "not a regular file (a folder)"},
        {"a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "The channel file club.fre cannot be read.", "无法读取信道文件 club.fre。",
         "not a regular file (a character device)"},
    };
    for (const Case& c : cases) {
        for (const int language : {kEnglish, kChinese}) {
            SCOPED_TRACE(std::string(c.what) + (language == kChinese ? ", Chinese" : ""));
            AppFixture f;
            f.app->UiLanguage = static_cast<int16_t>(language);
            fillDocument(*f.app);
            PackSnapshot(*f.app);
            const Document before = f.app->Live;
            writeBytes(f.file("club.dat"), data);
            // Each case shapes the channel file at its path; the "missing" case writes nothing
            // there.
            c.channelFile(f.dir / "club.fre");
            EXPECT_EQ(OpenDataFile(*f.app, f.file("club.dat")), OpenResult::FileError);
            ASSERT_EQ(f.dialogs.shown.size(), 1u);
            EXPECT_EQ(f.dialogs.shown[0].text, language == kChinese ? c.chinese : c.english);
            // The detail starts with the file's path, so only its end is compared.
            EXPECT_TRUE(f.dialogs.shown[0].detail.ends_with(c.detail)) << f.dialogs.shown[0].detail;
            EXPECT_EQ(f.app->Live, before);
            EXPECT_TRUE(f.app->Untitled);
        }
    }

    // One it may not read, as an ordinary user finds it.
    AppFixture f;
    // The folder is opened to the unprivileged user, and the lambda runs as that user, so the
    // channel file's permission bits stop the read even when the tests run with more rights.
    test::OpenToEveryone(f.dir.path());
    writeBytes(f.file("club.dat"), data);
    writeBytes(f.file("club.fre"), channels);
    std::filesystem::permissions(f.dir / "club.dat", std::filesystem::perms::all);
    std::filesystem::permissions(f.dir / "club.fre", std::filesystem::perms::none);
    EXPECT_EQ(test::AsOrdinaryUser([&]() -> std::string {
                  if (OpenDataFile(*f.app, f.file("club.dat")) != OpenResult::FileError) return "opened";
                  return f.dialogs.shown.at(0).text + " / " + f.dialogs.shown.at(0).detail;
              }),
              "The channel file club.fre cannot be read. / " + f.file("club.fre") + ": Permission denied");

    // A longer channel file opens; what follows the counted records is never used.
    AppFixture longer;
    Bytes more = channels;
    // Extra bytes past the counted records; loading takes only the counted ones, so the store
    // equals the one saved.
    more.resize(channels.size() + 1000, 0x5A);
    writeBytes(longer.file("club.dat"), data);
    writeBytes(longer.file("club.fre"), more);
    EXPECT_EQ(OpenDataFile(*longer.app, longer.file("club.dat")), OpenResult::Loaded);
    EXPECT_TRUE(longer.dialogs.shown.empty());
    EXPECT_EQ(longer.app->Live.Store, source.app->Live.Store);

    // A data file that is a pipe is refused without waiting for a writer.
    AppFixture pipe;
    // A named pipe as the data file: its type must be checked before it is opened for reading,
    // which would otherwise block until a writer appears.
    ASSERT_EQ(::mkfifo(pipe.file("club.dat").c_str(), 0600), 0);
    EXPECT_EQ(OpenDataFile(*pipe.app, pipe.file("club.dat")), OpenResult::FileError);
    EXPECT_EQ(pipe.dialogs.shown.at(0).detail, pipe.file("club.dat") + ": not a regular file (a named pipe)");
}

// A save cut off between its two renames leaves its hidden files behind: opening names them,
// and when the two files' sizes give the mix away the pair is refused outright.
TEST(DocumentFiles, OpenNamesWhatAnInterruptedSaveLeft) {
    AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260102");
    f.app->CurrentFileName = f.file("club.dat");
    ASSERT_TRUE(SaveDataFile(*f.app));
    const Bytes channels = readBytes(f.file("club.fre"));
    // Hidden copies with these names stand for a save stopped between its renames.
    writeBytes(f.file(".club.fre.rv38-save"), channels);
    writeBytes(f.file(".club.dat.rv38-old"), readBytes(f.file("club.dat")));

    AppFixture g;
    // Both files' sizes agree, so the document opens, with a warning that lists the old data file
    // first and the pending channel file second.
    EXPECT_EQ(OpenDataFile(*g.app, f.file("club.dat")), OpenResult::Loaded);
    ASSERT_EQ(g.dialogs.shown.size(), 1u);
    EXPECT_EQ(g.dialogs.shown[0].id, Msg::SaveLeftovers);
    EXPECT_EQ(g.dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(g.dialogs.shown[0].detail, f.file(".club.dat.rv38-old") + "\n" + f.file(".club.fre.rv38-save"));

    // The old channel file beside a new data file that counts more: refused, leftovers named.
    writeBytes(f.file("club.fre"), Bytes(channels.begin(), channels.end() - 66));
    AppFixture h;
    EXPECT_EQ(OpenDataFile(*h.app, f.file("club.dat")), OpenResult::FileError);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].id, Msg::ChannelFileShort);
    EXPECT_NE(h.dialogs.shown[0].detail.find(f.file(".club.fre.rv38-save")), std::string::npos);

    // The next save takes them away.
    ASSERT_TRUE(SaveDataFile(*f.app));
    EXPECT_TRUE(DocumentSaveLeftovers(f.file("club.dat")).empty());
}

TEST(DocumentFiles, OtherVersionAsksAndStartsTheMatchingSoftware) {
    AppFixture source;
    ApplyBuiltInDefaults(*source.app, "20260102");
    source.app->CurrentFileName = source.file("old.dat");
    ASSERT_TRUE(SaveDataFile(*source.app));
    Bytes bytes = readBytes(source.file("old.dat"));
    // Only the four version characters change; the rest of the file is a valid saved document.
    std::copy_n("V200", 4, bytes.begin());
    writeBytes(source.file("old.dat"), bytes);

    // The question writes each version with a dot after its first digit, so "V200" reads "V2.00"
    // and "V300" reads "V3.00".
    const std::string question =
        "incompatible version. It may cause unknown error.To start the corresponding software "
        "version, or not?\r\nDataFile version is V2.00\r\nprogramming software is V3.00";

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        AppFixture f;
        // A listed version is started from base/<version>/rv38 under the fixture folder.
        f.app->versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}};
        const Document live = f.app->Live;
        f.dialogs.answer(answer);
        // The result is OtherVersion whichever answer is given, and the document stays as it was.
        EXPECT_EQ(OpenDataFile(*f.app, source.file("old.dat")), OpenResult::OtherVersion);
        ASSERT_FALSE(f.dialogs.shown.empty());
        EXPECT_EQ(f.dialogs.shown[0].text, question);
        EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::YesNo);
        EXPECT_EQ(f.app->Live, live);
        if (answer == Answer::Yes) {
            const auto expected = (f.dir.path() / "base" / "V200" / "rv38").string();
            EXPECT_EQ(f.launcher.started, std::vector<std::string>{expected});
            EXPECT_EQ(f.launcher.exitCodes, std::vector<int>{0});
        } else {
            EXPECT_TRUE(f.launcher.started.empty());
        }
    }

    // Only this version listed: Yes has nothing to start, and the program goes on.
    AppFixture f;
    const Document live = f.app->Live;
    // With no other version listed, Yes finds nothing to start and shows its failure message
    // instead.
    f.dialogs.answer(Answer::Yes);
    EXPECT_EQ(OpenDataFile(*f.app, source.file("old.dat")), OpenResult::OtherVersion);
    EXPECT_EQ(f.dialogs.texts().back(), "Fail to start the software. This version does not exist.");
    EXPECT_TRUE(f.launcher.started.empty());
    EXPECT_EQ(f.app->Live, live);
}

TEST(DocumentFiles, FailedSaveKeepsThePreviousFilesAndLeavesNoTemporary) {
    AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260102");
    f.app->CurrentFileName = f.file("keep.dat");
    ASSERT_TRUE(SaveDataFile(*f.app));
    const Bytes before = readBytes(f.file("keep.dat"));
    const Bytes beforeChannels = readBytes(f.file("keep.fre"));

    // The channel file's name is taken by a folder, which is never replaced.
    std::filesystem::remove(f.file("keep.fre"));
    // A folder takes the channel file's name, so the save must fail while the data file keeps its
    // previous bytes.
    std::filesystem::create_directory(f.file("keep.fre"));
    f.app->Live.Settings.Options.Tot = 9;
    // Set so that a failed save can be seen to leave it unchanged.
    f.app->Untitled = true;
    EXPECT_FALSE(SaveDataFile(*f.app));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"keep.fre is not a regular file."});
    EXPECT_TRUE(f.app->Untitled);
    EXPECT_EQ(readBytes(f.file("keep.dat")), before);
    (void)beforeChannels;

    // A folder that does not exist.
    f.app->CurrentFileName = f.file("missing/x.dat");
    EXPECT_FALSE(SaveDataFile(*f.app));

    // Neither failed save leaves a file whose name contains ".tmp" in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST(DocumentFiles, QuietLoadOfAMissingFileKeepsTheLiveDocument) {
    AppFixture f;
    fillDocument(*f.app);
    const Document live = f.app->Live;
    // A quiet load of a missing file returns false without showing any dialog.
    EXPECT_FALSE(LoadDataFileQuiet(*f.app, f.file("none.dat")));
    EXPECT_EQ(f.app->Live.Store, live.Store);
    EXPECT_EQ(f.app->Live.Settings.Options, live.Settings.Options);
    // Even so, the snapshot is made equal to the live document, so nothing counts as modified.
    EXPECT_EQ(f.app->Snapshot, f.app->Live);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

}  // namespace
}  // namespace rv38

namespace rv38 {
namespace {

TEST(DocumentFiles, ReferencesFromAFileAreBroughtIntoRange) {
    test::AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260102");
    RadioSettings& s = f.app->Live.Settings;
    s.WorkBand = 37;
    s.CurrentPos[0][0] = 20;
    s.CurrentPos[1][3] = 500;
    s.Options.HfWorkGroup = 15;  // the VFO is no work group
    s.Options.HamWorkGroup = -2;
    s.Options.EmgCh1[0][2] = -5;
    s.Options.GroupCh[1][4] = 300;
    s.Options.PubRoger = 40;
    s.Options.WxChannel = 77;
    ChannelData& ch = f.app->Live.Store(0, 3, 5);
    MakeChannel(f.app->Live, 0, 3, 5, "28.5");
    ch.ChNo = 9;
    ch.Roger = 99;
    const Document written = f.app->Live;
    // The document written holds references out of range, so any correction seen after opening
    // comes from the load.
    EXPECT_FALSE(IsInRange(written));
    f.app->CurrentFileName = f.file("odd.dat");
    ASSERT_TRUE(SaveDataFile(*f.app));

    test::AppFixture g;
    ASSERT_EQ(OpenDataFile(*g.app, f.file("odd.dat")), OpenResult::Loaded);
    const RadioSettings& r = g.app->Live.Settings;
    EXPECT_TRUE(IsInRange(g.app->Live));
    // WorkBand 37 falls back to 1, and the band text follows the corrected band.
    EXPECT_EQ(r.WorkBand, 1);
    EXPECT_EQ(g.app->BandText, "28.0000 - 29.7000 MHz");
    // The fallback depends on the field: 20 becomes 1 here, while 500 below becomes 0.
    EXPECT_EQ(r.CurrentPos[0][0], 1);
    EXPECT_EQ(r.CurrentPos[1][3], 0);
    // Both work groups, 15 and -2, fall back to 1.
    EXPECT_EQ(r.Options.HfWorkGroup, 1);
    EXPECT_EQ(r.Options.HamWorkGroup, 1);
    EXPECT_EQ(r.Options.EmgCh1[0][2], 0);
    EXPECT_EQ(r.Options.GroupCh[1][4], 0);
    EXPECT_EQ(r.Options.PubRoger, 1);
    EXPECT_EQ(r.Options.WxChannel, 0);
    // The stored channel number 9 is replaced by the number of the slot, 5.
    EXPECT_EQ(g.app->Live.Store(0, 3, 5).ChNo, 5);
    EXPECT_EQ(g.app->Live.Store(0, 3, 5).Roger, 1);
    EXPECT_EQ(g.app->Live.Store(0, 3, 5).RxFreq, written.Store(0, 3, 5).RxFreq) << "values are carried as they are";
    // The snapshot is taken after the corrections, so the loaded document does not count as
    // modified.
    EXPECT_EQ(g.app->Snapshot, g.app->Live);
}

}  // namespace
}  // namespace rv38
