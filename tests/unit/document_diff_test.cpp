#include "core/interchange/document_diff.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/app_context.h"
#include "core/files/document_fields.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

std::vector<std::string> Lines(const Document& a, const Document& b) {
    std::vector<std::string> out;
    for (const Difference& d : CompareDocuments(a, b)) out.push_back(DifferenceLine(d));
    return out;
}

ChannelData Channel(int number, const char* tx, const char* rx) {
    ChannelData c;
    c.ChNo = static_cast<int16_t>(number);
    c.Valid = 1;
    c.TxFreq = tx;
    c.RxFreq = rx;
    return c;
}

// A random document with a few places the cases below name: HF A 7 and HAM MEM 3
// programmed, HAM MEM 4 deleted, weather entry 4 used and entry 5 cleared.
Document Base() {
    Document d = test::RandomDocument(11);
    d.Store(kHfBank, 1, 7) = Channel(7, "27123500", "27123500");
    d.Store(kHamBank, MemoryGroup(kHamBank), 3) = Channel(3, "28400000", "28400000");
    d.Store(kHamBank, MemoryGroup(kHamBank), 4) = Channel(4, "28500000", "28500000");
    d.Store(kHamBank, MemoryGroup(kHamBank), 4).Valid = 0;
    d.Settings.Broadcast[4] = BroadcastCh{1, 162.55, 0, 1, 1};
    d.Settings.Broadcast[5] = BroadcastCh{0, 162.475, 0, 1, 0};
    return d;
}

TEST(DocumentDiff, EachKindOfDifferenceGivesItsLine) {
    auto hfA7 = [](Document& d) -> ChannelData& { return d.Store(kHfBank, 1, 7); };
    auto hamMem3 = [](Document& d) -> ChannelData& { return d.Store(kHamBank, MemoryGroup(kHamBank), 3); };
    struct Case {
        const char* name;
        std::function<void(Document& a, Document& b)> edit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"frequency as the grid shows it",
         [&](Document&, Document& b) { hfA7(b).RxFreq = "269650  "; },
         {"HF A 7 RxFreq 27.1235 -> 26.9650"}},
        {"the same frequency written otherwise", [&](Document&, Document& b) { hfA7(b).RxFreq = "271235"; }, {}},
        {"a frequency that is no number, quoted",
         [&](Document&, Document& b) { hfA7(b).TxFreq = "27\"1\x01"; },
         {R"(HF A 7 TxFreq 27.1235 -> "27\"1\x01")"}},
        {"an empty frequency",
         [&](Document&, Document& b) { hfA7(b).RxFreq = ""; },
         {R"(HF A 7 RxFreq 27.1235 -> "")"}},
        {"mode as text, an unknown code as its number",
         [&](Document& a, Document& b) {
             hfA7(a).Mode = kModeFM;
             hfA7(b).Mode = kModeUSB;
             hamMem3(a).Mode = kModeCW;
             hamMem3(b).Mode = 9;
         },
         {"HF A 7 Mode FM -> USB", "HAM MEM 3 Mode CW -> 9"}},
        {"tones as the tone list shows them",
         [&](Document& a, Document& b) {
             hfA7(a).RxTone = 0;
             hfA7(b).RxTone = 8;
             hfA7(a).TxTone = 39;
             hfA7(b).TxTone = 500;
         },
         {"HF A 7 RxTone Off -> C_008(88.5Hz)", "HF A 7 TxTone D_001(023N) -> 500"}},
        {"any other field as a number",
         [&](Document&, Document& b) {
             hfA7(b).Busy = 1;
             hfA7(b).ChNo = 8;
         },
         {"HF A 7 ChNo 7 -> 8", "HF A 7 Busy 0 -> 1"}},
        {"added, with its frequency",
         [&](Document& a, Document&) { hamMem3(a).Valid = 0; },
         {"HAM MEM 3 added 28.4000"}},
        {"deleted, with its frequency",
         [&](Document&, Document& b) { hamMem3(b).Valid = 0; },
         {"HAM MEM 3 deleted 28.4000"}},
        {"an added channel without frequency",
         [&](Document& a, Document& b) {
             hamMem3(a).Valid = 0;
             hamMem3(b).TxFreq = "";
         },
         {"HAM MEM 3 added"}},
        {"a deleted slot's leftovers are no difference",
         [&](Document&, Document& b) {
             ChannelData& gone = b.Store(kHamBank, MemoryGroup(kHamBank), 4);
             gone.TxFreq = "29000000";
             gone.Mode = kModeAM;
             gone.Valid = 7;  // not 1: still not programmed
         },
         {}},
        {"settings field by the data file's name",
         [&](Document& a, Document& b) {
             a.Settings.Options.BeepOn = 1;
             b.Settings.Options.BeepOn = 0;
         },
         {"Options.BeepOn 1 -> 0"}},
        {"per-group settings by bank and group name",
         [&](Document& a, Document& b) {
             a.Settings.Options.GroupName[kHfBank][2] = "B";
             b.Settings.Options.GroupName[kHfBank][2] = "BX";
             a.Settings.Options.EmgCh1[kHamBank][MemoryGroup(kHamBank)] = 5;
             b.Settings.Options.EmgCh1[kHamBank][MemoryGroup(kHamBank)] = 6;
             a.Settings.Options.EmgCh1[kHamBank][14] = 0;  // a group HAM lacks: its number
             b.Settings.Options.EmgCh1[kHamBank][14] = 1;
         },
         {R"(Options.GroupName HF B "B" -> "BX")", "Options.EmgCh1 HAM MEM 5 -> 6", "Options.EmgCh1 HAM 14 0 -> 1"}},
        {"texts without their padding",
         [&](Document& a, Document& b) {
             a.Settings.Options.PowerOnText = std::string("71M\0\0", 5);
             b.Settings.Options.PowerOnText = "71M";
             a.Settings.Model.ModelName = "ZB7171K";
             b.Settings.Model.ModelName = "ZB7171";
         },
         {R"(Model.ModelName "ZB7171K" -> "ZB7171")"}},
        {"small fields as numbers, arrays by index",
         [&](Document& a, Document& b) {
             a.Settings.MicType = 3;
             b.Settings.MicType = 200;
             a.Settings.RssiCal[0] = 10;
             b.Settings.RssiCal[0] = -10;
         },
         {"RssiCal 0 10 -> -10", "MicType 3 -> 200"}},
        {"roger-beep sequence step and head",
         [&](Document& a, Document& b) {
             a.Settings.Tones[3].Step[2].Tone = 5;
             b.Settings.Tones[3].Step[2].Tone = 7;
             a.Settings.Tones[8].Head2 = 0;
             b.Settings.Tones[8].Head2 = 1;
         },
         {"Tones 3 Step 2 Tone 5 -> 7", "Tones 8 Head2 0 -> 1"}},
        {"weather fields of a used entry",
         [&](Document&, Document& b) {
             b.Settings.Broadcast[4].Freq = 162.4;
             b.Settings.Broadcast[4].Bandwidth = 0;
         },
         {"Weather 4 Freq 162.55000 -> 162.40000", "Weather 4 Bandwidth 1 -> 0"}},
        {"weather entries used on one side",
         [&](Document&, Document& b) {
             b.Settings.Broadcast[4].Used = 0;
             b.Settings.Broadcast[5].Used = 1;
         },
         {"Weather 4 deleted 162.55000", "Weather 5 added 162.47500"}},
        {"a cleared weather entry's leftovers",
         [&](Document&, Document& b) {
             b.Settings.Broadcast[5].Freq = 170.0;
             b.Settings.Broadcast[5].ScanAdd = 1;
         },
         {}},
        {"the fields that follow the windows and the counts",
         [&](Document& a, Document& b) {
             a.Settings.WorkBand = 0;
             b.Settings.WorkBand = 1;
             b.Settings.DataVersion = "V999";
             b.Settings.CurrentPos[kHfBank][0] += 3;
             b.Settings.ChCount[kHamBank][2] += 1;
         },
         {}},
    };
    for (const Case& c : cases) {
        Document a = Base();
        Document b = a;
        c.edit(a, b);
        EXPECT_EQ(Lines(a, b), c.lines) << c.name;
    }
}

TEST(DocumentDiff, EqualDocumentsGiveNothingAndTheOrderIsChannelsSettingsWeather) {
    const Document a = Base();
    EXPECT_TRUE(CompareDocuments(a, a).empty());
    EXPECT_TRUE(CompareDocuments(Document{}, Document{}).empty());

    Document b = a;
    b.Settings.Broadcast[4].Used = 0;
    b.Settings.Tones[1].Head1 += 1;
    b.Settings.Options.Tot += 1;
    b.Store(kHamBank, MemoryGroup(kHamBank), 3).Scan ^= 1;
    b.Store(kHfBank, 1, 7).Echo ^= 1;
    std::vector<std::string> whats;
    for (const Difference& d : CompareDocuments(a, b)) whats.push_back(d.what);
    EXPECT_EQ(whats,
              (std::vector<std::string>{"HF A 7 Echo", "HAM MEM 3 Scan", "Options.Tot", "Tones 1 Head1", "Weather 4"}));
    // The comparison goes both ways.
    const auto there = CompareDocuments(a, b);
    const auto back = CompareDocuments(b, a);
    ASSERT_EQ(there.size(), back.size());
    EXPECT_EQ(back.back().kind, Difference::Kind::Added);
    EXPECT_EQ(back[0].first, there[0].second);
}

// Changes the n-th value a field walk reaches (every element of an array counts) and
// remembers the field's name.
struct Bump {
    explicit Bump(int n = -1) : target(n) {}

    int target;
    int seen = 0;
    std::string changed;
    std::string prefix;

    template <class T>
    void visit(const std::string& name, T& v) {
        if (seen++ != target) return;
        changed = name;
        if constexpr (std::is_same_v<T, double>) {
            v += 1.0;
        } else if constexpr (std::is_integral_v<T>) {
            v = static_cast<T>(v + 1);
        } else {
            v.bytes[0] = v.bytes[0] == 'A' ? 'B' : 'A';
        }
    }
    template <class T>
    void field(const char* name, std::size_t, T& v) {
        visit(prefix + name, v);
    }
    template <class A>
    void perBank(const char* name, std::size_t, A& array) {
        for (auto& row : array)
            for (auto& v : row) visit(prefix + name, v);
    }
    template <class A>
    void array(const char* name, std::size_t, A& array) {
        for (auto& v : array) visit(prefix + name, v);
    }
    template <class Fn>
    void object(const char* name, Fn&& fn) {
        const std::string saved = prefix;
        prefix += std::string(name) + '.';
        fn();
        prefix = saved;
    }
    template <class Fn>
    void records(const char* name, int count, std::size_t, std::size_t, Fn&& fn) {
        for (int i = 1; i <= count; ++i) {
            const std::string saved = prefix;
            prefix += std::string(name) + ' ' + std::to_string(i) + ' ';
            fn(i, 0);
            prefix = saved;
        }
    }
};

// A field added to the walk is compared without anyone listing it here.
TEST(DocumentDiff, EverySettingsFieldButTheWindowFieldsIsCompared) {
    Document base;  // no channels: only the settings count
    base.Settings = test::RandomDocument(5).Settings;
    Bump counter;
    VisitSettingsFields(counter, base.Settings);
    ASSERT_GT(counter.seen, 500);
    for (int n = 0; n < counter.seen; ++n) {
        Document changed = base;
        Bump bump(n);
        VisitSettingsFields(bump, changed.Settings);
        const auto differences = CompareDocuments(base, changed);
        const std::string& name = bump.changed;
        const bool ignored = name == "DataVersion" || name == "WorkBand" || name == "CurrentPos" || name == "ChCount";
        if (ignored) {
            EXPECT_TRUE(differences.empty()) << name;
        } else if (name.starts_with("Broadcast ")) {
            // The weather table: a field of a used entry, or the Used mark itself.
            EXPECT_LE(differences.size(), 1u) << name;
        } else {
            ASSERT_EQ(differences.size(), 1u) << name;
            EXPECT_TRUE(differences[0].what.starts_with(name)) << differences[0].what << " for " << name;
        }
    }
}

TEST(DocumentDiff, EveryChannelFieldIsCompared) {
    const Document base = Base();
    const ChannelData& original = base.Store(kHfBank, 1, 7);
    Bump counter;
    ChannelData scratch = original;
    VisitChannelFields(counter, scratch);
    for (int n = 0; n < counter.seen; ++n) {
        Document changed = base;
        Bump bump(n);
        VisitChannelFields(bump, changed.Store(kHfBank, 1, 7));
        const auto differences = CompareDocuments(base, changed);
        ASSERT_EQ(differences.size(), 1u) << bump.changed;
        if (bump.changed == "Valid") {
            EXPECT_EQ(DifferenceLine(differences[0]), "HF A 7 deleted 27.1235");
        } else {
            EXPECT_EQ(differences[0].what, "HF A 7 " + bump.changed);
        }
    }
}

// ---- Opening the other document -----------------------------------------------------

class NoteHost : public ShellHost {
public:
    void CloseChildWindows() override { calls.push_back("CloseChildWindows"); }
    void LoadNewDoc() override { calls.push_back("LoadNewDoc"); }
    void DocumentOpened() override { calls.push_back("DocumentOpened"); }
    std::vector<std::string> calls;
};

struct OtherDocument : ::testing::Test {
    test::AppFixture f;
    NoteHost host;
    std::string otherFile = f.file("other.dat");

    OtherDocument() {
        test::AppFixture writer;
        writer.app->Live = test::RandomDocument(21);
        writer.app->CurrentFileName = otherFile;
        EXPECT_TRUE(SaveDataFile(*writer.app));

        f.app->Live = test::RandomDocument(22);
        f.app->Snapshot = f.app->Live;
        f.app->CurrentFileName = f.file("mine.dat");
        f.app->Untitled = false;
        f.app->BandText = kHfBandText;
        f.app->Live.Settings.AsqLevel += 1;  // modified, with a step to undo
        f.app->CommitStep();
    }
};

TEST_F(OtherDocument, LoadsBesideTheLiveDocumentWithoutTouchingIt) {
    test::AppFixture opener;  // the document as File > Open gives it
    opener.app->CurrentFileName = otherFile;
    ASSERT_EQ(OpenDataFile(*opener.app), OpenResult::Loaded);

    const Document live = f.app->Live;
    const auto loaded = OpenOtherDocument(*f.app, host, otherFile);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == opener.app->Live);
    EXPECT_TRUE(f.app->Live == live);
    EXPECT_EQ(f.app->CurrentFileName, f.file("mine.dat"));
    EXPECT_EQ(f.app->BandText, kHfBandText);
    EXPECT_TRUE(f.app->History.CanUndo());
    EXPECT_TRUE(IsModified(*f.app));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(OtherDocument, ARefusedFileShowsItsMessageAndGivesNothing) {
    std::fstream(otherFile, std::ios::in | std::ios::out | std::ios::binary).write("X300", 4);
    const Document live = f.app->Live;
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::UnknownDataVersion);
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, f.file("none.dat")).has_value());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::FileError);
    EXPECT_TRUE(f.app->Live == live);
}

// Starting the other version's software ends this one: a modified document is offered
// for saving first, as when the program is left.
TEST_F(OtherDocument, HandingOverToAnotherVersionAsksToSaveFirst) {
    std::fstream(otherFile, std::ios::in | std::ios::out | std::ios::binary).write("V200", 4);
    f.app->versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}};

    f.dialogs.answer(Answer::Yes).answer(Answer::Cancel);  // start it; then cancel the save question
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::IncompatibleVersion);
    EXPECT_EQ(f.dialogs.shown[1].id, Msg::SaveModified);
    EXPECT_TRUE(f.launcher.started.empty());

    f.dialogs.shown.clear();
    f.dialogs.answer(Answer::Yes).answer(Answer::No);  // start it; do not save
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    EXPECT_EQ(f.launcher.started, std::vector<std::string>{(f.dir.path() / "base" / "V200" / "rv38").string()});

    f.dialogs.shown.clear();
    f.dialogs.answer(Answer::No);  // not started: nothing else asked
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f.dialogs.allAnswered());
}

}  // namespace
}  // namespace rv38
