/*
 * Tests the option catalogue against kRows, which lists every control's area, row, both labels,
 * kind, entry count, first and last entries, and the values stored by the first and last entries.
 * Each row also carries a setter that writes the control's field from a plain int. Tests use it to
 * plant a stored value before calling OptionEntries and ShownOption, and to build the expected
 * document after SaveOptFeat. Later tests cover special lists (public mode, roger), side effects
 * of storing (compander, public flags, mode enables) and the text boxes with their key filter.
 */
#include "core/editing/options/option_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/model/channel_store.h"
#include "core/model/document.h"
#include "core/model/radio_settings.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

using Strings = std::vector<std::string>;
using Setter = void (*)(RadioSettings&, int);

// Writes an int into a RadioOptions member nested in the settings, narrowing it to int16_t. Being
// a function template, each instantiation converts to the plain Setter pointer a Row needs.
template <int16_t RadioOptions::*M>
void opt(RadioSettings& s, int v) {
    s.Options.*M = static_cast<int16_t>(v);
}
// Same as opt, but for an int16_t member held directly in RadioSettings.
template <int16_t RadioSettings::*M>
void word(RadioSettings& s, int v) {
    s.*M = static_cast<int16_t>(v);
}
// For uint8_t members the int is reduced modulo 256, so rows can plant 255 or 200 as stored values
// with no entry.
template <uint8_t RadioSettings::*M>
void byte(RadioSettings& s, int v) {
    s.*M = static_cast<uint8_t>(v);
}
// 0 switches the public roger off, n switches it on with sequence n.
void roger(RadioSettings& s, int v) {
    s.Options.PubRogerOn = v == 0 ? 0 : 1;
    // Switching off leaves PubRoger unchanged, so a row's storedFirst of 0 expects the old
    // sequence number to survive. This matches the Chinese OFF case in the roger test.
    if (v != 0) s.Options.PubRoger = static_cast<int16_t>(v);
}

// Resets every tone sequence from 1 to kToneSequences, then marks only the listed ones with a
// first head byte and a step 3 length. The roger test shows that exactly these sequences then
// appear in the Roger list.
void setUsable(RadioSettings& s, std::initializer_list<int> sequences) {
    // Indexing starts at 1, so Tones[0] is left as it was.
    for (int k = 1; k <= kToneSequences; ++k) s.Tones[k] = ToneSeq{};
    for (int k : sequences) {
        s.Tones[k].Head1 = 1;
        s.Tones[k].Step[3].Length = 20;
    }
}

// Random values everywhere, every mode enabled, roger sequences 2 and 5 usable.
Document catalogueDocument() {
    // The random document fills every field the catalogue rows do not plant themselves. The
    // expected values in kRows must therefore hold whatever else the settings contain.
    Document doc = test::RandomDocument(7);
    RadioOptions& o = doc.Settings.Options;
    // With all six enables set, the public Mode list has all six entries, FM through CW, as row 18
    // expects.
    for (int16_t* e : {&o.FmEnable, &o.AmEnable, &o.UsbEnable, &o.LsbEnable, &o.PaEnable, &o.CwEnable}) *e = 1;
    // Makes the Roger list OFF, 2, 5: three entries ending in "5". A planted 3 names no usable
    // sequence and so falls back to OFF.
    setUsable(doc.Settings, {2, 5});
    return doc;
}

std::string shownText(const Document& doc, int id, int language = kEnglish) {
    const OptionControl* c = FindOption(id);
    const Strings entries = OptionEntries(*c, doc.Settings, language);
    const int shown = ShownOption(*c, doc.Settings, entries);
    return shown >= 0 && shown < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(shown)] : "<none>";
}

// Looks the text up among the English entries; if the text occurs twice, the last match wins.
OptionStored store(Document& doc, int id, const std::string& text) {
    const OptionControl* c = FindOption(id);
    const Strings entries = OptionEntries(*c, doc.Settings, kEnglish);
    int position = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == text) position = static_cast<int>(i);
    }
    // A missing text fails the test, but SaveOptFeat is still called with position -1.
    EXPECT_GE(position, 0) << "no entry \"" << text << "\" in control " << id;
    return SaveOptFeat(doc, id, position, text);
}

// ---- The whole catalogue ----------------------------------------------------------------

struct Row {
    int id;
    OptionArea area;
    int row;
    std::string_view english;
    std::string_view chinese;
    OptionKind kind;
    // Doubles as the way to plant a stored value and the way to build the expected settings after
    // storing.
    Setter field;
    int count;  // entries in English; 0 for a check box
    std::string_view first, last;
    int storedFirst, storedLast;  // what choosing the first and the last entry stores
    int noEntry;                  // a stored value that leads to no entry (a check box: the fallback case)
};

using A = OptionArea;
using K = OptionKind;

// Worked example, CW Frequency (IndexPlus30): position p stores p+30 and shows (p+30)*10. So 271
// entries run from "300" (stores 30) to "3000" (stores 300), and a planted 301 has no entry.
// Number kinds store the shown number itself. ModeCode kinds store FM 0, USB 2, LSB 3, PA 4, CW 5.
// The dual-watch lists omit PA, so their five entries still end at stored value 5, and a planted 4
// has no entry.
const Row kRows[] = {
    {37, A::Left, 0, "CW Beep", "CW Beep", K::Index, opt<&RadioOptions::CwBeep>, 64, "OFF", "63", 0, 63, 64},
    {38, A::Left, 1, "CW Frequecy[Hz]", "CW 频率[Hz]", K::IndexPlus30, opt<&RadioOptions::CwFreq>, 271, "300", "3000",
     30, 300, 301},
    {39, A::Left, 2, "Scan Type", "Scan Type", K::Index, opt<&RadioOptions::ScanType>, 2, "SQ", "TI", 0, 1, -1},
    {41, A::Left, 3, "FREQ CH ", "FREQ CH ", K::Index, opt<&RadioOptions::FreqCh>, 2, "Channel", "Frequency", 0, 1, 2},
    {24, A::Left, 4, "ASQ Level", "ASQ等级", K::Index, word<&RadioSettings::AsqLevel>, 10, "Off", "9", 0, 9, 10},
    {42, A::Left, 6, "Current Menu Page", "Current Menu Page", K::Number, opt<&RadioOptions::MenuPage>, 39, "1", "39",
     1, 39, 0},
    {26, A::Left, 7, "RX NRC", "RX NRC", K::Index, byte<&RadioSettings::RxNrc>, 6, "OFF", "5", 0, 5, 6},
    {35, A::Left, 8, "TX NRC", "TX NRC", K::Index, byte<&RadioSettings::TxNrc>, 6, "OFF", "5", 0, 5, 255},
    {43, A::Left, 9, "Dim", "Dim", K::Index, opt<&RadioOptions::Dim>, 6, "Off", "5", 0, 5, 6},
    {44, A::Left, 10, "FM DEV", "FM DEV", K::Index, opt<&RadioOptions::FmDev>, 2, "2.5K", "4K", 0, 1, 2},
    {29, A::Left, 11, "VoxLevel", "声控等级", K::Index, byte<&RadioSettings::VoxLevel>, 10, "OFF", "9", 0, 9, 10},
    {30, A::Left, 12, "VoxTime", "声控延时", K::Index, byte<&RadioSettings::VoxTime>, 9, "1", "9", 0, 8, 9},
    {50, A::Left, 13, "Vox Spk", "Vox Spk", K::Index, byte<&RadioSettings::VoxSpk>, 2, "OFF", "ON", 0, 1, 2},
    {31, A::Left, 14, "Echo Vol", "Echo Vol", K::Index, byte<&RadioSettings::EchoVol>, 32, "1", "32", 0, 31, 32},
    {32, A::Left, 15, "Echo Time", "Echo Time", K::Index, byte<&RadioSettings::EchoTime>, 32, "1", "32", 0, 31, 32},
    {33, A::Left, 16, "TDC", "电压保护", K::Index, byte<&RadioSettings::Tdc>, 2, "OFF", "ON", 0, 1, 2},
    {9, A::Left, 17, "Tone", "Tone", K::Index, opt<&RadioOptions::AudioTone>, 2, "HI-4K", "LO-3K", 0, 1, 2},
    {3, A::Left, 18, "AGC", "AGC", K::Index, opt<&RadioOptions::Agc>, 2, "SLOW", "FAST", 0, 1, 2},
    {10, A::Left, 19, "NOG", "NOG", K::Index, opt<&RadioOptions::Nog>, 33, "Off", "32", 0, 32, 33},
    {11, A::Left, 20, "TOT", "超时定时器预警[秒]", K::Index, opt<&RadioOptions::Tot>, 21, "Off", "600", 0, 20, 21},
    {61, A::Left, 21, "CW RX", "CW RX", K::Index, opt<&RadioOptions::CwRx>, 2, "CW-U", "CW-L", 0, 1, 2},
    {62, A::Left, 22, "CW Bkin", "CW Bkin", K::Index, opt<&RadioOptions::CwBkin>, 101, "Off", "1000ms", 0, 100, 101},
    {63, A::Left, 23, "CW Offset", "CW Offset", K::Index, opt<&RadioOptions::CwOffset>, 2, "OFF", "ON", 0, 1, 2},

    {102, A::Middle, 0, "Beep", "提示音", K::Check, opt<&RadioOptions::BeepOn>, 0, "", "", 0, 1, 2},
    {103, A::Middle, 1, "SWR Protect", "驻波保护", K::Check, opt<&RadioOptions::SwrProtect>, 0, "", "", 0, 1, -1},
    {45, A::Middle, 2, "RFG Display", "RFG Display", K::Index, opt<&RadioOptions::RfgDisplay>, 2, "OFF", "ON", 0, 1, 2},
    {46, A::Middle, 3, "Power Display", "Power Displaye", K::Index, opt<&RadioOptions::PowerDisplay>, 2, "OFF", "ON", 0,
     1, 2},
    {48, A::Middle, 4, "SQL Display", "SQL Displaye", K::Index, byte<&RadioSettings::SqlDisplay>, 2, "OFF", "ON", 0, 1,
     2},
    {49, A::Middle, 5, "VOL Display", "VOL Displaye", K::Index, byte<&RadioSettings::VolDisplay>, 2, "OFF", "ON", 0, 1,
     2},
    {59, A::Middle, 6, "HF Public", "HF Public", K::Index, byte<&RadioSettings::HfPublic>, 2, "Off", "On", 0, 1, 2},
    {60, A::Middle, 7, "HAM Public", "HAM Public", K::Index, byte<&RadioSettings::HamPublic>, 2, "Off", "On", 0, 1, 2},
    {64, A::Middle, 8, "Freq Step", "Freq Step", K::Index, byte<&RadioSettings::FreqStep>, 6, "100Hz", "1MHz", 0, 5, 6},

    {200, A::Public, 0, "HI-CUT", "HI-CUT", K::Index, opt<&RadioOptions::PubHiCut>, 2, "OFF", "ON", 0, 1, 2},
    {201, A::Public, 1, "NB/ANL", "NB/ANL", K::Index, opt<&RadioOptions::PubNbAnl>, 2, "OFF", "ON", 0, 1, 2},
    {202, A::Public, 2, "ECHO", "ECHO", K::Index, opt<&RadioOptions::PubEcho>, 2, "OFF", "ON", 0, 1, 2},
    {203, A::Public, 3, "+10KHz", "+10KHz", K::Index, opt<&RadioOptions::PubAdd10K>, 2, "OFF", "ON", 0, 1, 2},
    {205, A::Public, 4, "Roger", "Roger", K::PublicRoger, roger, 3, "OFF", "5", 0, 5, 3},
    {18, A::Public, 5, "Mode", "Mode", K::ModeCode, opt<&RadioOptions::PubMode>, 6, "FM", "CW", 0, 5, 6},

    {105, A::ModeEnable, 0, "FM Enable", "FM Enable", K::Check, opt<&RadioOptions::FmEnable>, 0, "", "", 0, 1, 2},
    {106, A::ModeEnable, 1, "AM Enable", "AM Enable", K::Check, opt<&RadioOptions::AmEnable>, 0, "", "", 0, 1, -1},
    {107, A::ModeEnable, 2, "USB Enable", "USB Enable", K::Check, opt<&RadioOptions::UsbEnable>, 0, "", "", 0, 1, 9},
    {108, A::ModeEnable, 3, "LSB Enable", "LSB Enable", K::Check, opt<&RadioOptions::LsbEnable>, 0, "", "", 0, 1, 2},
    {109, A::ModeEnable, 4, "PA Enable", "PA Enable", K::Check, opt<&RadioOptions::PaEnable>, 0, "", "", 0, 1, 2},
    {110, A::ModeEnable, 5, "CW Enable", "CW Enable", K::Check, opt<&RadioOptions::CwEnable>, 0, "", "", 0, 1, 2},

    {40, A::Right, 0, "FIN", "FIN", K::Index, opt<&RadioOptions::Fin>, 4, "OFF", "RT", 0, 3, 4},
    {57, A::Right, 1, "FinRange", "FinRange", K::Index, byte<&RadioSettings::FinRange>, 2, "500Hz", "5000Hz", 0, 1, 2},
    {8, A::Right, 2, "Mic", "Mic", K::Number, opt<&RadioOptions::MicGain>, 36, "1", "36", 1, 36, 40},
    {25, A::Right, 3, "MicType", "Mic类型", K::Index, byte<&RadioSettings::MicType>, 2, "EL", "DY", 0, 1, 2},
    {58, A::Right, 4, "Vol Path", "Vol Path", K::Index, byte<&RadioSettings::VolPath>, 3, "MAIN", "BOTH", 0, 2, 3},
    {65, A::Right, 5, "CH SAVE", "CH SAVE", K::Index, byte<&RadioSettings::ChSave>, 2, "OFF", "ON", 0, 1, 2},

    {51, A::DwData, 0, "HF Dw Band", "HF Dw Band", K::Index, byte<&RadioSettings::HfDwBand>, 12, "A", "L", 0, 11, 12},
    {52, A::DwData, 1, "HF Dw Chan", "HF Dw Chan", K::Index, byte<&RadioSettings::HfDwChan>, 60, "1", "60", 0, 59, 60},
    {53, A::DwData, 2, "HF DW Mode", "HF DW Mode", K::ModeCode, byte<&RadioSettings::HfDwMode>, 5, "FM", "CW", 0, 5, 4},
    {54, A::DwData, 3, "HAM Dw Band", "HAM Dw Band", K::Index, byte<&RadioSettings::HamDwBand>, 9, "A", "I", 0, 8, 9},
    {55, A::DwData, 4, "HAM Dw Chan", "HAM Dw Chan", K::Index, byte<&RadioSettings::HamDwChan>, 60, "1", "60", 0, 59,
     60},
    {56, A::DwData, 5, "HAM DW Mode", "HAM DW Mode", K::ModeCode, byte<&RadioSettings::HamDwMode>, 5, "FM", "CW", 0, 5,
     200},
};

// Storing these also changes channels (public flags, modes brought in line with the
// enables); their tests below look at the channels.
bool changesChannels(int id) { return id == 59 || id == 60 || (id >= 105 && id <= 110); }

// The equal sizes catch extra catalogue controls; the loop below catches missing or misplaced
// ones.
TEST(OptionCatalogue, HoldsEveryControlOnceWithItsPlaceLabelAndKind) {
    ASSERT_EQ(OptionCatalogue().size(), std::size(kRows));
    std::set<int> ids;
    // insert returns false for a repeated id, flagging a duplicate control.
    for (const OptionControl& c : OptionCatalogue()) EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id;

    for (const Row& r : kRows) {
        SCOPED_TRACE("id " + std::to_string(r.id));
        const OptionControl* c = FindOption(r.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->id, r.id);
        EXPECT_EQ(c->area, r.area);
        EXPECT_EQ(c->row, r.row);
        EXPECT_EQ(c->label[kEnglish], r.english);
        EXPECT_EQ(c->label[kChinese], r.chinese);
        EXPECT_EQ(c->kind, r.kind);
        if (r.kind == K::Check) {
            // A check box whose stored value is neither 0 nor 1 shows as checked.
            EXPECT_EQ(c->checkFallback, 1);
        }
    }
    // Ids inside the numbering gaps (47, 104, 204) and beyond both ends must not resolve.
    for (int id : {0, 1, 47, 66, 100, 101, 104, 111, 204, 206, 300}) EXPECT_EQ(FindOption(id), nullptr) << id;
}

TEST(OptionCatalogue, ShowsFirstAndLastEntriesAndFallsBackToTheFirst) {
    Document doc = catalogueDocument();
    for (const Row& r : kRows) {
        SCOPED_TRACE("id " + std::to_string(r.id));
        const OptionControl& c = *FindOption(r.id);
        const Strings entries = OptionEntries(c, doc.Settings, kEnglish);
        ASSERT_EQ(static_cast<int>(entries.size()), r.count);
        if (r.count > 0) {
            EXPECT_EQ(entries.front(), r.first);
            EXPECT_EQ(entries.back(), r.last);
        }
        // A check box has no entry list, but its two states still count as positions 0 and 1.
        const int lastPosition = r.kind == K::Check ? 1 : r.count - 1;
        // The no-entry value falls back to position 0, or to 1 for a check box. For example, CW
        // Beep planted with 64 has only positions 0 to 63 and shows position 0.
        const std::pair<int, int> cases[] = {
            {r.storedFirst, 0}, {r.storedLast, lastPosition}, {r.noEntry, r.kind == K::Check ? 1 : 0}};
        for (const auto& [stored, shown] : cases) {
            // Each case plants its value in a fresh copy, so one case cannot leak into the next.
            Document d = doc;
            r.field(d.Settings, stored);
            EXPECT_EQ(ShownOption(c, d.Settings, entries), shown) << "stored " << stored;
        }
    }
}

TEST(OptionStoring, FirstAndLastEntryStoreTheirNumberAndNothingElse) {
    const Document doc = catalogueDocument();
    for (const Row& r : kRows) {
        const OptionControl& c = *FindOption(r.id);
        const Strings entries = OptionEntries(c, doc.Settings, kEnglish);
        const int lastPosition = r.kind == K::Check ? 1 : r.count - 1;
        // Storing a position must equal planting the row's value with the row's own setter. For
        // Roger, position 0 only clears PubRogerOn, and the last position sets it and PubRoger to
        // 5.
        for (const auto& [position, value] : {std::pair{0, r.storedFirst}, std::pair{lastPosition, r.storedLast}}) {
            SCOPED_TRACE("id " + std::to_string(r.id) + " position " + std::to_string(position));
            Document expected = doc;
            r.field(expected.Settings, value);
            Document d = doc;
            // Check boxes pass empty text because they have no entries to take it from.
            const std::string text = entries.empty() ? "" : entries[static_cast<std::size_t>(position)];
            EXPECT_TRUE(SaveOptFeat(d, r.id, position, text).stored);
            // HF/HAM Public and the mode enables also rewrite channels, so only the settings are
            // compared for them. Every other control must leave the whole document identical apart
            // from its own field.
            if (changesChannels(r.id)) {
                EXPECT_EQ(d.Settings, expected.Settings);
            } else {
                EXPECT_EQ(d, expected);
            }
        }
    }
}

TEST(OptionStoring, IdsOutsideTheCatalogueStoreNothing) {
    const Document doc = catalogueDocument();
    // Includes ids inside the numbering gaps, one far beyond and a negative one. Each must report
    // stored false and leave the document identical.
    for (int id : {0, 47, 100, 104, 111, 204, 999, -1}) {
        Document d = doc;
        const OptionStored result = SaveOptFeat(d, id, 1, "1");
        EXPECT_FALSE(result.stored) << id;
        EXPECT_EQ(d, doc) << id;
    }
}

// Echo Vol has only 32 entries, yet position 300 stores 255 and -4 stores 0. The position is
// clamped to the byte's range, not to the list.
TEST(OptionStoring, ByteFieldsAreClampedToTheirRange) {
    Document doc;
    SaveOptFeat(doc, 31, 300, "x");  // Echo Vol
    EXPECT_EQ(doc.Settings.EchoVol, 255);
    SaveOptFeat(doc, 31, -4, "x");
    EXPECT_EQ(doc.Settings.EchoVol, 0);
}

// ---- Mapping kinds at their edges -------------------------------------------------------

TEST(OptionCatalogue, StoredValuesShowTheirEntry) {
    struct Case {
        int id;
        Setter field;
        int stored;
        std::string shown;
    };
    // Out-of-list values show the first entry. Examples: CwFreq 0, MicGain 40, HamDwMode 4 (PA) or
    // 6, and CwBkin -1. An in-range value maps by position, so Tot 1 shows "30", the second entry.
    const Case cases[] = {
        {38, opt<&RadioOptions::CwFreq>, 0, "300"},  // no entry: the first
        {38, opt<&RadioOptions::CwFreq>, 145, "1450"},
        {42, opt<&RadioOptions::MenuPage>, 0, "1"},
        {42, opt<&RadioOptions::MenuPage>, 17, "17"},
        {8, opt<&RadioOptions::MicGain>, 15, "15"},
        {8, opt<&RadioOptions::MicGain>, 40, "1"},
        {53, byte<&RadioSettings::HfDwMode>, 5, "CW"},
        {53, byte<&RadioSettings::HfDwMode>, 3, "LSB"},
        {56, byte<&RadioSettings::HamDwMode>, 4, "FM"},  // PA has no dual-watch entry
        {56, byte<&RadioSettings::HamDwMode>, 6, "FM"},
        {11, opt<&RadioOptions::Tot>, 20, "600"},
        {11, opt<&RadioOptions::Tot>, 1, "30"},
        {62, opt<&RadioOptions::CwBkin>, 100, "1000ms"},
        {62, opt<&RadioOptions::CwBkin>, -1, "Off"},
        {30, byte<&RadioSettings::VoxTime>, 0, "1"},
        {51, byte<&RadioSettings::HfDwBand>, 11, "L"},
    };
    for (const Case& c : cases) {
        Document doc = catalogueDocument();
        c.field(doc.Settings, c.stored);
        EXPECT_EQ(shownText(doc, c.id), c.shown) << "id " << c.id << " stored " << c.stored;
    }
}

TEST(OptionStoring, ChosenEntriesStoreTheirNumber) {
    struct Case {
        int id;
        std::string text;
        int (*read)(const RadioSettings&);
        int stored;
    };
    const Case cases[] = {
        {38, "300", [](const RadioSettings& s) -> int { return s.Options.CwFreq; }, 30},
        {38, "3000", [](const RadioSettings& s) -> int { return s.Options.CwFreq; }, 300},
        {42, "1", [](const RadioSettings& s) -> int { return s.Options.MenuPage; }, 1},
        {42, "39", [](const RadioSettings& s) -> int { return s.Options.MenuPage; }, 39},
        {8, "15", [](const RadioSettings& s) -> int { return s.Options.MicGain; }, 15},
        {53, "CW", [](const RadioSettings& s) -> int { return s.HfDwMode; }, 5},
        {53, "LSB", [](const RadioSettings& s) -> int { return s.HfDwMode; }, 3},
        {56, "USB", [](const RadioSettings& s) -> int { return s.HamDwMode; }, 2},
        {11, "600", [](const RadioSettings& s) -> int { return s.Options.Tot; }, 20},
        {62, "1000ms", [](const RadioSettings& s) -> int { return s.Options.CwBkin; }, 100},
        {18, "PA", [](const RadioSettings& s) -> int { return s.Options.PubMode; }, 4},
    };
    for (const Case& c : cases) {
        Document doc = catalogueDocument();
        // store goes through the English list, so each case also checks that the text exists
        // there.
        store(doc, c.id, c.text);
        EXPECT_EQ(c.read(doc.Settings), c.stored) << "id " << c.id << " \"" << c.text << '"';
    }
}

TEST(OptionCatalogue, PublicModeListFollowsTheEnables) {
    Document doc;
    RadioOptions& o = doc.Settings.Options;
    o.FmEnable = 0;
    o.AmEnable = 1;
    o.UsbEnable = 1;
    o.CwEnable = 1;
    o.PaEnable = 0;
    // FM and PA are off, so only the enabled modes appear, in code order.
    EXPECT_EQ(OptionEntries(*FindOption(18), doc.Settings, kEnglish), (Strings{"AM", "USB", "CW"}));

    // Showing an absent mode must not write the document, as the comparison with before checks.
    o.PubMode = 4;  // PA, not offered: the first enabled mode, and nothing is stored
    const Document before = doc;
    EXPECT_EQ(shownText(doc, 18), "AM");
    EXPECT_EQ(doc, before);
    o.PubMode = 5;
    EXPECT_EQ(shownText(doc, 18), "CW");
    o.PaEnable = 1;
    o.PubMode = 4;
    // Once PaEnable is set, a stored 4 shows "PA".
    EXPECT_EQ(shownText(doc, 18), "PA");  // this list admits PA
    o.FmEnable = 1;
    // With FM enabled again, it is the first entry, so the fallback shows "FM".
    o.PubMode = 9;  // outside the mode list: FM
    EXPECT_EQ(shownText(doc, 18), "FM");

    // A text that is no mode stores FM.
    EXPECT_TRUE(SaveOptFeat(doc, 18, 0, "XX").stored);
    EXPECT_EQ(o.PubMode, 0);
}

TEST(OptionCatalogue, PublicModeListWithEveryModeOffSelectsNothing) {
    Document doc;  // every enable 0
    const OptionControl& c = *FindOption(18);
    const Strings entries = OptionEntries(c, doc.Settings, kEnglish);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(ShownOption(c, doc.Settings, entries), -1);
}

TEST(OptionStoring, RogerListOffersTheUsableSequences) {
    Document doc;
    setUsable(doc.Settings, {1, 3});
    RadioOptions& o = doc.Settings.Options;
    EXPECT_EQ(OptionEntries(*FindOption(205), doc.Settings, kEnglish), (Strings{"OFF", "1", "3"}));
    // Only the OFF entry changes with the language; sequence numbers stay digits.
    EXPECT_EQ(OptionEntries(*FindOption(205), doc.Settings, kChinese), (Strings{"关", "1", "3"}));

    o.PubRogerOn = 1;
    o.PubRoger = 2;  // no longer usable
    EXPECT_EQ(shownText(doc, 205), "OFF");
    o.PubRoger = 3;
    EXPECT_EQ(shownText(doc, 205), "3");
    // Even a usable sequence shows OFF while PubRogerOn is 0.
    o.PubRogerOn = 0;
    EXPECT_EQ(shownText(doc, 205), "OFF");

    store(doc, 205, "3");
    EXPECT_EQ(o.PubRoger, 3);
    EXPECT_EQ(o.PubRogerOn, 1);
    store(doc, 205, "1");
    EXPECT_EQ(o.PubRoger, 1);
    EXPECT_EQ(o.PubRogerOn, 1);
    // Called directly because store only searches English entries.
    SaveOptFeat(doc, 205, 0, "关");  // OFF in Chinese keeps the sequence
    EXPECT_EQ(o.PubRoger, 1);
    EXPECT_EQ(o.PubRogerOn, 0);
}

TEST(OptionCatalogue, ChineseListsTranslateOnlyTheOnOffPairAndTheNogTotOff) {
    const Document doc = catalogueDocument();
    auto entries = [&](int id) { return OptionEntries(*FindOption(id), doc.Settings, kChinese); };
    EXPECT_EQ(entries(50), (Strings{"关", "开"}));
    EXPECT_EQ(entries(45), (Strings{"关", "开"}));
    EXPECT_EQ(entries(26).front(), "关");
    EXPECT_EQ(entries(40), (Strings{"关", "R", "T", "RT"}));
    EXPECT_EQ(entries(10).front(), "关");
    EXPECT_EQ(entries(11).front(), "关");
    EXPECT_EQ(entries(11).back(), "600");
    // These Off entries stay in English in the Chinese lists, as do the On/Off of HF Public and
    // the mode names.
    for (int id : {24, 43, 62}) EXPECT_EQ(entries(id).front(), "Off") << id;
    EXPECT_EQ(entries(59), (Strings{"Off", "On"}));
    EXPECT_EQ(entries(53), (Strings{"FM", "AM", "USB", "LSB", "CW"}));
    EXPECT_EQ(entries(10).size(), 33u);
}

// ---- Storing with side effects ----------------------------------------------------------

TEST(OptionStoring, RxNrcOneSwitchesTheCompanderOff) {
    Document doc;
    doc.Settings.RxComp = 1;
    // RX NRC entries are OFF, 1..5, so "2" is position 2 and stores 2, leaving RxComp alone.
    store(doc, 26, "2");
    EXPECT_EQ(doc.Settings.RxComp, 1);
    EXPECT_EQ(doc.Settings.RxNrc, 2);
    // Storing 1 also clears RxComp.
    store(doc, 26, "1");
    EXPECT_EQ(doc.Settings.RxComp, 0);
    EXPECT_EQ(doc.Settings.RxNrc, 1);
}

// Every slot of both banks, 1..99 of every group, public; every other slot programmed, so
// empty slots sit among the channels, and slots 47..60 of the lettered groups hold both.
Document allPublic() {
    Document doc;
    for (int b = 0; b < kBankCount; ++b)
        for (int g = 1; g <= kMaxGroups; ++g)
            for (int c = 1; c <= kMaxChannels; ++c) {
                doc.Store(b, g, c).Public = 1;
                // Odd-numbered slots are programmed (Valid 1) and even ones empty.
                doc.Store(b, g, c).Valid = static_cast<int16_t>(c % 2);
            }
    doc.Settings.HfPublic = 1;
    doc.Settings.HamPublic = 1;
    return doc;
}

// Pairs a public-flag control with the bank it rewrites: 59 with bank 0 (HF) and 60 with bank 1
// (HAM).
struct PublicCase {
    int id;
    int bank;
};

class PublicFlags : public ::testing::TestWithParam<PublicCase> {};

TEST_P(PublicFlags, ChangingTheFlagRewritesEveryChannelOfItsBankOnly) {
    const PublicCase p = GetParam();
    Document doc = allPublic();
    // Storing "Off" differs from the stored 1, so the flag drops and publicBank reports which bank
    // was rewritten.
    const OptionStored result = store(doc, p.id, "Off");
    EXPECT_EQ(result.publicBank, p.bank);
    EXPECT_EQ(p.bank == 0 ? doc.Settings.HfPublic : doc.Settings.HamPublic, 0);
    EXPECT_EQ(p.bank == 0 ? doc.Settings.HamPublic : doc.Settings.HfPublic, 1);

    // Programmed slots of the bank within their group's size: all 60 of a lettered group,
    // 99 of the memory group, 1 of the VFO. Empty slots and slots no group has keep theirs.
    int cleared = 0;
    for (int b = 0; b < kBankCount; ++b)
        for (int g = 1; g <= kMaxGroups; ++g)
            for (int c = 1; c <= kMaxChannels; ++c) {
                // A slot counts as a channel only if it is programmed and lies within GroupSize
                // for its bank and group. Every other slot must keep Public 1.
                const bool channel = doc.Store(b, g, c).Valid == 1 && c <= GroupSize(b, g);
                const bool expectCleared = b == p.bank && channel;
                cleared += expectCleared ? 1 : 0;
                EXPECT_EQ(doc.Store(b, g, c).Public, expectCleared ? 0 : 1) << b << '/' << g << '/' << c;
            }
    // Slot 59 is odd and within a lettered group's 60 slots, so it is cleared.
    EXPECT_EQ(doc.Store(p.bank, 1, 59).Public, 0) << "a channel past slot 46 of a lettered group";
    EXPECT_EQ(doc.Store(p.bank, MemoryGroup(p.bank), 99).Public, 0);
    EXPECT_EQ(doc.Store(p.bank, VfoGroup(p.bank), 1).Public, 0);
    // The odd slots: 30 in each lettered group (13 in HF with "UK", 9 in HAM), 50 in the
    // memory group, the VFO's one.
    EXPECT_EQ(cleared, (p.bank == 0 ? 13 : 9) * 30 + 50 + 1);
}

TEST_P(PublicFlags, ChoosingTheStoredFlagTouchesNoChannel) {
    Document doc = allPublic();
    // Clearing one channel per bank shows that storing an unchanged flag does not re-sync the
    // channels to it.
    for (int b = 0; b < kBankCount; ++b) doc.Store(b, 1, 1).Public = 0;  // one channel differs
    const Document before = doc;
    const OptionStored result = store(doc, GetParam().id, "On");
    // publicBank -1 means no bank was rewritten.
    EXPECT_EQ(result.publicBank, -1);
    EXPECT_EQ(doc, before);
}

INSTANTIATE_TEST_SUITE_P(OptionStoring, PublicFlags, ::testing::Values(PublicCase{59, 0}, PublicCase{60, 1}));

TEST(OptionStoring, LastCheckedModeEnableStaysChecked) {
    Document doc;
    RadioOptions& o = doc.Settings.Options;
    o.FmEnable = 1;
    o.AmEnable = -1;  // not a checked value
    // Position 0 asks to uncheck FM, but every other enable is 0 or -1. FM stays 1, and checkState
    // 1 tells the caller to show the box checked again. modeEnablesChanged is still reported.
    OptionStored result = SaveOptFeat(doc, 105, 0, "");
    EXPECT_EQ(o.FmEnable, 1);
    EXPECT_EQ(result.checkState, 1);
    EXPECT_TRUE(result.modeEnablesChanged);

    o.CwEnable = 2;  // any positive value counts as checked
    // CwEnable 2 counts as checked, so FM may now be cleared.
    result = SaveOptFeat(doc, 105, 0, "");
    EXPECT_EQ(o.FmEnable, 0);
    EXPECT_EQ(result.checkState, 0);

    // CW is now the only positive enable, so clearing it is refused, and its stored 2 comes back
    // as 1.
    result = SaveOptFeat(doc, 110, 0, "");
    EXPECT_EQ(o.CwEnable, 1);
    EXPECT_EQ(result.checkState, 1);

    // Beep is a plain check box: no enable rule, no recheck.
    result = SaveOptFeat(doc, 102, 0, "");
    EXPECT_EQ(o.BeepOn, 0);
    // checkState -1 means the box needs no correction.
    EXPECT_EQ(result.checkState, -1);
    EXPECT_FALSE(result.modeEnablesChanged);
}

TEST(OptionStoring, ClearingAModeEnableBringsTheChannelsInLine) {
    Document doc;
    RadioOptions& o = doc.Settings.Options;
    o.FmEnable = 1;
    o.AmEnable = 1;
    ChannelData& fm = doc.Store(0, 1, 1);
    fm.Valid = 1;
    fm.Mode = 0;
    ChannelData& am = doc.Store(1, 2, 5);
    am.Valid = 1;
    am.Mode = 1;

    // Clearing FM moves the FM channel (mode 0) to AM (mode 1), even in bank 0. The AM channel in
    // bank 1 is left as it was.
    const OptionStored result = SaveOptFeat(doc, 105, 0, "");
    EXPECT_TRUE(result.modeEnablesChanged);
    EXPECT_EQ(result.checkState, 0);
    EXPECT_EQ(o.FmEnable, 0);
    EXPECT_EQ(doc.Store(0, 1, 1).Mode, 1);
    EXPECT_EQ(doc.Store(1, 2, 5).Mode, 1);
    // The public mode list reflects the new enables at once.
    EXPECT_EQ(OptionEntries(*FindOption(18), doc.Settings, kEnglish), (Strings{"AM"}));
}

// ---- Text boxes -------------------------------------------------------------------------

TEST(OptionText, MaxIsClampedAndStoredInTenthsOfAVolt) {
    struct Case {
        std::string typed;
        std::string shown;
        int stored;
    };
    // Stored in tenths and clamped to 1.2..20.0: "0.5" and "-3" give 1.2, "25" gives 20.0, and
    // "13.85" rounds to 139. Empty, "." or unparsable text falls back to the 20.0 maximum.
    const Case cases[] = {
        {"25", "20.0", 200}, {"", "20.0", 200},      {"0.5", "1.2", 12}, {"abc", "20.0", 200}, {"1.2", "1.2", 12},
        {"16", "16.0", 160}, {"13.85", "13.9", 139}, {"-3", "1.2", 12},  {".", "20.0", 200},   {"20.04", "20.0", 200},
    };
    for (const Case& c : cases) {
        RadioSettings s;
        EXPECT_EQ(CommitMax(s, c.typed), c.shown) << '"' << c.typed << '"';
        EXPECT_EQ(s.Options.VoltProtectMax, c.stored) << '"' << c.typed << '"';
        EXPECT_EQ(ShownMax(s), c.shown);
    }
    RadioSettings s;
    // ShownMax formats whatever is stored, without clamping.
    s.Options.VoltProtectMax = 5;  // shown as stored, even below the range
    EXPECT_EQ(ShownMax(s), "0.5");
}

TEST(OptionText, TxOffsetIsClampedAndStoredInHundredsOfHertz) {
    struct Case {
        std::string typed;
        std::string shown;
        int stored;
    };
    // One stored unit is 0.0001 of the shown value, clamped to 0.0001..5.0000. "1.23456" rounds to
    // 12346, while "0" and "0.00004" rise to 1. Empty or invalid text gives 5.0000.
    const Case cases[] = {
        {"6", "5.0000", 50000},       {"0", "0.0001", 1},     {"", "5.0000", 50000},    {"0.01", "0.0100", 100},
        {"1.23456", "1.2346", 12346}, {"5", "5.0000", 50000}, {"0.00004", "0.0001", 1}, {"x1", "5.0000", 50000},
    };
    for (const Case& c : cases) {
        RadioSettings s;
        EXPECT_EQ(CommitTxOffset(s, c.typed), c.shown) << '"' << c.typed << '"';
        EXPECT_EQ(s.TxOffset, c.stored) << '"' << c.typed << '"';
        EXPECT_EQ(ShownTxOffset(s), c.shown);
    }
}

TEST(OptionText, StartCharsShowTheTextUpToItsNul) {
    RadioSettings s;
    // Five characters with a NUL after "AB". Boxes past the NUL show empty.
    s.Options.PowerOnText = std::string_view("AB\0xyz", 6);
    const std::array<std::string, 5> shown = ShownStartChars(s);
    EXPECT_EQ(shown, (std::array<std::string, 5>{"A", "B", "", "", ""}));
    // Empty boxes are stored as blanks, so the NUL is gone after the round trip.
    StoreStartChars(s, shown);
    EXPECT_EQ(s.Options.PowerOnText.str(), "AB   ");

    s.Options.PowerOnText = "7 1 M";
    // A blank inside the text also shows as an empty box.
    EXPECT_EQ(ShownStartChars(s), (std::array<std::string, 5>{"7", "", "1", "", "M"}));
}

TEST(OptionText, StartCharBoxesAreJoinedWithBlanksForEmptyBoxes) {
    RadioSettings s;
    s.Options.PowerOnText = "7171M";
    std::array<std::string, 5> boxes = ShownStartChars(s);
    EXPECT_EQ(boxes, (std::array<std::string, 5>{"7", "1", "7", "1", "M"}));
    boxes[2] = "";
    StoreStartChars(s, boxes);
    EXPECT_EQ(s.Options.PowerOnText.str(), "71 1M");

    // Each extra character is dropped, so "XY" contributes only 'X'.
    StoreStartChars(s, {"XY", "", "", "", "Z"});  // only a box's first character counts
    EXPECT_EQ(s.Options.PowerOnText.str(), "X   Z");
}

TEST(OptionText, KeyFilters) {
    using B = OptionTextBox;
    struct Case {
        B box;
        char typed;
        char result;
    };
    // Start characters accept letters, raised to upper case, plus digits and '-'. Max and TxOffset
    // accept only digits and '.'. Any rejected key yields 0.
    const Case cases[] = {
        {B::StartChar, 'a', 'A'}, {B::StartChar, 'z', 'Z'}, {B::StartChar, 'Q', 'Q'}, {B::StartChar, '7', '7'},
        {B::StartChar, '-', '-'}, {B::StartChar, '#', 0},   {B::StartChar, '.', 0},   {B::StartChar, ' ', 0},
        {B::Max, '5', '5'},       {B::Max, '.', '.'},       {B::Max, 'a', 0},         {B::Max, '-', 0},
        {B::TxOffset, '0', '0'},  {B::TxOffset, '.', '.'},  {B::TxOffset, 'E', 0},    {B::TxOffset, ',', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterOptionKey(c.box, c.typed), c.result) << static_cast<int>(c.box) << " '" << c.typed << "'";

    for (B box : {B::Max, B::TxOffset, B::StartChar}) {
        // Control codes 0x18, 0x16 and 0x03 are dropped in every box, while backspace, carriage
        // return and 0x7f pass unchanged.
        for (char clip : {'\x18', '\x16', '\x03'}) EXPECT_EQ(FilterOptionKey(box, clip), 0);
        EXPECT_EQ(FilterOptionKey(box, '\b'), '\b');
        EXPECT_EQ(FilterOptionKey(box, '\r'), '\r');
        EXPECT_EQ(FilterOptionKey(box, '\x7f'), '\x7f');
        // A byte above 0x7f is rejected in every box, including StartChar.
        EXPECT_EQ(FilterOptionKey(box, static_cast<char>(0xE5)), 0);
    }
}

}  // namespace
}  // namespace rv38
