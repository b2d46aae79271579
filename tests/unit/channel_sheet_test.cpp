/*
 * Tests MakeChannelSheet, which turns a Document into a ChannelSheet: label/value header pairs,
 * then one table per bank group holding live channels, a weather table and an options table. The
 * SmallDocument fixture builds one document whose channels, weather entries and options reach each
 * column, flag and skipped case. The tests compare titles, headers and cells as plain strings, in
 * English and in Chinese. They also cover the page and continued-title texts and the PDF name
 * offered for a document.
 */
#include "core/interchange/channel_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/label_tables.h"
#include "core/model/channel_store.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/model/frequency_text.h"
#include "core/model/radio_settings.h"

namespace rv38 {
namespace {

using Strings = std::vector<std::string>;

// Bank indices for MakeChannel and Store; the table titles show bank 0 as "HF" and bank 1 as
// "HAM".
constexpr int kHf = 0;
constexpr int kHam = 1;

// A small document: HF groups A, C, UK and MEM and HAM group A hold channels, HF group B
// and HAM group B hold only a deleted one; two weather channels and the VFO entry in use.
struct SmallDocument : ::testing::Test {
    Document doc;

    // A refused MakeChannel marks the test failed without stopping it; the returned reference lets
    // callers change fields in place.
    ChannelData& make(int bank, int group, int channel, const char* frequency) {
        EXPECT_TRUE(MakeChannel(doc, bank, group, channel, frequency));
        return doc.Store(bank, group, channel);
    }

    SmallDocument() {
        doc.Settings.Model.ModelName = "ZB7171M";

        // Every detail switched away from the factory values.
        ChannelData& full = make(kHf, 1, 1, "27.123500");
        full.TxFreq = FrequencyToStored("27.623500");
        full.Mode = kModeUSB;
        full.ToneOn = 1;
        full.RxTone = 8;   // 88.5 Hz
        full.TxTone = 39;  // the first DCS code
        full.Scan = 0;
        full.Busy = 1;
        full.RepOn = 1;
        full.RepShift = 2;
        full.RogerOn = 1;
        full.Roger = 3;
        full.Public = 0;
        full.NbAnl = 0;
        full.Echo = 1;
        full.Add10K = 1;
        // Left at factory values, so its row takes the public settings set below and reads AM with
        // "Roger 2, Public, NbAnl, Echo".
        make(kHf, 1, 5, "28.015000");
        // Tones switched off keep their numbers, which must not show.
        ChannelData& quiet = make(kHf, 3, 2, "26.965000");
        quiet.RxTone = 8;
        quiet.HiCut = 1;
        quiet.Public = 0;
        // Valid 0 marks the channel deleted, so HF group B gets no table at all.
        make(kHf, 2, 7, "27.005000").Valid = 0;
        // Likewise HAM group B holds only this deleted channel and gets no table.
        make(kHam, 2, 1, "28.500000").Valid = 0;
        // "UK" slot 1 is row 1 of the grid; slot 45 is past the rows the channel window has.
        make(kHf, UkGroup(kHf), 1, "27.601200").UkEnable = 1;
        // Leaves no row: the UK table still counts one channel.
        make(kHf, UkGroup(kHf), 45, "27.701250");
        // The memory group shows its channel number with an "M" suffix, "12M".
        make(kHf, MemoryGroup(kHf), 12, "27.185000");
        // A non-numeric TxFreq must come out as "?" in the Tx column.
        make(kHam, 1, 41, "28.015000").TxFreq = "garbage!";

        // Marks a broadcast entry in use; a Bandwidth of 1 reads "Wide" and 0 reads "Narrow".
        auto weather = [&](int entry, double f, int16_t wide) {
            doc.Settings.Broadcast[entry] = {.Used = 1, .Freq = f, .Flag12 = 0, .Bandwidth = wide, .ScanAdd = 1};
        };
        weather(3, 162.55, 1);
        weather(7, 162.40625, 0);
        weather(kBroadcastEntries, 163.275, 1);    // the VFO entry is no weather channel
        // Used stays 0, so entry 5 gets no row even with a frequency set.
        doc.Settings.Broadcast[5].Freq = 162.475;  // not in use

        RadioOptions& o = doc.Settings.Options;
        o.BeepOn = 1;
        // The options table is expected to read Tot 2 as "60", ScanType 1 as "TI" and HfWorkGroup
        // 3 as "C".
        o.Tot = 2;
        o.ScanType = 1;
        o.MicGain = 20;
        o.HfWorkGroup = 3;
        o.HamWorkGroup = 1;
        o.FmEnable = o.AmEnable = o.UsbEnable = 1;
        o.PowerOnText = "71 1M";
        // What a public channel works with.
        o.PubMode = kModeAM;
        o.PubRogerOn = 1;
        o.PubRoger = 2;
        // Marks the tone sequence with the same number as PubRoger as in use.
        doc.Settings.Tones[2].Head1 = 1;  // sequence 2 in use
        doc.Settings.Tones[2].Step[1].Length = 5;
        o.PubNbAnl = 1;
        o.PubEcho = 1;
        // Expected as "HF Public On"; TxOffset 6000 is expected as "0.6000 MHz".
        doc.Settings.HfPublic = 1;
        doc.Settings.TxOffset = 6000;
    }

    // Matches the exact title; on a miss it records a failure and returns null, so callers follow
    // with ASSERT_NE.
    const SheetTable* table(const ChannelSheet& sheet, const std::string& title) {
        for (const SheetTable& t : sheet.tables) {
            if (t.title == title) return &t;
        }
        ADD_FAILURE() << "no table " << title;
        return nullptr;
    }
};

// Checks the header pairs, the order of the tables, and that each row has one cell per header.
TEST_F(SmallDocument, ListsTheGroupsWithChannelsInOrderThenWeatherAndOptions) {
    const ChannelSheet sheet = MakeChannelSheet(doc, "car.dat", "2026-12-13", kEnglish);
    EXPECT_EQ(sheet.title, "Channel Sheet");
    ASSERT_EQ(sheet.header.size(), 3u);
    EXPECT_EQ(sheet.header[0].label + "=" + sheet.header[0].value, "File=car.dat");
    EXPECT_EQ(sheet.header[1].label + "=" + sheet.header[1].value, "Model=ZB7171M");
    EXPECT_EQ(sheet.header[2].label + "=" + sheet.header[2].value, "Date=2026-12-13");

    Strings titles;
    for (const SheetTable& t : sheet.tables) titles.push_back(t.title);
    // Titles give the channel count with "channel" or "channels"; the deleted-only groups B are
    // absent.
    EXPECT_EQ(titles, (Strings{"HF · Group A · 2 channels", "HF · Group C · 1 channel", "HF · Group UK · 1 channel",
                               "HF · Group MEM · 1 channel", "HAM · Group A · 1 channel", "Weather Channels",
                               "Optional Features"}));
    for (const SheetTable& t : sheet.tables) {
        for (const Strings& row : t.rows) EXPECT_EQ(row.size(), t.headers.size()) << t.title;
    }
}

TEST_F(SmallDocument, ChannelRowsReadAsTheChannelWindowShowsThem) {
    const ChannelSheet sheet = MakeChannelSheet(doc, "car.dat", "2026-12-13", kEnglish);
    const SheetTable* a = table(sheet, "HF · Group A · 2 channels");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->headers, (Strings{"CH", "Rx MHz", "Tx MHz", "Mode", "Rx Tone", "Tx Tone", "Scan", "Flags"}));
    EXPECT_EQ(a->rows,
              (std::vector<Strings>{
                  {"1", "27.1235", "27.6235", "USB", "88.5", "D023N", "Del", "Busy, Rep-, Roger 3, Echo, +10K"},
                  {"5", "28.0150", "28.0150", "AM", "Off", "Off", "Add", "Roger 2, Public, NbAnl, Echo"},
              }));

    // One expected title and its single row for each group holding exactly one channel.
    struct Case {
        std::string title;
        Strings row;
    };
    const Case cases[] = {
        {"HF · Group C · 1 channel", {"2", "26.9650", "26.9650", "FM", "Off", "Off", "Add", "HiCut, NbAnl"}},
        {"HF · Group UK · 1 channel",
         {"1", "27.6012", "27.6012", "AM", "Off", "Off", "Add", "Roger 2, Public, NbAnl, Echo, UK"}},
        {"HF · Group MEM · 1 channel",
         {"12M", "27.1850", "27.1850", "AM", "Off", "Off", "Add", "Roger 2, Public, NbAnl, Echo"}},
        // A stored frequency that is no number is marked, not guessed.
        {"HAM · Group A · 1 channel",
         {"41", "28.0150", "?", "AM", "Off", "Off", "Add", "Roger 2, Public, NbAnl, Echo"}},
    };
    // Each of these tables must hold exactly the one expected row.
    for (const Case& c : cases) {
        const SheetTable* t = table(sheet, c.title);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rows, std::vector<Strings>{c.row}) << c.title;
    }
}

TEST_F(SmallDocument, WeatherChannelsInUseAndTheMainOptions) {
    const ChannelSheet sheet = MakeChannelSheet(doc, "car.dat", "2026-12-13", kEnglish);
    const SheetTable* weather = table(sheet, "Weather Channels");
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->headers, (Strings{"CH No.", "Frequency", "W/N"}));
    // The frequencies as the weather window shows them, always with five decimals.
    EXPECT_EQ(weather->rows, (std::vector<Strings>{{"3", "162.55000", "Wide"}, {"7", "162.40625", "Narrow"}}));

    const SheetTable* options = table(sheet, "Optional Features");
    ASSERT_NE(options, nullptr);
    // Rows are label/value pairs in a fixed order.
    EXPECT_EQ(options->rows, (std::vector<Strings>{
                                 {"Beep", "On"},
                                 {"TOT", "60"},
                                 {"Scan Type", "TI"},
                                 {"Mic", "20"},
                                 {"MicType", "EL"},
                                 {"SWR Protect", "Off"},
                                 {"HF Public", "On"},
                                 {"HAM Public", "Off"},
                                 {"HF Work Group", "C"},
                                 {"HAM Work Group", "A"},
                                 {"Mode Enable", "FM AM USB"},
                                 {"Tx Offset", "0.6000 MHz"},
                                 {"Start Char", "71 1M"},
                             }));
}

TEST_F(SmallDocument, NoWeatherTableWithoutWeatherChannels) {
    // Clears entries 1 to kBroadcastEntries, the VFO entry included.
    for (int entry = 1; entry <= kBroadcastEntries; ++entry) doc.Settings.Broadcast[entry].Used = 0;
    const ChannelSheet sheet = MakeChannelSheet(doc, "car.dat", "2026-12-13", kEnglish);
    // With no entry in use the weather table is left out rather than shown empty.
    for (const SheetTable& t : sheet.tables) EXPECT_NE(t.title, "Weather Channels");
}

TEST_F(SmallDocument, TheSheetsOwnTextsFollowTheLanguage) {
    const ChannelSheet sheet = MakeChannelSheet(doc, "car.dat", "2026-12-13", kChinese);
    EXPECT_EQ(sheet.title, "信道表");
    EXPECT_EQ(sheet.header[1].label, "型号");
    ASSERT_FALSE(sheet.tables.empty());
    const SheetTable& a = sheet.tables.front();
    EXPECT_EQ(a.title, "HF · 组 A · 2个信道");
    EXPECT_EQ(a.headers.front(), "信道");
    // kSheetScan indexes the Scan column; channel 1 has Scan 0 and channel 5 keeps the default.
    EXPECT_EQ(a.rows[0][kSheetScan], "删除");
    EXPECT_EQ(a.rows[1][kSheetScan], "添加");
    const SheetTable* weather = table(sheet, "气象信道");
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->rows[0][2], "宽带");
    const SheetTable* options = table(sheet, "可选功能");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->rows[0], (Strings{"提示音", "开"}));

    // The page text takes the page number first, then the page count.
    EXPECT_EQ(SheetPageText(kChinese, 2, 3), "第 2 页，共 3 页");
    EXPECT_EQ(SheetPageText(kEnglish, 2, 3), "Page 2 of 3");
    EXPECT_EQ(SheetContinuedTitle("HF · Group A", kEnglish), "HF · Group A (continued)");
}

// A trailing ".dat" in any letter case is replaced by ".pdf"; any other name, the empty one too,
// gets ".pdf" appended.
TEST(ChannelSheetNames, TheExportOffersTheDocumentsNameAsPdf) {
    struct Case {
        std::string document;
        std::string pdf;
    };
    const Case cases[] = {
        {"new.dat", "new.pdf"},
        {"/home/me/radio/Car.DAT", "/home/me/radio/Car.pdf"},
        {"/home/me/radio.dat.old", "/home/me/radio.dat.old.pdf"},
        {"", ".pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(PdfNameOf(c.document), c.pdf) << c.document;
}

}  // namespace
}  // namespace rv38
