/*
 * Tests the document comparison that lists how two documents differ as readable lines, in English
 * and Chinese. Most cases start from one base document built from factory values, with a few
 * channels and settings set, then edit a copy and check the lines that CompareDocuments and
 * DifferenceLine give. The Bump visitor walks the settings and channel fields through
 * VisitSettingsFields and VisitChannelFields and changes one value per run. That proves each field
 * either gives exactly one line or is known to be left out. Later tests check the Radio scope
 * against an encode and decode round trip, and opening a second data file beside the live one.
 */
#include "core/interchange/document_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/data_file.h"
#include "core/files/document_fields.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

using Lines = std::vector<std::string>;

// Renders every difference in the order CompareDocuments returns it, so each test compares a whole
// ordered list of lines; the scope defaults to the whole document.
Lines LinesOf(const Document& a, const Document& b, int language, CompareScope scope = CompareScope::Document) {
    Lines out;
    for (const Difference& d : CompareDocuments(a, b, language, scope)) out.push_back(DifferenceLine(d, language));
    return out;
}

// Builds a programmed slot: Valid 1 and both frequencies as stored digit strings, e.g. "27123500",
// which the expected lines show as 27.1235; every other field keeps ChannelData's defaults.
ChannelData Channel(int number, const char* tx, const char* rx) {
    ChannelData c;
    c.ChNo = static_cast<int16_t>(number);
    c.Valid = 1;
    c.TxFreq = tx;
    c.RxFreq = rx;
    return c;
}

// The factory document with a few places the cases below name: HF A 7 and HAM MEM 3
// programmed, HAM MEM 4 deleted, weather entry 4 used and entry 5 cleared.
Document Base() {
    // A fresh fixture per call gives each Base() its own app, so every case starts from the same
    // document and no edit leaks into the next case.
    test::AppFixture f;
    ApplyFactoryFileValues(*f.app, "20260101");
    Document d = f.app->Live;
    d.Store(kHfBank, 1, 7) = Channel(7, "27123500", "27123500");
    d.Store(kHamBank, MemoryGroup(kHamBank), 3) = Channel(3, "28400000", "28400000");
    d.Store(kHamBank, MemoryGroup(kHamBank), 4) = Channel(4, "28500000", "28500000");
    // The slot is filled and only then cleared, so it keeps a frequency behind Valid 0; the
    // "deleted slot's leftovers" and "fresh and deleted before" cases rely on that.
    d.Store(kHamBank, MemoryGroup(kHamBank), 4).Valid = 0;
    d.Store(kHfBank, UkGroup(kHfBank), 1) = Channel(1, "27601200", "27601200");
    d.Settings.Broadcast[4] = BroadcastCh{1, 162.55, 0, 1, 1};
    d.Settings.Broadcast[5] = BroadcastCh{0, 162.475, 0, 1, 0};
    d.Settings.Options.Tot = 1;
    d.Settings.Options.BeepOn = 1;
    d.Settings.Options.PubRogerOn = 0;
    d.Settings.Options.PubRoger = 1;
    d.Settings.Options.CwFreq = 80;
    d.Settings.Options.EmgCh1[kHfBank][2] = 5;
    d.Settings.TxOffset = 200;
    d.Settings.Tones[1].Head1 = 2;
    d.Settings.Tones[1].Step[1] = ToneStep{210, 5};
    // Run after the slots are stored, as the tests below do after they change Valid marks, so the
    // document is consistent before any comparison.
    RecountChannels(d);
    return d;
}

// The two channels Base programs; bank kHfBank's group 1 is the one the lines call "HF A", and the
// memory group's rows carry an "M", as in "HAM MEM 3M".
ChannelData& HfA7(Document& d) { return d.Store(kHfBank, 1, 7); }
ChannelData& HamMem3(Document& d) { return d.Store(kHamBank, MemoryGroup(kHamBank), 3); }

// Each change a user can make, as one line in English and in Chinese.
TEST(DocumentDiff, EachChangeIsOneLineInTheWordsOfTheWindows) {
    // Both documents start as Base(); an edit may change either one, and an empty list means the
    // edit must give no line at all.
    struct Case {
        const char* name;
        std::function<void(Document& a, Document& b)> edit;
        Lines english;
        Lines chinese;
    };
    // "269650  " and the stored "27123500" are both read as frequencies, so 26.9650 differs from
    // 27.1235 but "271235" does not, giving no line in the second case.
    const Case cases[] = {
        {"a frequency as the grid shows it, under its column's heading",
         [](Document&, Document& b) { HfA7(b).RxFreq = "269650  "; },
         {"HF A 7, VFO Freq 27.1235 → 26.9650"},
         {"HF A 7，VFO Freq 27.1235 → 26.9650"}},
        {"the same frequency written otherwise", [](Document&, Document& b) { HfA7(b).RxFreq = "271235"; }, {}, {}},
        {"the memory group's frequency column; an empty frequency; one that is no number",
         [](Document&, Document& b) {
             // A memory channel's transmit frequency is shown under "MEM Freq"; an empty string is
             // written "(empty)", or "（空）" in Chinese.
             HamMem3(b).TxFreq = "";
             // A value that does not read as a frequency is shown quoted, with its quote and
             // control byte escaped as the expected line has it.
             HfA7(b).TxFreq = "27\"1\x01";
         },
         {R"(HF A 7, CH Freq 27.1235 → "27\"1\x01")", "HAM MEM 3M, MEM Freq 28.4000 → (empty)"},
         {R"(HF A 7，CH Freq 27.1235 → "27\"1\x01")", "HAM MEM 3M，MEM Freq 28.4000 → （空）"}},
        {"a tone choice: kind, number and switch in one line",
         [](Document&, Document& b) {
             // Kind and code are set by two calls, yet the comparison folds them into one RXCDT
             // line from Off to 88.5.
             ChooseToneKind(HfA7(b), ToneDirection::Rx, ToneKind::Ctcss);
             ChooseCodeTone(HfA7(b), ToneDirection::Rx, ToneKind::Ctcss, 8);
         },
         {"HF A 7, RXCDT Off → 88.5"},
         {"HF A 7，RXCDT Off → 88.5"}},
        {"a tone kind left behind with the tones off, and the numbers they keep, are no change",
         [](Document&, Document& b) {
             // Tone kinds and stored numbers that change behind the tone switch Base left alone
             // give nothing, as the case name states.
             ChooseToneKind(HfA7(b), ToneDirection::Tx, ToneKind::Dcs);
             ChooseCodeTone(HfA7(b), ToneDirection::Tx, ToneKind::Dcs, 0);
             ChooseCombinedTone(HfA7(b), ToneDirection::Tx, 0);
             HfA7(b).RxTone = 17;
         },
         {},
         {}},
        {"switching the tones off shows in both directions; a tone no list has, as its number",
         [](Document& a, Document& b) {
             // a gets receive tone 8 (88.5) and transmit tone 39 (D023N); b copies a, so the only
             // change is the ToneOn flag and both directions read Off.
             ChooseCombinedTone(HfA7(a), ToneDirection::Rx, 8);
             ChooseCombinedTone(HfA7(a), ToneDirection::Tx, 39);
             HfA7(b) = HfA7(a);
             HfA7(b).ToneOn = 0;  // the one flag off: both directions show Off
             HamMem3(a).ToneOn = HamMem3(b).ToneOn = 1;
             // With tones on in both documents, a receive tone of 500 matches no list entry and is
             // shown as its number in parentheses.
             HamMem3(b).RxTone = 500;
         },
         {"HF A 7, RXCDT 88.5 → Off", "HF A 7, TXCDT D023N → Off", "HAM MEM 3M, RXCDT Off → (500)"},
         {"HF A 7，RXCDT 88.5 → Off", "HF A 7，TXCDT D023N → Off", "HAM MEM 3M，RXCDT Off → (500)"}},
        {"a roger choice in one line; the sequence kept while it is off is none",
         [](Document&, Document& b) {
             // ChooseRoger turns the switch on with sequence "3"; HAM MEM 3's sequence changes
             // with its switch left off, so it gives no line. In Chinese "Off" becomes 关 here but
             // not in the tone lines.
             ChooseRoger(HfA7(b), "3");
             HamMem3(b).Roger = 5;
         },
         {"HF A 7, Roger Off → 3"},
         {"HF A 7，Roger 关 → 3"}},
        {"a repeater as its list shows it",
         [](Document& a, Document& b) {
             // Repeater choices 2 and 1 read "-" and "+", and 0 reads Off; HAM MEM 3 is copied
             // after a's choice so only the switch back to 0 differs.
             ChooseRepeater(HfA7(b), 2);
             ChooseRepeater(HamMem3(a), 1);
             HamMem3(b) = HamMem3(a);
             ChooseRepeater(HamMem3(b), 0);
         },
         {"HF A 7, REP Off → -", "HAM MEM 3M, REP + → Off"},
         {"HF A 7，REP 关 → -", "HAM MEM 3M，REP + → 关"}},
        {"lists of the details panel; a mode code no list has",
         [](Document& a, Document& b) {
             // Mode 9 is in no list and shows as "(9)"; the other changes use the names of the
             // details panel's lists.
             HfA7(a).Scan = 1;
             HfA7(b).Mode = kModeUSB;
             HamMem3(a).Mode = kModeCW;
             HamMem3(b).Mode = 9;
         },
         {"HF A 7, Scan Add → Del", "HF A 7, Mode FM → USB", "HAM MEM 3M, Mode CW → (9)"},
         {"HF A 7，扫描 添加 → 删除", "HF A 7，Mode FM → USB", "HAM MEM 3M，Mode CW → (9)"}},
        {"added and deleted, with the frequency",
         [](Document& a, Document& b) {
             // Clearing Valid in a makes HAM MEM 3 "added" in b, and clearing it in b makes HF A 7
             // "deleted"; both lines carry the frequency, and HF comes before HAM whatever the
             // edit order.
             HamMem3(a).Valid = 0;
             HfA7(b).Valid = 0;
         },
         {"HF A 7 deleted 27.1235", "HAM MEM 3M added 28.4000"},
         {"HF A 7 已删除 27.1235", "HAM MEM 3M 已添加 28.4000"}},
        {"a deleted slot's leftovers are no difference",
         [](Document&, Document& b) {
             // Valid 7 still counts as not programmed, so the changed frequency and mode of this
             // slot give nothing.
             ChannelData& gone = b.Store(kHamBank, MemoryGroup(kHamBank), 4);
             gone.TxFreq = "29000000";
             gone.Mode = kModeAM;
             gone.Valid = 7;  // not 1: still not programmed
         },
         {},
         {}},
        {"a group's settings by the labels of its panel",
         [](Document&, Document& b) {
             // Group index 2 is labelled "B" and work group 3 reads "C". The lines come in panel
             // order, work group first and then group B's fields, not in the order of the edits.
             RadioOptions& o = b.Settings.Options;
             o.GroupValid[kHfBank][2] = 0;
             o.EmgCh1[kHfBank][2] = 6;
             o.EmgMode2[kHfBank][2] = kModeAM;
             o.DwCh1[kHfBank][2] = 3;
             o.GroupCh[kHfBank][2] = 2;
             o.HfWorkGroup = 3;
         },
         {"HF, Work Group A → C", "HF B, Group Valid On → Off", "HF B, EMG 1 5 → 6", "HF B, EMG Mode2 FM → AM",
          "HF B, DW CHX1 1 → 3", "HF B, Group Channel 1 → 2"},
         {"HF，工作组 A → C", "HF B，组有效 On → Off", "HF B，紧急信道1 5 → 6", "HF B，EMG Mode2 FM → AM",
          "HF B，DW信道1 1 → 3", "HF B，组信道 1 → 2"}},
        {"options by their labels and entries, a unit once after both values",
         [](Document&, Document& b) {
             // Stored values are scaled for display: CwFreq 80 → 81 reads 800 → 810 Hz and
             // TxOffset 200 → 100 reads 0.0200 → 0.0100 MHz. The unit is written once after both
             // values. Turning the public roger on with sequence 1 gives one line, "Public, Roger
             // OFF → 1".
             RadioOptions& o = b.Settings.Options;
             o.BeepOn = 0;
             o.Tot = 0;
             o.CwFreq = 81;
             o.Dim = 9;  // no entry: the window would show "Off"
             b.Settings.TxOffset = 100;
             o.PubRogerOn = 1;
             o.PubRoger = 1;
         },
         {"CW Frequecy 800 → 810 Hz", "Tx Offset 0.0200 → 0.0100 MHz", "Dim Off → (9)", "TOT 30 s → Off",
          "Beep ON → OFF", "Public, Roger OFF → 1"},
         {"CW 频率 800 → 810 Hz", "Tx Offset 0.0200 → 0.0100 MHz", "Dim Off → (9)", "超时定时器预警 30 秒 → 关",
          "提示音 开 → 关", "信道设置公共信道，Roger 关 → 1"}},
        {"the display text between quotes",
         [](Document&, Document& b) { b.Settings.Options.PowerOnText = "RV 38"; },
         {R"(Start Char "7171M" → "RV 38")"},
         {R"(Start Char "7171M" → "RV 38")"}},
        {"a roger-beep sequence by its window's labels",
         [](Document&, Document& b) {
             // Head1 2 → 0 reads "2 → Off". Step[1] is the "First Tone", and its two fields show
             // at ten times the stored value: 210 → 211 is 2100 → 2110 Hz and 5 → 6 is 50 → 60 ms.
             b.Settings.Tones[1].Head1 = 0;
             b.Settings.Tones[1].Step[1] = ToneStep{211, 6};
         },
         {"Roger Beep 1, Recycle Times 2 → Off", "Roger Beep 1, First Tone, Frequency 2100 → 2110 Hz",
          "Roger Beep 1, First Tone, Tone Long 50 → 60 ms"},
         {"RB音 1，循环次数 2 → 关", "RB音 1，第一个音，频率 2100 → 2110 Hz", "RB音 1，第一个音，音长 50 → 60 ms"}},
        {"weather entries by the columns of their window, its settings by their labels",
         [](Document&, Document& b) {
             // Weather frequencies print with five decimals, and Bandwidth 1 → 0 reads Wide →
             // Narrow. Entry 5 was unused, so marking it used reads "added" with its frequency.
             // WxAlert is flipped from whatever it holds, so it always changes.
             b.Settings.Broadcast[4].Freq = 162.4;
             b.Settings.Broadcast[4].Bandwidth = 0;
             b.Settings.Broadcast[5].Used = 1;
             b.Settings.Options.WxAlert = b.Settings.Options.WxAlert == 0 ? 1 : 0;
         },
         {"Weather Channel 4, Frequency 162.55000 → 162.40000", "Weather Channel 4, W/N Wide → Narrow",
          "Weather Channel 5 added 162.47500", "Weather Channel, Alert OFF → ON"},
         {"气象信道 4，频率 162.55000 → 162.40000", "气象信道 4，带宽 宽带 → 窄带", "气象信道 5 已添加 162.47500",
          "气象信道，Alert 关 → 开"}},
        {"what nothing shows and nothing sends, and what follows the windows",
         [](Document&, Document& b) {
             // None of these edits gives a line. They cover spare fields, the group name, the
             // memory and UK groups' references, the model data, calibration values, counters, the
             // position, the hidden weather flag, and an unused entry's frequency.
             HfA7(b).SpareFreq = "27000000";
             HfA7(b).Spare = 3;
             b.Settings.Options.GroupName[kHfBank][2] = "BX";
             b.Settings.Options.OptSpare5 += 1;
             b.Settings.Options.GroupValid[kHfBank][MemoryGroup(kHfBank)] += 1;
             b.Settings.Options.EmgCh1[kHfBank][MemoryGroup(kHfBank)] += 1;
             b.Settings.Options.GroupCh[kHfBank][UkGroup(kHfBank)] += 1;
             b.Settings.Model.MadeDate = "19990101";
             b.Settings.RssiCal[3] += 1;
             b.Settings.RxComp += 1;
             b.Settings.TxGate += 1;
             b.Settings.Broadcast[4].Flag12 = 1;
             b.Settings.Broadcast[5].Freq = 170.0;
             b.Settings.WorkBand = 1;
             b.Settings.DataVersion = "V999";
             b.Settings.CurrentPos[kHfBank][0] += 3;
             b.Settings.ChCount[kHamBank][2] += 1;
         },
         {},
         {}},
    };
    // Fresh copies per case keep one case's edits out of the next; the case name is printed on a
    // mismatch.
    for (const Case& c : cases) {
        Document a = Base();
        Document b = a;
        c.edit(a, b);
        EXPECT_EQ(LinesOf(a, b, kEnglish), c.english) << c.name;
        EXPECT_EQ(LinesOf(a, b, kChinese), c.chinese) << c.name;
    }
}

// The memory and UK groups as the channel window shows them, each edit made through the
// window's own rules: a memory channel shows one frequency, its rows are "1M".."nM", the
// UK group's rows 1..40 (as the CSV export numbers them too), and the unlabelled dual-watch
// lists count only in the groups where they select the stored channel.
TEST(DocumentDiff, MemoryAndUkEditsAreListedAsTheGridShowsThem) {
    struct Case {
        const char* name;
        int bank;  // the band the channel window works in
        std::function<void(AppContext& app, Document& b)> edit;
        Lines english;
        Lines chinese;
    };
    // Group numbers taken from the banks' own rules, captured by reference in the edits below.
    const int hamMem = MemoryGroup(kHamBank);
    const int hfMem = MemoryGroup(kHfBank);
    const int uk = UkGroup(kHfBank);
    const Case cases[] = {
        {"a memory frequency typed in the grid is its one frequency",
         kHamBank,
         [&](AppContext& app, Document&) { StoreChannelFrequency(app, kHamBank, hamMem, 3, 1, "28.45"); },
         {"HAM MEM 3M, MEM Freq 28.4000 → 28.4500"},
         {"HAM MEM 3M，MEM Freq 28.4000 → 28.4500"}},
        {"a memory row typed into, fresh and deleted before",
         kHamBank,
         [&](AppContext& app, Document&) {
             // Row 4 was cleared in Base and row 12 was never programmed; typing a frequency into
             // either programs it, giving "added" lines in row order.
             StoreChannelFrequency(app, kHamBank, hamMem, 4, 1, "28.6");
             StoreChannelFrequency(app, kHamBank, hamMem, 12, 1, "28.5");
         },
         {"HAM MEM 4M added 28.6000", "HAM MEM 12M added 28.5000"},
         {"HAM MEM 4M 已添加 28.6000", "HAM MEM 12M 已添加 28.5000"}},
        {"a memory row emptied",
         kHamBank,
         [&](AppContext& app, Document&) { StoreChannelFrequency(app, kHamBank, hamMem, 3, 1, ""); },
         {"HAM MEM 3M deleted 28.4000"},
         {"HAM MEM 3M 已删除 28.4000"}},
        {"a receive frequency of its own, which no window makes, still shows",
         kHamBank,
         [](AppContext&, Document& b) { HamMem3(b).RxFreq = "28500000"; },
         {"HAM MEM 3M, VFO Freq 28.4000 → 28.5000"},
         {"HAM MEM 3M，VFO Freq 28.4000 → 28.5000"}},
        {"a memory channel's details",
         kHamBank,
         [](AppContext&, Document& b) {
             ChooseRepeater(HamMem3(b), 1);
             HamMem3(b).Mode = kModeLSB;
         },
         {"HAM MEM 3M, REP Off → +", "HAM MEM 3M, Mode FM → LSB"},
         {"HAM MEM 3M，REP 关 → +", "HAM MEM 3M，Mode FM → LSB"}},
        {"the UK flag, which only the HF memory group sets",
         kHfBank,
         [&](AppContext&, Document& b) { ASSERT_TRUE(ChooseUk(b.Store(kHfBank, hfMem, 2), 1)); },
         {"HF MEM 2M, Mem UK En Off → On"},
         {"HF MEM 2M，Mem UK En 关 → 开"}},
        {"a UK row's two frequencies",
         kHfBank,
         [&](AppContext& app, Document&) {
             // On a UK row the two columns store separate frequencies, so each gives its own line:
             // CH for column 1 and VFO for column 2.
             StoreChannelFrequency(app, kHfBank, uk, 1, 1, "27.6112");
             StoreChannelFrequency(app, kHfBank, uk, 1, 2, "27.6212");
         },
         {"HF UK 1, CH Freq 27.6012 → 27.6112", "HF UK 1, VFO Freq 27.6012 → 27.6212"},
         {"HF UK 1，CH Freq 27.6012 → 27.6112", "HF UK 1，VFO Freq 27.6012 → 27.6212"}},
        {"the UK group's last row, and a slot the grid has no row for",
         kHfBank,
         [&](AppContext& app, Document& b) {
             // Row 40 is the grid's last UK row. Slot 41, stored directly, has no row and is shown
             // as "(41)".
             StoreChannelFrequency(app, kHfBank, uk, 40, 1, "27.9912");
             b.Store(kHfBank, uk, 41) = Channel(41, "27991200", "27991200");
         },
         {"HF UK 40 added 27.9912", "HF UK (41) added 27.9912"},
         {"HF UK 40 已添加 27.9912", "HF UK (41) 已添加 27.9912"}},
        {"a UK channel's details",
         kHfBank,
         [&](AppContext&, Document& b) { b.Store(kHfBank, uk, 1).Busy = 1; },
         {"HF UK 1, BUSY Off → On"},
         {"HF UK 1，BUSY 关 → 开"}},
        {"the dual-watch lists where they select the stored channel, and nowhere else",
         kHfBank,
         [](AppContext&, Document& b) {
             // DwCh1 is bumped in groups 1 and 2, the memory group and beyond, and HF UK, skipping
             // the others. Only the seven expected lines show, without HF VFO or HAM MEM. HF MEM
             // reads 2 → 3 because its reference was rechecked after channel 2 was stored there.
             for (int bank = 0; bank < kBankCount; ++bank) {
                 for (int group = 1; group <= kMaxGroups; ++group) {
                     const bool hfUk = bank == kHfBank && group == UkGroup(kHfBank);
                     if (group > 2 && group < MemoryGroup(bank) && !hfUk) continue;
                     b.Settings.Options.DwCh1[bank][group] += 1;
                 }
             }
         },
         {"HF A, DW CHX1 1 → 2", "HF B, DW CHX1 1 → 2", "HF UK, DW CHX1 1 → 2", "HF MEM, DW CHX1 2 → 3",
          "HAM A, DW CHX1 1 → 2", "HAM B, DW CHX1 1 → 2", "HAM VFO, DW CHX1 1 → 2"},
         {"HF A，DW信道1 1 → 2", "HF B，DW信道1 1 → 2", "HF UK，DW信道1 1 → 2", "HF MEM，DW信道1 2 → 3",
          "HAM A，DW信道1 1 → 2", "HAM B，DW信道1 1 → 2", "HAM VFO，DW信道1 1 → 2"}},
    };
    for (const Case& c : cases) {
        Document a = Base();
        // HF MEM gets a programmed channel 2, which the UK flag case turns on.
        a.Store(kHfBank, hfMem, 2) = Channel(2, "27651200", "27651200");
        RecountChannels(a);
        // The references of the two groups given channels above name them, as after an edit.
        RecheckGroupRefs(a, kHfBank, uk);
        RecheckGroupRefs(a, kHfBank, hfMem);
        // The edits run on a fixture app whose Live is a copy of a, so a stays the unedited side
        // of the comparison.
        test::AppFixture f;
        f.app->Live = a;
        f.app->BandText = kBandTexts[static_cast<std::size_t>(c.bank)];
        // BandText is set to the case's band before ReadBandLimits, so the frequency edits are
        // checked in that band.
        ReadBandLimits(*f.app);
        c.edit(*f.app, f.app->Live);
        // No dialog means each typed edit was accepted, not refused with a message.
        EXPECT_TRUE(f.dialogs.shown.empty()) << c.name;
        EXPECT_EQ(LinesOf(a, f.app->Live, kEnglish), c.english) << c.name;
        EXPECT_EQ(LinesOf(a, f.app->Live, kChinese), c.chinese) << c.name;
    }
}

TEST(DocumentDiff, EqualDocumentsGiveNothingAndTheOrderFollowsTheWindows) {
    const Document a = Base();
    // Defaults: the English language and the document scope.
    EXPECT_TRUE(CompareDocuments(a, a).empty());
    EXPECT_TRUE(CompareDocuments(Document{}, Document{}).empty());

    Document b = a;
    b.Settings.Broadcast[4].Used = 0;
    b.Settings.Tones[1].Head1 += 1;
    b.Settings.Options.Tot += 1;
    b.Store(kHamBank, MemoryGroup(kHamBank), 3).Scan ^= 1;
    b.Store(kHfBank, 1, 7).Echo ^= 1;
    b.Settings.Options.GroupValid[kHamBank][1] ^= 1;
    std::vector<std::string> whats;
    // The order follows the windows, not the edits: channels by bank and then group settings, the
    // memory group, options, roger-beep sequences and weather entries.
    for (const Difference& d : CompareDocuments(a, b)) whats.push_back(d.what);
    EXPECT_EQ(whats, (std::vector<std::string>{"HF A 7, ECHO", "HAM A, Group Valid", "HAM MEM 3M, Scan", "TOT",
                                               "Roger Beep 1, Recycle Times", "Weather Channel 4"}));
    // The comparison goes both ways.
    const auto there = CompareDocuments(a, b);
    const auto back = CompareDocuments(b, a);
    ASSERT_EQ(there.size(), back.size());
    // Swapped arguments keep the count, turn the removed weather entry into "Added", and swap each
    // pair of values.
    EXPECT_EQ(back.back().kind, Difference::Kind::Added);
    EXPECT_EQ(back[0].first, there[0].second);
}

// Changes the n-th value a field walk reaches (every element of an array counts) and
// remembers the field's name and, in a per-group array, its bank and group.
struct Bump {
    // The default target -1 never equals seen, so a walk with it only counts the values it
    // reaches.
    explicit Bump(int n = -1) : target(n) {}

    int target;
    int seen = 0;
    std::string changed;
    std::string prefix;
    int bank = -1;
    int index = -1;

    template <class T>
    void visit(const std::string& name, T& v, int b = -1, int i = -1) {
        // seen grows on every value, even past the target, so after a walk it holds the total
        // number of values.
        if (seen++ != target) return;
        changed = name;
        bank = b;
        index = i;
        // Doubles and integers go up by one, cast back to the field's type. Any other field has
        // its first byte set to 'A', or to 'B' when it already holds 'A', so the value always
        // changes.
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
        for (int b = 0; b < kBankCount; ++b) {
            using Row = std::remove_cvref_t<decltype(array[0])>;
            for (int i = Row::first; i <= Row::last; ++i) visit(prefix + name, array[b][i], b, i);
        }
    }
    template <class A>
    void array(const char* name, std::size_t, A& array) {
        for (auto& v : array) visit(prefix + name, v);
    }
    // Nested names become "Options.GroupValid" and the like; the prefix is restored so sibling
    // fields keep their own names.
    template <class Fn>
    void object(const char* name, Fn&& fn) {
        const std::string saved = prefix;
        prefix += std::string(name) + '.';
        fn();
        prefix = saved;
    }
    // Records are numbered from 1, with the prefix "name i ", e.g. "Broadcast 4 Flag12", which the
    // settings test matches by "Broadcast ".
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

// What the compare leaves out of the settings: what no window shows and no write sends, and
// what only follows the windows. Anything else, a field added to the walk included, gives
// one line when it changes.
bool LeftOut(const Bump& bump, const RadioSettings& s) {
    // Fields left out wherever their value changes.
    static const std::set<std::string> kWhole = {
        "DataVersion",
        "WorkBand",
        "CurrentPos",
        "ChCount",
        "Model.InfoCode",
        "Model.BandFlag",
        "Model.MadeDate",
        "Model.InfoVersion",
        "Model.ModelShort",
        "Model.BandFlag2",
        "Model.InfoLetter",
        "Options.GroupName",
        "Options.OptSpare1",
        "Options.OptSpare2",
        "Options.OptSpare3",
        "Options.OptSpare4",
        "Options.OptSpare5",
        "Options.OptSpare6",
        "AdjustType",
        "RssiCal",
        "TxGate",
        "RxComp",
        "SetSpare",
    };
    const std::string& name = bump.changed;
    if (kWhole.contains(name)) return true;
    const int b = bump.bank;
    const int g = bump.index;
    // Per-group arrays are compared only up to a group number: 13 for GroupValid, 13 in HF and 10
    // in HAM for the EMG fields, and 12 for GroupCh.
    if (name == "Options.GroupValid") return g > 13;
    if (name.starts_with("Options.EmgCh") || name.starts_with("Options.EmgMode")) return g > (b == kHfBank ? 13 : 10);
    if (name == "Options.GroupCh") return g > 12;
    // The dual-watch lists select nothing in the HF VFO and the HAM memory group.
    if (name.starts_with("Options.DwCh")) {
        return g > GroupCount(b) || (b == kHfBank && g == VfoGroup(b)) || (b == kHamBank && g == MemoryGroup(b));
    }
    // The public roger's sequence while it is off.
    if (name == "Options.PubRoger") return s.Options.PubRogerOn == 0;
    // A switch that was on and stays on.
    if (name == "Options.PubRogerOn") return s.Options.PubRogerOn > 0;
    // Any other field, including one newly added to the walk, must give a line.
    return false;
}

TEST(DocumentDiff, EverySettingsFieldIsComparedOrKnownToBeLeftOut) {
    for (const unsigned seed : {5u, 6u}) {
        // No channels, so only settings can differ; two seeds give different starting values.
        Document base;  // no channels: only the settings count
        base.Settings = test::RandomDocument(seed).Settings;
        Bump counter;
        VisitSettingsFields(counter, base.Settings);
        // Guards against a walk that reaches few or no values, which would let the loop pass
        // without checking anything.
        ASSERT_GT(counter.seen, 500);
        for (int n = 0; n < counter.seen; ++n) {
            Document changed = base;
            Bump bump(n);
            VisitSettingsFields(bump, changed.Settings);
            const auto differences = CompareDocuments(base, changed);
            const std::string where = bump.changed + " " + std::to_string(bump.bank) + " " + std::to_string(bump.index);
            // An unused weather entry hides its fields, so a bump gives at most one line; the
            // Flag12 column never gives one.
            if (bump.changed.starts_with("Broadcast ")) {
                // The weather table: a field of a used entry or the Used mark itself; its flag
                // column is hidden and goes nowhere.
                const bool flag = bump.changed.ends_with("Flag12");
                EXPECT_LE(differences.size(), flag ? 0u : 1u) << where;
            } else if (LeftOut(bump, base.Settings)) {
                // gtest builds the message only on failure, when differences is not empty, so
                // front() is never taken on an empty list.
                EXPECT_TRUE(differences.empty()) << where << ": " << DifferenceLine(differences.front());
            } else {
                EXPECT_EQ(differences.size(), 1u) << where;
            }
        }
    }
}

// Each channel field changed once on a channel whose tones, roger and repeater are on and
// once on one where they are off: each shows in one line at least once, and never in more.
TEST(DocumentDiff, EveryChannelFieldIsComparedOrFoldedIntoTheChoiceItBelongsTo) {
    // on has tones, roger and repeater switched on, and off keeps Base's HF A 7; each bump is
    // tried on both so that fields shown only while a switch is on get counted.
    Document on = Base();
    ChannelData& ch = HfA7(on);
    ch.ToneOn = 1;
    ch.RxTone = 8;
    ch.RxToneKind = 1;
    ch.RogerOn = 1;
    ch.Roger = 1;
    ch.RepOn = 1;
    ch.RepShift = 1;
    const Document off = Base();
    // Never a line: the spare fields go nowhere; a tone kind follows the tone the details
    // panel shows, which stays the same.
    const std::set<std::string> quiet = {"SpareFreq", "Spare", "RxToneKind", "TxToneKind"};
    Bump counter;
    ChannelData scratch = ch;
    // A scratch copy is walked only to count the channel's values.
    VisitChannelFields(counter, scratch);
    for (int n = 0; n < counter.seen; ++n) {
        std::size_t most = 0;
        std::string name;
        for (const Document* base : std::initializer_list<const Document*>{&on, &off}) {
            Document changed = *base;
            Bump bump(n);
            VisitChannelFields(bump, HfA7(changed));
            name = bump.changed;
            const auto differences = CompareDocuments(*base, changed);
            // Never more than one line per field; folded fields such as tone kind and number must
            // not give two.
            ASSERT_LE(differences.size(), 1u) << name;
            most = std::max(most, differences.size());
            if (differences.empty()) continue;
            if (name == "Valid") {
                // The bump takes Valid from 1 to 2, so the channel counts as not programmed and
                // reads as deleted.
                EXPECT_EQ(DifferenceLine(differences[0]), "HF A 7 deleted 27.1235");
            } else {
                EXPECT_TRUE(differences[0].what.starts_with("HF A 7, ")) << differences[0].what;
            }
        }
        // At least one of the two runs gives a line, except for the quiet fields, which never do.
        EXPECT_EQ(most, quiet.contains(name) ? 0u : 1u) << name;
    }
}

// ---- What the radio holds -----------------------------------------------------------

// A read of the image a write of `doc` sends, into the factory document.
Document ReadBack(const Document& doc) {
    RadioImage image;
    // The image is prepared before encoding, then decoded into a factory document so that fields
    // the image lacks keep factory values; BringIntoRange runs last.
    image.Prepare();
    EncodeAll(doc, image);
    test::AppFixture f;
    ApplyFactoryFileValues(*f.app, "20260101");
    Document read = f.app->Live;
    DecodeDocument(image, read);
    BringIntoRange(read);
    return read;
}

TEST(DocumentDiff, WhatTheRadioHoldsOfADocumentIsWhatReadingItBackGives) {
    Document written = Base();
    // Left as the windows leave them: a transmit tone kind with the tones of the receive
    // side, a spare frequency, a dual-watch channel, references of groups the radio keeps none
    // for, and neither VFO channel nor VFO weather entry in use.
    ChooseToneKind(HfA7(written), ToneDirection::Tx, ToneKind::Ctcss);
    ChooseToneKind(HfA7(written), ToneDirection::Rx, ToneKind::Ctcss);
    ChooseCodeTone(HfA7(written), ToneDirection::Rx, ToneKind::Ctcss, 8);
    HfA7(written).SpareFreq = "27123500";
    written.Settings.Options.DwCh1[kHfBank][1] = 7;
    written.Settings.Options.GroupCh[kHfBank][UkGroup(kHfBank)] = 3;
    written.Settings.Options.EmgCh1[kHfBank][MemoryGroup(kHfBank)] = 2;
    written.Store(kHfBank, VfoGroup(kHfBank), 1).Valid = 0;
    written.Store(kHamBank, VfoGroup(kHamBank), 1).Valid = 0;
    written.Settings.Broadcast[kBroadcastEntries].Used = 0;
    RecountChannels(written);
    const Document read = ReadBack(written);

    // In the document scope the round trip shows HF A's dual-watch channel reset to 1, plus the
    // VFO channels and VFO weather entry that the read brings in. The Radio scope hides these in
    // both directions and languages.
    EXPECT_EQ(LinesOf(written, read, kEnglish), (Lines{"HF A, DW CHX1 7 → 1", "HF VFO 1 added", "HAM VFO 1 added",
                                                       "Weather Channel VFO added 000.00000"}));
    EXPECT_EQ(LinesOf(written, read, kEnglish, CompareScope::Radio), Lines{});
    EXPECT_EQ(LinesOf(read, written, kChinese, CompareScope::Radio), Lines{});

    // What does travel still shows, in the same words, and so does the band the radio is set to.
    Document other = read;
    HfA7(other).RxFreq = "27125000";
    other.Settings.Options.Tot = 0;
    // WorkBand is flipped from whatever Base set. The Radio scope still shows it, first, as
    // "Select HF/HAM".
    other.Settings.WorkBand = written.Settings.WorkBand == kHfBank ? kHamBank : kHfBank;
    const std::string band = written.Settings.WorkBand == kHfBank ? "HF → HAM" : "HAM → HF";
    EXPECT_EQ(LinesOf(written, other, kEnglish, CompareScope::Radio),
              (Lines{"Select HF/HAM " + band, "HF A 7, VFO Freq 27.1235 → 27.1250", "TOT 30 s → Off"}));
}

// Whatever the image does not carry is alike in what the radio holds.
TEST(DocumentDiff, WhatTheImageDoesNotCarryIsNoDifferenceInWhatTheRadioHolds) {
    // b takes what the image does not carry from a different random document; the assertion makes
    // sure that changes something the windows show.
    for (const unsigned seed : {31u, 32u}) {
        const Document a = test::RandomDocument(seed);
        Document b = a;
        test::OverlayUntransferred(test::RandomDocument(seed + 100), b, a);
        ASSERT_FALSE(CompareDocuments(a, b).empty()) << "the documents differ where the windows show it";
        EXPECT_TRUE(CompareDocuments(a, b, kEnglish, CompareScope::Radio).empty())
            << DifferenceLine(CompareDocuments(a, b, kEnglish, CompareScope::Radio).front());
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

    // A separate fixture saves a random document as the other file. f's own document is then made
    // modified, with an undo step, under its own name and band.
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
    // A separate app opens the file as File > Open does, giving the reference document.
    test::AppFixture opener;  // the document as File > Open gives it
    ASSERT_EQ(OpenDataFile(*opener.app, otherFile), OpenResult::Loaded);

    const Document live = f.app->Live;
    const auto loaded = OpenOtherDocument(*f.app, host, otherFile);
    ASSERT_TRUE(loaded.has_value());
    // The loaded copy matches that reference, while f's document, file name, band, undo history
    // and modified state stay as they were; the host is not called.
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
    // Opening with in|out overwrites the first four bytes in place and keeps the rest, so the file
    // is refused with the unknown version message.
    std::fstream(otherFile, std::ios::in | std::ios::out | std::ios::binary).write("X300", 4);
    const Document live = f.app->Live;
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::UnknownDataVersion);
    // A file that does not exist gives the file error and no document.
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, f.file("none.dat")).has_value());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::FileError);
    EXPECT_TRUE(f.app->Live == live);
}

// Starting the other version's software ends this one: a modified document is offered
// for saving first, as when the program is left.
TEST_F(OtherDocument, HandingOverToAnotherVersionAsksToSaveFirst) {
    std::fstream(otherFile, std::ios::in | std::ios::out | std::ios::binary).write("V200", 4);
    // Both tags are listed as known versions, so the file is recognised but incompatible and
    // handing over is offered.
    f.app->versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}};

    // Yes starts the other version and Cancel at the save question stops everything, so nothing is
    // launched.
    f.dialogs.answer(Answer::Yes).answer(Answer::Cancel);  // start it; then cancel the save question
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::IncompatibleVersion);
    EXPECT_EQ(f.dialogs.shown[1].id, Msg::SaveModified);
    EXPECT_TRUE(f.launcher.started.empty());

    f.dialogs.shown.clear();
    // Declining to save still hands over, launching the program under the base directory's V200
    // folder.
    f.dialogs.answer(Answer::Yes).answer(Answer::No);  // start it; do not save
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    EXPECT_EQ(f.launcher.started, std::vector<std::string>{(f.dir.path() / "base" / "V200" / "rv38").string()});

    f.dialogs.shown.clear();
    // Declining to start asks nothing further, and every queued answer has been used.
    f.dialogs.answer(Answer::No);  // not started: nothing else asked
    EXPECT_FALSE(OpenOtherDocument(*f.app, host, otherFile).has_value());
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f.dialogs.allAnswered());
}

}  // namespace
}  // namespace rv38
