/*
 * Tests the file commands: the modified check, New, Open, Save, Save As and closing the main
 * window. RecordingHost logs each shell callback a command makes, in order. App bundles a private
 * temporary directory, FakeDialogs and an AppContext whose Live and Snapshot start equal. Each
 * test first queues the dialog answers and file choices a command will consume in order. It then
 * runs the command and checks the dialogs shown, the host calls, the files written and IsModified.
 * allAnswered then confirms that every queued answer was taken, which is how a test proves a
 * dialog was or was not reached.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "support/fake_dialogs.h"
#include "support/random_document.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

using test::FakeDialogs;
using test::TempDir;

// Records each ShellHost callback by name in calls, in the order the command makes it, so tests
// can compare whole sequences such as {"CloseEditorsBeforeOpen", "DocumentOpened"} and catch a
// wrong order as well as a missing call.
class RecordingHost : public ShellHost {
public:
    void CloseChildWindows() override { calls.push_back("CloseChildWindows"); }
    void CloseEditorsBeforeOpen() override { calls.push_back("CloseEditorsBeforeOpen"); }
    void LoadNewDoc() override { calls.push_back("LoadNewDoc"); }
    void DocumentOpened() override { calls.push_back("DocumentOpened"); }
    // An editor storing what was still being typed.
    void StoreOpenEdits() override {
        // The count lets tests require exactly one flush per command; a second flush, or none,
        // shows up as a count other than 1.
        ++storedEdits;
        // When a test sets openEdit, the document changes at the moment of the flush. A command
        // that checks IsModified before flushing would then see an unmodified document.
        if (openEdit) openEdit();
    }
    std::vector<std::string> calls;
    int storedEdits = 0;
    // Empty by default, so StoreOpenEdits only counts.
    std::function<void()> openEdit;
};

using Calls = std::vector<std::string>;

// An application with a random, unmodified document, still untitled.
struct App {
    // Each App has its own directory, so exists and is_empty see only files written during that
    // test.
    TempDir dir;
    FakeDialogs dialogs;
    RecordingHost host;
    // Members are built in declaration order, so dir and dialogs already exist when app is built
    // from them.
    AppContext app{dialogs, AppPaths{dir.path() / "base" / "V300", "rv38"}};

    // Different seeds give different documents (OpenLoadsTheChosenFile asserts this), so loading a
    // file into an App visibly replaces its document. Copying Live into Snapshot makes IsModified
    // false at the start.
    explicit App(unsigned seed = 1) {
        app.Live = test::RandomDocument(seed);
        app.Snapshot = app.Live;
    }
    // Full path inside the temporary directory; tests compare CurrentFileName and dialog presets
    // against it.
    std::string file(const std::string& name) const { return (dir.path() / name).string(); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    // AsqLevel is one of the fields IsModified counts, so one call makes the document modified.
    // Tests later compare AsqLevel to check that the edit survived a command.
    void modify() { ++app.Live.Settings.AsqLevel; }
    // As though club.dat had been opened or saved.
    void titled(const std::string& name = "club.dat") {
        // Only the context fields change; nothing is written, so club.dat does not exist until a
        // save.
        app.CurrentFileName = file(name);
        app.Untitled = false;
    }
};

// Returns the nth programmed slot of bank and group as listed by ProgrammedSlots; nth 0 is the
// first entry. It throws if the random document has fewer, so a case cannot quietly edit an empty
// slot.
ChannelData& programmed(Document& doc, int bank, int group, std::size_t nth = 0) {
    const std::vector<int> slots = ProgrammedSlots(doc.Store, bank, group);
    if (slots.size() <= nth) throw std::logic_error("the random document has too few channels here");
    return doc.Store(bank, group, slots[nth]);
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line reads or opens the file.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// ---- The modified check ---------------------------------------------------------------

struct ChangeCase {
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    std::function<void(Document&)> change;
    // Whether IsModified must report the change; false marks fields a save does not take from the
    // document as it stands.
    bool counts;
};

// The cases below the blank line all return false: WorkBand, CurrentPos, DataVersion, and a
// ChCount changed without its channels.
TEST(IsModified, EverythingASaveWritesCounts) {
    const std::vector<ChangeCase> cases = {
        // Channels of every group, in every field a save writes.
        {"RxFreq, HF group 12", [](Document& d) { programmed(d, 0, 12).RxFreq = "27999900"; }, true},
        {"Public, HF group 12", [](Document& d) { programmed(d, 0, 12).Public ^= 1; }, true},
        {"Busy, HAM memory group", [](Document& d) { programmed(d, 1, 10).Busy ^= 1; }, true},
        {"Mode, HAM VFO",
         [](Document& d) { d.Store(1, 11, 1).Mode = static_cast<int16_t>((d.Store(1, 11, 1).Mode + 1) % 6); }, true},
        {"TxFreq", [](Document& d) { programmed(d, 0, 12).TxFreq = "27999900"; }, true},
        {"Roger", [](Document& d) { ++programmed(d, 0, 12).Roger; }, true},
        {"TxTone", [](Document& d) { ++programmed(d, 0, 12).TxTone; }, true},
        {"UkEnable", [](Document& d) { programmed(d, 0, 12).UkEnable ^= 1; }, true},
        {"RxToneKind", [](Document& d) { ++programmed(d, 0, 12).RxToneKind; }, true},
        {"SpareFreq", [](Document& d) { programmed(d, 0, 12).SpareFreq = "12345678"; }, true},
        {"channel in HF group 13 (UK)", [](Document& d) { programmed(d, 0, 13).RxFreq = "27999900"; }, true},
        {"channel in HF memory group", [](Document& d) { programmed(d, 0, 14).Mode ^= 1; }, true},
        {"MEM frequency", [](Document& d) { programmed(d, 0, 14).TxFreq = "27555500"; }, true},
        {"a channel deleted", [](Document& d) { programmed(d, 0, 3).Valid = 0; }, true},
        // Model identity, per-group data, options, settings, tones and weather channels.
        {"MadeDate", [](Document& d) { d.Settings.Model.MadeDate = "19990101"; }, true},
        {"InfoLetter", [](Document& d) { ++d.Settings.Model.InfoLetter; }, true},
        {"GroupName", [](Document& d) { d.Settings.Options.GroupName[1][3] = "ZZ"; }, true},
        {"GroupName after the NUL", [](Document& d) { d.Settings.Options.GroupName[0][2] = std::string("Q\0x", 3); },
         true},
        {"EmgCh1", [](Document& d) { ++d.Settings.Options.EmgCh1[0][12]; }, true},
        {"EmgCh1 of HF group 13", [](Document& d) { ++d.Settings.Options.EmgCh1[0][13]; }, true},
        {"EmgMode1", [](Document& d) { ++d.Settings.Options.EmgMode1[0][1]; }, true},
        {"DwCh2", [](Document& d) { ++d.Settings.Options.DwCh2[1][1]; }, true},
        {"PowerOnText", [](Document& d) { d.Settings.Options.PowerOnText = "OOOOO"; }, true},
        {"PaEnable", [](Document& d) { d.Settings.Options.PaEnable ^= 1; }, true},
        {"CwEnable", [](Document& d) { d.Settings.Options.CwEnable ^= 1; }, true},
        {"BandFlagC", [](Document& d) { d.Settings.Options.BandFlagC ^= 1; }, true},
        {"VoltProtectMax", [](Document& d) { ++d.Settings.Options.VoltProtectMax; }, true},
        {"WxAlert", [](Document& d) { ++d.Settings.Options.WxAlert; }, true},
        {"ChSave", [](Document& d) { ++d.Settings.ChSave; }, true},
        {"AsqLevel", [](Document& d) { ++d.Settings.AsqLevel; }, true},
        {"TxOffset", [](Document& d) { ++d.Settings.TxOffset; }, true},
        {"RssiCal[13]", [](Document& d) { ++d.Settings.RssiCal[13]; }, true},
        {"tone Length", [](Document& d) { ++d.Settings.Tones[8].Step[14].Length; }, true},
        {"tone Head2", [](Document& d) { ++d.Settings.Tones[1].Head2; }, true},
        {"weather channel", [](Document& d) { d.Settings.Broadcast[5].Freq += 0.025; }, true},
        {"weather VFO entry", [](Document& d) { d.Settings.Broadcast[41].ScanAdd ^= 1; }, true},

        // What only follows the windows, and the counts a save works out from the store.
        {"WorkBand", [](Document& d) { d.Settings.WorkBand ^= 1; }, false},
        {"CurrentPos", [](Document& d) { ++d.Settings.CurrentPos[0][3]; }, false},
        {"DataVersion", [](Document& d) { d.Settings.DataVersion = "V299"; }, false},
        {"ChCount alone", [](Document& d) { ++d.Settings.ChCount[0][5]; }, false},
    };
    // Each case gets a fresh App, so one case's change cannot leak into the next.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        // The name has bytes after an embedded NUL. The "GroupName after the NUL" case changes
        // only the byte after it ("Q\0y" to "Q\0x"), so the comparison must use the whole string,
        // not stop at the NUL.
        a.app.Snapshot.Settings.Options.GroupName[0][2] = std::string("Q\0y", 3);
        // Live starts as an exact copy, including that name, so only the case's change separates
        // them.
        a.app.Live = a.app.Snapshot;
        ASSERT_FALSE(IsModified(a.app));
        c.change(a.app.Live);
        // Guards against a change that is a no-op on this random document; without it, a false
        // expectation could pass with nothing changed.
        ASSERT_NE(a.app.Live, a.app.Snapshot) << "the case changes nothing";
        EXPECT_EQ(IsModified(a.app), c.counts);
    }
}

// Each change keeps the group's channels and changes only which slot holds what, so the check must
// compare slot contents, not counts or a set of channels.
TEST(IsModified, ChannelsCountByTheirSlots) {
    constexpr int bank = 0;
    constexpr int group = 2;
    struct Case {
        const char* what;
        std::function<void(Document&, int first, int second, int empty)> change;
    };
    // Every one of these changes what the channel file holds.
    const std::vector<Case> cases = {
        {"two channels swap slots", [](Document& d, int first, int second,
                                       int) { std::swap(d.Store(bank, group, first), d.Store(bank, group, second)); }},
        {"a channel deleted and counted",
         [](Document& d, int first, int, int) {
             // Recounting keeps ChCount consistent. Since ChCount alone does not count, the
             // modification must be seen through the cleared slot.
             d.Store(bank, group, first).Valid = 0;
             RecountChannels(d);
         }},
        {"a channel deleted, another of a new number added",
         [](Document& d, int first, int, int empty) {
             // Moves the first channel into a free slot under that slot's number: the count is
             // unchanged but the slot layout differs.
             ChannelData added = d.Store(bank, group, first);
             d.Store(bank, group, first) = ChannelData{};
             added.ChNo = static_cast<int16_t>(empty);
             d.Store(bank, group, empty) = added;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        Document& live = a.app.Live;
        const std::vector<int> slots = ProgrammedSlots(live.Store, bank, group);
        ASSERT_GE(slots.size(), 2u);
        // Slots are searched from 1 for the first whose Valid is not 1; the ASSERT_LE below keeps
        // the found slot inside the group.
        int empty = 1;
        while (live.Store(bank, group, empty).Valid == 1) ++empty;
        ASSERT_LE(empty, GroupSize(bank, group));
        c.change(live, slots[0], slots[1], empty);
        ASSERT_NE(live, a.app.Snapshot);
        EXPECT_TRUE(IsModified(a.app));
    }
}

// SaveDataFile needs CurrentFileName set. After a save, and after opening the saved file into a
// different document (seed 7), Snapshot matches Live.
TEST(IsModified, AFileJustSavedOrOpenedIsUnmodified) {
    App a;
    a.app.CurrentFileName = a.file("club.dat");
    a.modify();
    ASSERT_TRUE(SaveDataFile(a.app));
    EXPECT_FALSE(IsModified(a.app));
    App b(7);
    ASSERT_EQ(OpenDataFile(b.app, a.file("club.dat")), OpenResult::Loaded);
    EXPECT_FALSE(IsModified(b.app));
}

// The search covers only slots whose Valid is 1 in the given bank and group. It returns the lowest
// such slot holding the number, or 0 when none does.
TEST(FileCommands, FindChannelByNumberWalksProgrammedSlots) {
    Document doc;
    auto put = [&](int slot, int number, int valid) {
        doc.Store(0, 4, slot).ChNo = static_cast<int16_t>(number);
        doc.Store(0, 4, slot).Valid = static_cast<int16_t>(valid);
    };
    put(2, 7, 0);  // a deleted channel still holding the number
    put(5, 7, 1);
    put(9, 7, 1);
    put(60, 3, 1);
    // Slot 2 holds 7 but is deleted, so of the valid slots 5 and 9 the lower, 5, is returned.
    EXPECT_EQ(FindChannelByNumber(doc, 7, 0, 4), 5);
    EXPECT_EQ(FindChannelByNumber(doc, 3, 0, 4), 60);
    EXPECT_EQ(FindChannelByNumber(doc, 8, 0, 4), 0);
    // Bank 1, group 4 has no channels in this document, so even number 7 gives 0.
    EXPECT_EQ(FindChannelByNumber(doc, 7, 1, 4), 0);
}

TEST(FileCommands, FileTitleAndFilter) {
    // The title is the text after the last separator, either / or \, in any mix; a trailing
    // separator gives an empty title.
    EXPECT_EQ(FileTitleOf("C:\\radio\\club.dat"), "club.dat");
    EXPECT_EQ(FileTitleOf("/home/op/radio/club.dat"), "club.dat");
    EXPECT_EQ(FileTitleOf("dir/sub\\club.dat"), "club.dat");
    EXPECT_EQ(FileTitleOf("new.dat"), "new.dat");
    EXPECT_EQ(FileTitleOf("radio/"), "");
    EXPECT_EQ(DataFileFilter(kEnglish), "Data File (*.dat)");
    EXPECT_EQ(DataFileFilter(kChinese), "数据文件 (*.dat)");
}

// ---- New ------------------------------------------------------------------------------

TEST(FileCommands, NewAsksAndKeepsTheFileName) {
    // New always asks its own warning, whether or not the document is modified. OK loads a new
    // document through the host and Cancel does nothing. Either way the file name and Untitled are
    // kept and nothing is written.
    for (const Answer answer : {Answer::OK, Answer::Cancel}) {
        SCOPED_TRACE(answer == Answer::OK ? "OK" : "Cancel");
        App a;
        a.titled();
        a.modify();  // unsaved changes are not asked about
        a.dialogs.answer(answer);
        EXPECT_EQ(mnuFileNew_Click(a.app, a.host), answer == Answer::OK);
        ASSERT_EQ(a.dialogs.shown.size(), 1u);
        EXPECT_EQ(a.dialogs.shown[0].text, "All data will be cleared.");
        EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::OKCancel);
        EXPECT_EQ(a.dialogs.shown[0].icon, Icon::Warning);
        EXPECT_EQ(a.host.calls, answer == Answer::OK ? Calls{"LoadNewDoc"} : Calls{});
        EXPECT_EQ(a.app.CurrentFileName, a.file("club.dat"));
        EXPECT_FALSE(a.app.Untitled);
        EXPECT_FALSE(a.exists("club.dat"));
    }
}

// After New the caption keeps club.dat, but club.dat still holds the document New replaced:
// the save question's Yes asks before writing the new one over it, as Save does.
TEST(FileCommands, AfterNewTheSaveQuestionAsksBeforeOverwritingTheFile) {
    // Both answers to the overwrite question are tried; the Cancel case also shows that the
    // cancelled save stops Open before its dialog.
    for (const Answer overwrite : {Answer::Cancel, Answer::OK}) {
        SCOPED_TRACE(overwrite == Answer::OK ? "OK" : "Cancel");
        App a;
        a.titled();
        ASSERT_TRUE(SaveDataFile(a.app));
        // The bytes club.dat held before New, used to tell whether the later save replaced them.
        const auto kept = ReadFileBytes(a.file("club.dat"));
        a.dialogs.answer(Answer::OK);
        ASSERT_TRUE(mnuFileNew_Click(a.app, a.host));
        a.modify();
        // Yes to the save question, then the overwrite answer. Only OK lets the save finish and
        // Open go on to its file dialog, which is queued as cancelled.
        a.dialogs.answer(Answer::Yes).answer(overwrite);
        if (overwrite == Answer::OK) a.dialogs.file(std::nullopt);  // the open dialog, cancelled
        EXPECT_FALSE(mnuFileOpen_Click(a.app, a.host));
        EXPECT_EQ(a.dialogs.texts().back(), "\"club.dat\"file will be Overwrite,Continue?");
        EXPECT_EQ(ReadFileBytes(a.file("club.dat")) == kept, overwrite == Answer::Cancel);
        // A cancelled overwrite leaves the new document unsaved and so still modified.
        EXPECT_EQ(IsModified(a.app), overwrite == Answer::Cancel);
        EXPECT_TRUE(a.dialogs.allAnswered());
    }
}

TEST(FileCommands, ToolbarNewAsksOnlyForAModifiedDocument) {
    App unmodified;
    // An unmodified document loads with no dialog at all.
    EXPECT_TRUE(LoadNewDocAfterQuestion(unmodified.app, unmodified.host));
    EXPECT_EQ(unmodified.host.calls, Calls{"LoadNewDoc"});
    EXPECT_TRUE(unmodified.dialogs.shown.empty());

    struct Case {
        Answer answer;
        bool loads;
        bool saved;
    };
    // Yes saves then loads, No loads without saving, Cancel does neither.
    for (const Case& c :
         {Case{Answer::Yes, true, true}, Case{Answer::No, true, false}, Case{Answer::Cancel, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        App a;
        a.titled();
        a.modify();
        a.dialogs.answer(c.answer);
        EXPECT_EQ(LoadNewDocAfterQuestion(a.app, a.host), c.loads);
        // Only the one question appears: on Yes the titled document is written with no overwrite
        // question, unlike the save question after New.
        EXPECT_EQ(a.dialogs.texts(), std::vector<std::string>{"File has been modify,save it now?"});
        EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(a.host.calls, c.loads ? Calls{"LoadNewDoc"} : Calls{});
        EXPECT_EQ(a.exists("club.dat"), c.saved);
    }
}

// ---- Open -----------------------------------------------------------------------------

// The save question before a command that replaces the document, and on closing: Yes on an
// untitled document goes through Save As (never a silent "new.dat"), and cancelling Save As
// cancels the command.
struct SaveQuestionCase {
    const char* what;
    bool untitled;
    Answer answer;
    std::optional<std::string> saveAs;  // the name chosen in Save As, when it is shown
    // Whether the command continues past the question: closing returns true, and Open goes on to
    // its file dialog.
    bool goesOn;
    const char* saved;  // the file that holds the document afterwards, if any
};
// Only the untitled Yes cases show Save As. A null saved marks the cases where no file is written
// and the document stays modified.
const SaveQuestionCase kSaveQuestionCases[] = {
    {"titled, Yes", false, Answer::Yes, std::nullopt, true, "club.dat"},
    {"untitled, Yes, saved as", true, Answer::Yes, "chosen", true, "chosen.dat"},
    {"untitled, Yes, Save As cancelled", true, Answer::Yes, std::nullopt, false, nullptr},
    {"No", true, Answer::No, std::nullopt, true, nullptr},
    {"Cancel", true, Answer::Cancel, std::nullopt, false, nullptr},
};

// Checks the save question is the first dialog and that new.dat is never written silently. It also
// checks that the modified state and the file name match what was saved, and that Save As is
// preset with the untitled name.
void expectSaveQuestion(const SaveQuestionCase& c, App& a) {
    ASSERT_GE(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].text, "File has been modify,save it now?");
    EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(a.dialogs.shown[0].icon, Icon::Warning);
    EXPECT_FALSE(a.exists("new.dat"));
    // Modified exactly when no file was saved.
    EXPECT_EQ(IsModified(a.app), c.saved == nullptr);
    if (c.saved) {
        EXPECT_TRUE(a.exists(c.saved));
        EXPECT_EQ(a.app.CurrentFileName, a.file(c.saved));
        EXPECT_FALSE(a.app.Untitled);
    }
    const bool saveAsShown = c.untitled && c.answer == Answer::Yes;
    if (saveAsShown) {
        EXPECT_EQ(a.dialogs.titles.front(), "Save As");
        EXPECT_EQ(a.dialogs.presets.front(), a.file("new.dat"));
    }
    EXPECT_TRUE(a.dialogs.allAnswered());
}

// For untitled cases the default name is moved into the temporary directory, so the Save As preset
// can be checked as a full path. The Save As choice is queued only when that dialog will appear,
// and std::nullopt cancels it.
App& prepared(App& a, const SaveQuestionCase& c) {
    if (c.untitled) a.app.CurrentFileName = a.file("new.dat");
    else a.titled();
    a.modify();
    a.dialogs.answer(c.answer);
    if (c.untitled && c.answer == Answer::Yes)
        a.dialogs.file(c.saveAs ? std::optional(a.file(*c.saveAs)) : std::nullopt);
    return a;
}

TEST(FileCommands, OpenAsksToSaveAModifiedDocument) {
    for (const SaveQuestionCase& c : kSaveQuestionCases) {
        SCOPED_TRACE(c.what);
        App a;
        prepared(a, c);
        const Document edited = a.app.Live;
        // When the command goes on, the open dialog follows and is cancelled, so Live must still
        // hold the edit.
        if (c.goesOn) a.dialogs.file(std::nullopt);  // then the open dialog is cancelled
        EXPECT_FALSE(mnuFileOpen_Click(a.app, a.host));
        expectSaveQuestion(c, a);
        const bool saveAsShown = c.untitled && c.answer == Answer::Yes;
        // One title for Save As when shown, then one for Open when the command goes on.
        EXPECT_EQ(a.dialogs.titles.size(), (saveAsShown ? 1u : 0u) + (c.goesOn ? 1u : 0u));
        if (c.goesOn) {
            EXPECT_EQ(a.dialogs.titles.back(), "Open");
        }
        EXPECT_EQ(a.app.Live.Settings.AsqLevel, edited.Settings.AsqLevel);
        // No host calls: editors are closed only after a file has been chosen, and here none was.
        EXPECT_TRUE(a.host.calls.empty());
    }
}

TEST(FileCommands, OpenCancelledAtTheDialogChangesNothing) {
    App a;
    a.titled();
    const Document before = a.app.Live;
    a.dialogs.file(std::nullopt);
    EXPECT_FALSE(mnuFileOpen_Click(a.app, a.host));
    // An unmodified document gets no save question, so the file dialog is the first thing shown.
    EXPECT_TRUE(a.dialogs.shown.empty());  // unmodified: no save question
    EXPECT_EQ(a.app.CurrentFileName, a.file("club.dat"));
    EXPECT_EQ(a.app.Live, before);
    EXPECT_TRUE(a.host.calls.empty());
}

TEST(FileCommands, RefusedOpenKeepsFileNameAndDocument) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
    };
    const std::vector<Case> cases = {
        {"invalid version", "X12 " + std::string(2073, '\0')},
        {"wrong size", "V300" + std::string(100, '\0')},
        {"missing file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        a.titled();
        a.modify();
        const Document live = a.app.Live;
        const Document saved = a.app.Snapshot;
        if (!c.bytes.empty()) writeFile(a.file("bad.dat"), c.bytes);
        // No to the save question, then the bad file chosen in the open dialog.
        a.dialogs.answer(Answer::No).file(a.file("bad.dat"));

        EXPECT_FALSE(mnuFileOpen_Click(a.app, a.host));
        // A refusal keeps the name, the document, Snapshot and thus the modified state, as if Open
        // had not been chosen.
        EXPECT_EQ(a.app.CurrentFileName, a.file("club.dat"));
        EXPECT_FALSE(a.app.Untitled);
        EXPECT_EQ(a.app.Live, live);
        EXPECT_EQ(a.app.Snapshot, saved);
        // The editors stay closed after a refusal.
        EXPECT_EQ(a.host.calls, (Calls{"CloseEditorsBeforeOpen", "CloseChildWindows"}));
        EXPECT_EQ(a.dialogs.shown.size(), 2u);  // the save question and the refusal
    }
}

TEST(FileCommands, OpenLoadsTheChosenFile) {
    App other(2);
    other.app.CurrentFileName = other.file("club.dat");
    ASSERT_TRUE(SaveDataFile(other.app));

    // Opening the same file directly gives the state the menu command must reproduce.
    App direct(3);  // the same file opened on its own
    ASSERT_EQ(OpenDataFile(direct.app, other.file("club.dat")), OpenResult::Loaded);

    App a;
    // Ensures the command really replaces a different document.
    ASSERT_NE(a.app.Live, direct.app.Live);
    a.dialogs.file(other.file("club.dat"));
    EXPECT_TRUE(mnuFileOpen_Click(a.app, a.host));
    // Editors are closed before the load and DocumentOpened follows it; no ChildWindows call on
    // success.
    EXPECT_EQ(a.host.calls, (Calls{"CloseEditorsBeforeOpen", "DocumentOpened"}));
    EXPECT_EQ(a.app.CurrentFileName, other.file("club.dat"));
    EXPECT_FALSE(a.app.Untitled);
    EXPECT_EQ(a.app.Live, direct.app.Live);
    EXPECT_EQ(a.app.Snapshot, direct.app.Snapshot);
    EXPECT_FALSE(IsModified(a.app));
    // The default App is unmodified, so no question and no other message.
    EXPECT_TRUE(a.dialogs.shown.empty());
}

// A file given from outside the menu (command line, drop, recent files): the same checks
// as Open without its dialog; a refused file shows the kept document again.
TEST(FileCommands, OpenDocumentFileChecksLikeOpenAndShowsTheKeptDocument) {
    App other(2);
    other.app.CurrentFileName = other.file("club.dat");
    ASSERT_TRUE(SaveDataFile(other.app));
    writeFile(other.file("bad.dat"), "V300" + std::string(100, '\0'));

    App a;
    a.titled("start.dat");
    a.modify();
    const Document edited = a.app.Live;
    // Cancel at the save question stops before any editor is closed.
    a.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(OpenDocumentFile(a.app, a.host, other.file("club.dat")));
    EXPECT_EQ(a.app.Live, edited);
    EXPECT_TRUE(a.host.calls.empty());

    a.dialogs.answer(Answer::No);
    // After the refusal, DocumentOpened is still called so the host shows the kept document again,
    // unlike the menu Open.
    EXPECT_FALSE(OpenDocumentFile(a.app, a.host, other.file("bad.dat")));
    EXPECT_EQ(a.app.CurrentFileName, a.file("start.dat"));
    EXPECT_EQ(a.app.Live, edited);
    EXPECT_EQ(a.host.calls, (Calls{"CloseEditorsBeforeOpen", "DocumentOpened"}));
    // The document is still modified, so the question is asked again on the second call.
    EXPECT_EQ(a.dialogs.shown.size(), 3u);  // question, question, refusal

    // Cleared so the third call's host sequence is compared on its own.
    a.host.calls.clear();
    a.dialogs.answer(Answer::No);
    EXPECT_TRUE(OpenDocumentFile(a.app, a.host, other.file("club.dat")));
    EXPECT_EQ(a.host.calls, (Calls{"CloseEditorsBeforeOpen", "DocumentOpened"}));
    EXPECT_EQ(a.app.CurrentFileName, other.file("club.dat"));
    EXPECT_FALSE(a.app.Untitled);
    EXPECT_FALSE(IsModified(a.app));
    EXPECT_TRUE(a.dialogs.allAnswered());
}

// ---- Save and Save As -----------------------------------------------------------------

TEST(FileCommands, SaveOnAnUntitledDocumentIsSaveAs) {
    // An untitled Save shows Save As. The name typed without an extension gains .dat, and no
    // overwrite question appears because the file is new.
    App a;
    a.modify();
    a.dialogs.file(a.file("mine"));  // typed without the extension
    EXPECT_TRUE(mnuFileSave_Click(a.app, a.host));
    EXPECT_TRUE(a.dialogs.shown.empty());  // no overwrite question
    // Preset with the bare default name "new.dat", since this App's name was never moved into the
    // directory.
    EXPECT_EQ(a.dialogs.presets, std::vector<std::string>{"new.dat"});
    EXPECT_EQ(a.dialogs.filters, std::vector<std::string>{"Data File (*.dat)"});
    EXPECT_EQ(a.app.CurrentFileName, a.file("mine.dat"));
    EXPECT_TRUE(a.exists("mine.dat"));
    // One save writes two files: the .dat and a .fre of the same base name.
    EXPECT_TRUE(a.exists("mine.fre"));
    EXPECT_FALSE(a.exists("mine"));
    EXPECT_FALSE(a.app.Untitled);
    EXPECT_FALSE(IsModified(a.app));
    EXPECT_TRUE(a.host.calls.empty());
}

TEST(FileCommands, SaveAsNamesEndInDat) {
    // .dat is appended unless the name already ends in it, in any letter case. Other extensions
    // are kept and .dat is added after them, and a dot in a folder name is not taken as an
    // extension.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"myradio", "myradio.dat"},
        {"club.dat", "club.dat"},
        {"CLUB.DAT", "CLUB.DAT"},
        {"my.radio", "my.radio.dat"},
        {"club.dat.bak", "club.dat.bak.dat"},
        {"/a.b/club", "/a.b/club.dat"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(WithDataExtension(typed), saved) << typed;
}

TEST(FileCommands, SaveAsksToOverwriteTheFile) {
    // A titled Save asks before writing even when club.dat does not exist yet, and shows no file
    // dialog, so filters stays empty.
    for (const Answer answer : {Answer::OK, Answer::Cancel}) {
        SCOPED_TRACE(answer == Answer::OK ? "OK" : "Cancel");
        App a;
        a.titled();
        a.modify();
        a.dialogs.answer(answer);
        EXPECT_EQ(mnuFileSave_Click(a.app, a.host), answer == Answer::OK);
        ASSERT_EQ(a.dialogs.shown.size(), 1u);
        EXPECT_EQ(a.dialogs.shown[0].text, "\"club.dat\"file will be Overwrite,Continue?");
        EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::OKCancel);
        EXPECT_EQ(a.dialogs.shown[0].icon, Icon::Question);
        EXPECT_TRUE(a.dialogs.filters.empty());
        EXPECT_EQ(a.exists("club.dat"), answer == Answer::OK);
        EXPECT_EQ(IsModified(a.app), answer != Answer::OK);
    }
}

TEST(FileCommands, SaveAsCancelledChangesNothing) {
    App a;
    a.titled();
    a.modify();
    a.dialogs.file(std::nullopt);
    EXPECT_FALSE(mnuFileSaveAs_Click(a.app, a.host));
    // Save As is preset with the current full file name.
    EXPECT_EQ(a.dialogs.presets, std::vector<std::string>{a.file("club.dat")});
    EXPECT_EQ(a.app.CurrentFileName, a.file("club.dat"));
    EXPECT_FALSE(a.app.Untitled);
    EXPECT_TRUE(IsModified(a.app));
    // Nothing at all was written into the directory.
    EXPECT_TRUE(std::filesystem::is_empty(a.dir.path()));
}

TEST(FileCommands, SaveAsThatCannotWriteKeepsThePreviousName) {
    App a;
    int captions = 0;
    // captionChanged counts how many times the context reports a caption change.
    a.app.captionChanged = [&] { ++captions; };
    a.modify();
    const std::string chosen = a.file("no-such-folder/club.dat");
    a.dialogs.file(chosen);
    // The chosen folder does not exist, so the write fails and "file error." is shown.
    EXPECT_FALSE(mnuFileSaveAs_Click(a.app, a.host));
    ASSERT_EQ(a.dialogs.texts(), std::vector<std::string>{"file error."});
    // The reason names the file and what the system said.
    EXPECT_EQ(a.dialogs.shown[0].detail, chosen + ": No such file or directory");
    // The name is back to the untitled default and Untitled is restored, so the failed name is not
    // kept.
    EXPECT_EQ(a.app.CurrentFileName, "new.dat");
    EXPECT_TRUE(a.app.Untitled);
    EXPECT_TRUE(IsModified(a.app));
    // The caption is reported at least once, so the window shows the restored name again.
    EXPECT_GE(captions, 1);
}

// Whichever dialog the desktop shows (the desktop's own asks about the name as typed, before
// the extension is added), the program asks once about the file it will really replace.
TEST(FileCommands, SaveAsAsksOnceAboutTheFileItReallyWrites) {
    struct Case {
        const char* what;
        std::vector<const char*> existing;
        const char* asked;  // the file named in the question
    };
    // With both files present the question names club.dat; with only the channel file it names
    // club.fre.
    for (const Case& c : {Case{"data file", {"club.dat", "club.fre"}, "club.dat"},
                          Case{"channel file only", {"club.fre"}, "club.fre"}}) {
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(c.what) + (answer == Answer::Yes ? ", Yes" : ", No"));
            App a;
            a.modify();
            for (const char* name : c.existing) writeFile(a.file(name), "theirs");
            // Typed without the extension; the existence check runs on the name after .dat is
            // added.
            a.dialogs.file(a.file("club")).answer(answer);
            // No shows the dialog again, queued here as cancelled, so the command returns false.
            if (answer == Answer::No) a.dialogs.file(std::nullopt);  // the dialog again, cancelled
            EXPECT_EQ(mnuFileSaveAs_Click(a.app, a.host), answer == Answer::Yes);
            ASSERT_EQ(a.dialogs.shown.size(), 1u);
            EXPECT_EQ(a.dialogs.shown[0].text, std::string(c.asked) + " already exists. Replace it?");
            EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::YesNo);
            EXPECT_EQ(a.dialogs.titles.front(), "Save As");
            EXPECT_EQ(IsModified(a.app), answer == Answer::No);
            if (answer == Answer::No) {
                // Shown again with the name it would have written.
                EXPECT_EQ(a.dialogs.presets, (std::vector<std::string>{"new.dat", a.file("club.dat")}));
                // The other program's bytes are untouched after No.
                EXPECT_EQ(ReadFileBytes(a.file(c.asked)), Bytes({'t', 'h', 'e', 'i', 'r', 's'}));
                EXPECT_TRUE(a.app.Untitled);
            }
            EXPECT_TRUE(a.dialogs.allAnswered());
        }
    }

    // No file of the name: no question. In Chinese, the dialog's title is Chinese too.
    App a;
    // With UiLanguage 2 the Save As title is expected in Chinese.
    a.app.UiLanguage = 2;
    a.dialogs.file(a.file("fresh"));
    EXPECT_TRUE(mnuFileSaveAs_Click(a.app, a.host));
    EXPECT_TRUE(a.dialogs.shown.empty());
    EXPECT_EQ(a.dialogs.titles, std::vector<std::string>{"另存为"});
    EXPECT_TRUE(a.exists("fresh.dat"));
}

// A file Save cannot replace is said at once, not after asking whether to replace it.
TEST(FileCommands, SaveRefusesAWriteProtectedFileBeforeAsking) {
    App a;
    a.titled();
    ASSERT_TRUE(SaveDataFile(a.app));
    a.modify();
    // After the save, the channel file is made read-only for its owner.
    std::filesystem::permissions(a.file("club.fre"), std::filesystem::perms::owner_read);
    EXPECT_FALSE(mnuFileSave_Click(a.app, a.host));
    // Only the refusal appears; the overwrite question is never reached, and the document stays
    // modified.
    EXPECT_EQ(a.dialogs.texts(), std::vector<std::string>{"club.fre is write-protected."});
    EXPECT_TRUE(IsModified(a.app));
}

TEST(FileCommands, SaveAsRefusesNamesThatCannotBeSavedInto) {
    App a;
    a.modify();
    ASSERT_EQ(::mkfifo(a.file("pipe.dat").c_str(), 0600), 0);
    writeFile(a.file("locked.dat"), "kept");
    std::filesystem::permissions(a.file("locked.dat"), std::filesystem::perms::owner_read);
    // Three choices queued: each refusal shows the dialog again with the next. "locked" gains .dat
    // and so names the read-only file.
    a.dialogs.file(a.file("pipe.dat")).file(a.file("locked")).file(a.file("fine"));
    EXPECT_TRUE(mnuFileSaveAs_Click(a.app, a.host));
    EXPECT_EQ(a.dialogs.texts(),
              (std::vector<std::string>{"pipe.dat is not a regular file.", "locked.dat is write-protected."}));
    EXPECT_EQ(a.dialogs.shown[0].detail, a.file("pipe.dat") + ": not a regular file (a named pipe)");
    // The pipe is left as it was, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(a.file("pipe.dat")));
    EXPECT_EQ(ReadFileBytes(a.file("locked.dat")), Bytes({'k', 'e', 'p', 't'}));
    EXPECT_EQ(a.app.CurrentFileName, a.file("fine.dat"));
}

// Another program (or rv38-cli) changed the document's files since they were opened or
// saved: Save asks before that change is lost.
TEST(FileCommands, SaveAsksBeforeReplacingFilesAnotherProgramChanged) {
    App a;
    a.titled();
    ASSERT_TRUE(SaveDataFile(a.app));
    a.modify();
    // A second App with a different document (seed 7) saves over a's club.dat, standing for
    // another program's write.
    const Bytes theirs = [&] {
        App other(7);
        other.titled();
        // Overrides the path titled gave, so the write lands in a's directory.
        other.app.CurrentFileName = a.file("club.dat");
        EXPECT_TRUE(SaveDataFile(other.app));
        return *ReadFileBytes(a.file("club.dat"));
    }();
    // Same size and the same time as before: only the bytes tell.
    const auto time = std::filesystem::last_write_time(a.file("club.dat"));
    std::filesystem::last_write_time(a.file("club.dat"), time);

    // No to the changed-on-disk question; that question replaces the overwrite question, so only
    // one dialog shows.
    a.dialogs.answer(Answer::No);
    EXPECT_FALSE(mnuFileSave_Click(a.app, a.host));
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].text, "club.dat was changed by another program since it was opened. Replace it?");
    EXPECT_EQ(a.dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(a.dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(ReadFileBytes(a.file("club.dat")), theirs);

    // The save question of another command asks as well; No there stops the command.
    a.dialogs.shown.clear();
    // Yes to Open's save question, then No to the changed-on-disk question, which stops the save
    // and with it Open.
    a.dialogs.answer(Answer::Yes).answer(Answer::No);
    EXPECT_FALSE(mnuFileOpen_Click(a.app, a.host));
    EXPECT_EQ(a.dialogs.shown.size(), 2u);
    // Both answers were taken and no file choice was queued, so the open dialog never appeared.
    EXPECT_TRUE(a.dialogs.allAnswered());  // no open dialog

    // Yes replaces them, the one question standing in for the usual one; after the save,
    // the usual one is back.
    a.dialogs.shown.clear();
    // A single Yes replaces the changed files without the overwrite question as well.
    a.dialogs.answer(Answer::Yes);
    EXPECT_TRUE(mnuFileSave_Click(a.app, a.host));
    EXPECT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_FALSE(IsModified(a.app));
    EXPECT_NE(ReadFileBytes(a.file("club.dat")), theirs);
    a.dialogs.shown.clear();
    // The files now match what was saved, so Save asks its usual overwrite question again.
    a.dialogs.answer(Answer::OK);
    EXPECT_TRUE(mnuFileSave_Click(a.app, a.host));
    EXPECT_EQ(a.dialogs.texts(), std::vector<std::string>{"\"club.dat\"file will be Overwrite,Continue?"});

    // The channel file alone changed: named as such. A file removed since is just written.
    writeFile(a.file("club.fre"), "changed");
    // The changed file is reported by full path; here only the channel file differs.
    EXPECT_EQ(ChangedOnDisk(a.app), a.file("club.fre"));
    std::filesystem::remove(a.file("club.fre"));
    std::filesystem::remove(a.file("club.dat"));
    // With both files removed there is nothing to lose, so no change is reported.
    EXPECT_EQ(ChangedOnDisk(a.app), std::nullopt);
}

// A save that fails must not count as done: every command that asked for it stops and the
// document stays as it is, still modified.
TEST(FileCommands, AFailedSaveStopsTheCommandThatAskedForIt) {
    // Each command is run with a save that cannot be written; it must return false, leave the
    // windows and document alone, and stay modified.
    struct Case {
        const char* what;
        std::function<bool(App&)> run;
    };
    const std::vector<Case> cases = {
        {"closing", [](App& a) { return QueryCloseMain(a.app, a.host); }},
        {"Open", [](App& a) { return mnuFileOpen_Click(a.app, a.host); }},
        {"toolbar New", [](App& a) { return LoadNewDocAfterQuestion(a.app, a.host); }},
        {"Save",
         [](App& a) {
             a.dialogs.answer(Answer::OK);  // overwrite
             return mnuFileSave_Click(a.app, a.host);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        // The folder does not exist, so every save of this name fails.
        a.titled("no-such-folder/club.dat");
        a.modify();
        const Document edited = a.app.Live;
        // The Save case queues its own overwrite answer; the others answer Yes to their save
        // question.
        if (std::string(c.what) != "Save") a.dialogs.answer(Answer::Yes);
        EXPECT_FALSE(c.run(a));
        EXPECT_EQ(a.dialogs.texts().back(), "file error.");
        EXPECT_TRUE(a.host.calls.empty()) << "the document was replaced or the windows closed";
        EXPECT_TRUE(IsModified(a.app));
        EXPECT_EQ(a.app.Live.Settings.AsqLevel, edited.Settings.AsqLevel);
        // Every queued answer was used and no file choice was queued, so Open's file dialog was
        // never shown.
        EXPECT_TRUE(a.dialogs.allAnswered());  // the open dialog was never shown
    }
}

// What is still being typed in an editor goes into the document before any command looks
// at it, so the save question and the save itself see it.
TEST(FileCommands, OpenEditsAreStoredBeforeTheQuestion) {
    // The pending edit appears only when StoreOpenEdits runs, so the save question shows only if
    // each command flushes before it checks IsModified.
    struct Case {
        const char* what;
        std::function<void(App&)> run;
    };
    const std::vector<Case> cases = {
        {"closing", [](App& a) { QueryCloseMain(a.app, a.host); }},
        {"Open", [](App& a) { mnuFileOpen_Click(a.app, a.host); }},
        {"toolbar New", [](App& a) { LoadNewDocAfterQuestion(a.app, a.host); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        a.titled();
        // Captures a by reference; the lambda runs inside the command, while a is still alive.
        a.host.openEdit = [&a] { a.modify(); };
        // Cancel ends each command at the question.
        a.dialogs.answer(Answer::Cancel);
        c.run(a);
        EXPECT_EQ(a.host.storedEdits, 1);
        EXPECT_EQ(a.dialogs.texts(), std::vector<std::string>{"File has been modify,save it now?"});
    }
    App a;
    a.titled();
    a.host.openEdit = [&a] { a.modify(); };
    // OK answers Save's overwrite question, so the flushed edit is written.
    a.dialogs.answer(Answer::OK);
    ASSERT_TRUE(mnuFileSave_Click(a.app, a.host));
    EXPECT_EQ(a.host.storedEdits, 1);
    EXPECT_FALSE(IsModified(a.app));  // the edit went into the file
}

// ---- Closing the main window ----------------------------------------------------------

TEST(FileCommands, QueryCloseMainAsksOnlyWhenModified) {
    // Closing uses the same save question as Open; it returns true when closing may go ahead.
    for (const SaveQuestionCase& c : kSaveQuestionCases) {
        SCOPED_TRACE(c.what);
        App a;
        prepared(a, c);
        EXPECT_EQ(QueryCloseMain(a.app, a.host), c.goesOn);
        expectSaveQuestion(c, a);
    }
    App a;
    // CurrentPos does not count as a modification, so closing proceeds with no question.
    ++a.app.Live.Settings.CurrentPos[0][13];  // a change that does not count
    EXPECT_TRUE(QueryCloseMain(a.app, a.host));
    EXPECT_TRUE(a.dialogs.shown.empty());
}

}  // namespace
}  // namespace rv38
