/*
 * Tests how the starting document is made. MakeDefaultDocument loads the installed default data
 * file if there is one, and otherwise builds the channels and settings in code. It then names the
 * document new.dat, marks it untitled and takes a snapshot equal to the live document. Other tests
 * cover MakeChannel's slot bookkeeping, a factory file saved with SaveDataFile and read by a
 * second application sharing the paths, and LoadDefaultDocument, which reloads the installed file
 * over an edited document and leaves the document alone when there is no file.
 */
#include <gtest/gtest.h>

#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"

namespace rv38 {
namespace {

using test::AppFixture;

// Gives the programmed slots of one group, for comparing channel layouts between documents.
std::vector<int> slotsOf(const Document& doc, int bank, int group) { return ProgrammedSlots(doc.Store, bank, group); }

TEST(DefaultDocument, BuiltInChannelsWithoutTheDefaultFile) {
    AppFixture f;
    MakeDefaultDocument(*f.app);  // no Init folder in this installation
    const Document& doc = f.app->Live;
    // Built-in layout: groups 1 to 10 of each bank get slot 1 and slots 41 to 46, bank 0 groups 11
    // and 12 get only 41 to 46, and groups 13 to 15 of bank 0 get none.
    const std::vector<int> withFirst = {1, 41, 42, 43, 44, 45, 46};
    const std::vector<int> without = {41, 42, 43, 44, 45, 46};
    for (int g = 1; g <= 10; ++g) EXPECT_EQ(slotsOf(doc, 0, g), withFirst) << g;
    for (int g : {11, 12}) EXPECT_EQ(slotsOf(doc, 0, g), without) << g;
    for (int g : {13, 14, 15}) EXPECT_TRUE(slotsOf(doc, 0, g).empty()) << g;
    for (int g = 1; g <= 10; ++g) EXPECT_EQ(slotsOf(doc, 1, g), withFirst) << g;  // 10 is MEM
    // Channels 41..46 of the HAM VFO group and of a HAM group that does not exist are not
    // channels of the radio: they are dropped.
    EXPECT_TRUE(slotsOf(doc, 1, 11).empty());
    // ChCount must agree with the programmed slots in every group of both banks, for example 6 for
    // bank 0 group 11, whose slots are 41 to 46.
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= 15; ++g) {
            EXPECT_EQ(doc.Settings.ChCount[b][g], CountProgrammed(doc.Store, b, g)) << b << "/" << g;
        }
    }
    EXPECT_EQ(doc.Settings.ChCount[0][11], 6);

    // Frequencies are stored as 8-digit text without a dot. This channel uses the same text for
    // receive, transmit and spare. Its flags tested here are 1, and Mode is 0, the FM code.
    const ChannelData& c = doc.Store(0, 2, 1);
    EXPECT_EQ(c.RxFreq.str(), "28145000");
    EXPECT_EQ(c.TxFreq.str(), "28145000");
    EXPECT_EQ(c.SpareFreq.str(), "28145000");
    EXPECT_EQ(doc.Store(1, 7, 1).RxFreq.str(), "28015000");
    EXPECT_EQ(doc.Store(0, 1, 46).RxFreq.str(), "28025000");
    EXPECT_EQ(c.ChNo, 1);
    EXPECT_EQ(c.Scan, 1);
    EXPECT_EQ(c.NbAnl, 1);
    EXPECT_EQ(c.Roger, 1);
    EXPECT_EQ(c.RepShift, 1);
    EXPECT_EQ(c.Public, 1);
    EXPECT_EQ(c.Mode, 0);

    // A new document starts unmodified: the snapshot equals the live document, which is named
    // new.dat and marked untitled.
    EXPECT_EQ(f.app->Snapshot, f.app->Live);
    EXPECT_EQ(f.app->CurrentFileName, "new.dat");
    EXPECT_TRUE(f.app->Untitled);
}

TEST(DefaultDocument, BuiltInSettings) {
    AppFixture f;
    MakeDefaultDocument(*f.app);
    const RadioSettings& s = f.app->Live.Settings;
    const RadioOptions& o = s.Options;
    EXPECT_EQ(s.DataVersion.str(), "V300");
    EXPECT_EQ(s.CurrentPos[0][0], 1);
    EXPECT_EQ(s.CurrentPos[1][13], 1);
    EXPECT_EQ(s.CurrentPos[1][14], 0);
    // A group name is 4 raw bytes and can hold a zero byte.
    EXPECT_EQ(o.GroupName[1][12].str(), std::string("L\0  ", 4));
    EXPECT_EQ(o.GroupValid[0][12], 1);
    EXPECT_EQ(o.EmgCh1[0][13], 0);  // only the installed factory file mends the UK group
    EXPECT_EQ(o.PowerOnText.str(), "7171M");
    EXPECT_EQ(o.VoltProtectMax, 160);
    EXPECT_EQ(o.MicGain, 15);
    EXPECT_EQ(o.CwEnable, 0);
    EXPECT_EQ(o.PaEnable, 1);
    EXPECT_EQ(s.TxOffset, 100);
    EXPECT_EQ(s.RssiCal[2], 11);
    EXPECT_EQ(s.RssiCal[13], 36);
    EXPECT_EQ(s.Model.InfoLetter, 67);
    EXPECT_EQ(s.Model.InfoVersion.str(), "V1.00");
    EXPECT_EQ(s.Model.ModelShort.str(), "ZB7171");
    EXPECT_EQ(s.Model.ModelName.str(), "ZB7171K");
    EXPECT_EQ(s.Model.MadeDate.str().size(), 8u);
    EXPECT_EQ(s.Model.BandFlag2, 1);
    EXPECT_EQ(s.Tones[1].Step[7], (ToneStep{210, 10}));
    EXPECT_EQ(s.Tones[1].Step[8], (ToneStep{0, 0}));
    EXPECT_EQ(s.Tones[2].Step[14], (ToneStep{0, 4}));
    EXPECT_EQ(s.Tones[4].Step[5], (ToneStep{192, 6}));
    EXPECT_EQ(s.Tones[5].Head1, 1);
    EXPECT_EQ(s.Tones[6].Head1, 0);
}

TEST(DefaultDocument, MakeChannelCountsEachSlotOnce) {
    Document doc;
    // Making the same slot twice overwrites it and counts it once. The frequency is stored without
    // the dot and padded to 8 characters, so 27.135 becomes "27135   ".
    EXPECT_TRUE(MakeChannel(doc, 0, 3, 5, "27.125"));
    EXPECT_TRUE(MakeChannel(doc, 0, 3, 5, "27.135"));
    EXPECT_EQ(doc.Settings.ChCount[0][3], 1);
    EXPECT_EQ(doc.Store(0, 3, 5).RxFreq.str(), "27135   ");
    // Slots outside the bank's layout are refused and leave the document unchanged, so it equals
    // one built from the last good call alone.
    EXPECT_FALSE(MakeChannel(doc, 1, 12, 1, "28.0"));
    EXPECT_FALSE(MakeChannel(doc, 0, 1, 61, "28.0"));
    EXPECT_EQ(doc, [] {
        Document d;
        MakeChannel(d, 0, 3, 5, "27.135");
        return d;
    }());
    // Group 11 of bank 0 is refused, in line with that group having no slot 1 in the built-in
    // layout. Group 10 of bank 1 gets its first channel at slot 1.
    EXPECT_FALSE(MakeGroupFirstChannel(doc, 0, 11));
    EXPECT_TRUE(MakeGroupFirstChannel(doc, 1, 10));
    EXPECT_EQ(doc.Store(1, 10, 1).RxFreq.str(), "28085000");
}

TEST(DefaultDocument, FactoryFileKeepsEveryBuiltInChannel) {
    AppFixture maker;
    // The factory values are put in the live document with the given date, then saved under Init
    // as the installation's default data file.
    ApplyFactoryFileValues(*maker.app, "20261213");
    const Document built = maker.app->Live;
    std::filesystem::create_directories(maker.app->paths.ProgramFolder / "Init");
    maker.app->CurrentFileName = maker.app->paths.DefaultDataFile().string();
    ASSERT_TRUE(SaveDataFile(*maker.app));

    AppFixture f;  // same installation layout, fresh program run
    f.app->paths = maker.app->paths;
    // The second application loads that file and must find every built-in slot, the UK group's
    // EmgCh1 and EmgCh2 set to 1, and the saved date.
    MakeDefaultDocument(*f.app);
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= 15; ++g) {
            EXPECT_EQ(slotsOf(f.app->Live, b, g), slotsOf(built, b, g)) << b << "/" << g;
        }
    }
    EXPECT_EQ(f.app->Live.Settings.Options.EmgCh1[0][13], 1);
    EXPECT_EQ(f.app->Live.Settings.Options.EmgCh2[0][13], 1);
    EXPECT_EQ(f.app->Live.Settings.Model.MadeDate.str(), "20261213");
    EXPECT_EQ(f.app->Snapshot, f.app->Live);
}

TEST(DefaultDocument, TheInstalledFileDecidesEveryValue) {
    AppFixture maker;
    ApplyBuiltInDefaults(*maker.app, "19990101");
    maker.app->Live.Settings.Options.PowerOnText = "HELLO";
    // After clearing the store, the saved file holds one channel that is not in the built-in
    // layout, so the checks below show the file's values win over the built-in ones.
    maker.app->Live.Store.clear();
    MakeChannel(maker.app->Live, 0, 5, 9, "27.5");
    RecountChannels(maker.app->Live);
    std::filesystem::create_directories(maker.app->paths.ProgramFolder / "Init");
    maker.app->CurrentFileName = maker.app->paths.DefaultDataFile().string();
    ASSERT_TRUE(SaveDataFile(*maker.app));

    AppFixture f;
    f.app->paths = maker.app->paths;
    MakeDefaultDocument(*f.app);
    EXPECT_EQ(f.app->Live.Settings.Options.PowerOnText.str(), "HELLO");
    EXPECT_EQ(slotsOf(f.app->Live, 0, 5), std::vector<int>{9});
    EXPECT_TRUE(slotsOf(f.app->Live, 0, 1).empty());
    EXPECT_EQ(f.app->Live.Settings.Model.MadeDate.str(), "19990101");

    // New reloads the file over an edited document.
    f.app->Live.Settings.Options.Tot = 3;
    f.app->CurrentFileName = "club.dat";
    // The reload replaces the edited settings with the file's but keeps the current file name.
    EXPECT_TRUE(LoadDefaultDocument(*f.app));
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 0);
    EXPECT_EQ(f.app->CurrentFileName, "club.dat");
}

TEST(DefaultDocument, NewWithoutTheFileKeepsTheDocumentAsUnmodified) {
    AppFixture f;
    MakeDefaultDocument(*f.app);
    f.app->Live.Settings.Options.Tot = 3;
    // Without the installed file the call fails and keeps the edit. The snapshot is still equal to
    // the edited live document, so it reads as unmodified.
    EXPECT_FALSE(LoadDefaultDocument(*f.app));
    EXPECT_EQ(f.app->Live.Settings.Options.Tot, 3);
    EXPECT_EQ(f.app->Snapshot, f.app->Live);
}

}  // namespace
}  // namespace rv38
