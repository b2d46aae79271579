/*
 * Checks the channel conversion helpers against fixed cases. It covers stored frequency fields
 * against the four-decimal text shown, snapping and range checks against the band limits, channel
 * names and IDs, group lists, the mode lists and their fallback, the shared tone numbering and the
 * roger-beep choices. Most tests build a test::AppFixture and read its recorded dialogs to assert
 * which warnings a call raised, so a fresh fixture per case keeps one case's dialogs out of the
 * next. setBand must run before the band-dependent calls, because they read the limits from the
 * AppContext. The mode tests build RadioOptions through enables, whose arguments follow the order
 * FM, AM, USB, LSB, PA, CW.
 */
#include "core/editing/channel/channel_conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"
#include "core/model/frequency_text.h"
#include "core/model/radio_settings.h"
#include "support/app_fixture.h"

namespace rv38 {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// Names the two limit pairs setBand can write; the cases below rely on them in their expected
// texts.
enum class Band { Hf, Ham };

// Writes both limits at once: Hf gives 24.715 to 30.105 MHz and Ham gives 28.0 to 29.7 MHz, the
// values behind expected texts such as "24.7150" and "29.7000" below.
void setBand(AppContext& app, Band band) {
    app.BandLowMHz = band == Band::Hf ? 24.715 : 28.0;
    app.BandHighMHz = band == Band::Hf ? 30.105 : 29.7;
}

// ---- Frequencies ---------------------------------------------------------------------

TEST(ChannelConversions, StoredTextsInEveryFormAreShownWithFourDecimals) {
    test::AppFixture f;
    struct Case {
        std::string stored;
        std::string shown;
    };
    // A stored field holds digits with the point taken to stand after the first two, so "075" is
    // 07.5 MHz and "27" is 27 MHz, with trailing blanks dropped. A fifth decimal is rounded to
    // four for display: "2701235" is 27.01235, shown as "27.0124". Empty, blank and all-F fields
    // show as empty text.
    const Case cases[] = {
        {"271250  ", "27.1250"},  // typed in the channel window
        {"28015000", "28.0150"},  // default document
        {"27125000", "27.1250"},  // read from the radio
        {"075     ", "7.5000"},
        {"27      ", "27.0000"},  // a text stored without a point
        {"2701235 ", "27.0124"},  // a half step rounds away from zero
        {"", ""},
        {"FFFFFFFF", ""},
        {"        ", ""},  // a field never written
    };
    // The pure converter and the app-aware cell text must agree on every form that is a number or
    // blank.
    for (const auto& c : cases) {
        EXPECT_EQ(StoredToFrequency(c.stored), c.shown) << '"' << c.stored << '"';
        EXPECT_EQ(FrequencyCellText(*f.app, c.stored), c.shown) << '"' << c.stored << '"';
    }
    // None of these forms counts as not numeric, so no dialog may appear.
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Round trip: FrequencyToStored drops the point, so "27.1250" becomes "271250", and the cell text
// of that must give back the typed text, band limits included.
TEST(ChannelConversions, TypedFrequencyComesBackAsTyped) {
    test::AppFixture f;
    for (const std::string text : {"27.1250", "28.0150", "29.7000", "24.7150"}) {
        const std::string stored = FrequencyToStored(text);
        EXPECT_EQ(FrequencyCellText(*f.app, stored), text);
        // Through the fixed-width field the channel record keeps.
        const FixedText<8> field(stored);
        EXPECT_EQ(FrequencyCellText(*f.app, field.str()), text);
    }
    EXPECT_EQ(FrequencyToStored("27.1250"), "271250");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// A point, a letter, an inner blank, or seven F's followed by a blank matches none of the numeric
// or all-F forms above. The cell text then falls back to the band's lower limit, printed plain
// ("24.715", not four decimals), and raises one NotNumeric dialog with only an OK button.
TEST(ChannelConversions, StoredTextThatIsNoNumberWarnsAndShowsTheLowerBandLimit) {
    for (const std::string stored : {"ABCDEFGH", "27.125  ", "FFFFFFF ", "2 71250 "}) {
        test::AppFixture f;
        setBand(*f.app, Band::Hf);
        EXPECT_EQ(FrequencyCellText(*f.app, stored), "24.715") << stored;
        ASSERT_EQ(f.dialogs.shown.size(), 1u) << stored;
        EXPECT_EQ(f.dialogs.shown[0].id, Msg::NotNumeric);
        EXPECT_EQ(f.dialogs.shown[0].text, "Not IsNumeric");
        EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::OK);

        // The pure converters report the same texts as nullopt without a dialog, so the count
        // stays at the one the cell text raised.
        EXPECT_EQ(StoredToFrequency(stored), std::nullopt) << stored;
        EXPECT_EQ(StoredFrequencyMHz(stored), std::nullopt) << stored;
        EXPECT_EQ(f.dialogs.shown.size(), 1u);
    }
    // Without setBand the fixture keeps its own limits; the expected "28" shows a lower limit of
    // 28 MHz, printed without decimals.
    test::AppFixture ham;
    EXPECT_EQ(FrequencyCellText(*ham.app, "XYZ"), "28");
}

TEST(ChannelConversions, StoredFrequencyInMHz) {
    // The value is parsed straight from the digits: "28015000" is 28.015 MHz, with no rounding to
    // the four displayed decimals.
    EXPECT_DOUBLE_EQ(StoredFrequencyMHz("28015000").value(), 28.015);
    EXPECT_DOUBLE_EQ(StoredFrequencyMHz("271250  ").value(), 27.125);
    EXPECT_DOUBLE_EQ(StoredFrequencyMHz("2701235 ").value(), 27.01235);  // unrounded
    EXPECT_EQ(StoredFrequencyMHz(""), std::nullopt);
    EXPECT_EQ(StoredFrequencyMHz("FFFFFFFF"), std::nullopt);
    EXPECT_EQ(StoredFrequencyMHz("        "), std::nullopt);
}

// SnapFrequency first rounds away fractions of a hertz, then cuts the offset from the lower limit
// down to whole 10 Hz steps. With a lower limit of 24.715, 27.123456 lies 2408456 Hz above it, cut
// to 2408450 Hz, giving 27.12345. With 28.000005 as the limit, 28.000012 lies 7 Hz above and falls
// back to the limit itself.
TEST(ChannelConversions, SnapCutsDownToTheTenHertzGridOfTheLowerLimit) {
    test::AppFixture f;
    struct Case {
        double low;
        double in;
        double out;
    };
    const Case cases[] = {
        {24.715, 27.123456, 27.12345},
        {24.715, 27.12345, 27.12345},  // on the grid, despite binary noise
        // Fractions of a hertz are rounded away before cutting.
        {24.715, 27.1250004, 27.125},
        {24.715, 27.1249999999, 27.125},
        {24.715, 24.715, 24.715},
        {24.715, 30.105, 30.105},
        {28.0, 28.0, 28.0},
        {28.0, 29.699999, 29.69999},
        // The grid starts at the lower limit, not at whole tens of hertz.
        {28.000005, 28.000012, 28.000005},
        {28.000005, 28.000025, 28.000025},
    };
    // Band() is read per case, so writing BandLowMHz moves the grid origin for this call.
    for (const auto& c : cases) {
        f.app->BandLowMHz = c.low;
        EXPECT_DOUBLE_EQ(SnapFrequency(f.app->Band(), c.in), c.out) << c.low << " " << c.in;
    }
}

// CheckFrequencyRange(app, MHz, clamp, warn) returns a value inside the band snapped to the grid,
// so 28.1234567 becomes 28.12345. Outside the band, clamp true gives the nearer limit and clamp
// false gives 0.0. Only warn true shows the out-of-range dialog, and a value inside the band shows
// none even with warn set.
TEST(ChannelConversions, RangeCheckClampsOrZeroesOutsideTheBand) {
    test::AppFixture f;
    setBand(*f.app, Band::Ham);
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 28.5, false, false), 28.5);
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 28.1234567, false, true), 28.12345);
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 30.0, false, false), 0.0);
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 30.0, true, false), 29.7);
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 27.0, true, false), 28.0);
    EXPECT_TRUE(f.dialogs.shown.empty());

    // Warn without clamp: zero is returned and exactly one warning dialog appears, with a Warning
    // icon and an OK button.
    EXPECT_DOUBLE_EQ(CheckFrequencyRange(*f.app, 27.0, false, true), 0.0);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::FrequencyOutOfRange);
    EXPECT_EQ(f.dialogs.shown[0].text, "Frequency is out of range.");
    EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::OK);
    EXPECT_EQ(f.dialogs.shown[0].icon, Icon::Warning);
}

// CheckFrequencyText trims blanks, checks the number like CheckFrequencyRange and returns it with
// four decimals, or empty text when it is rejected without clamping. Text that is not a number,
// such as an empty text, a double point or a decimal comma, is treated as below the band, so
// clamping yields the lower limit.
TEST(ChannelConversions, TypedFrequencyTextIsCheckedAgainstTheBand) {
    struct Case {
        Band band;
        std::string typed;
        bool clamp, warn;
        std::string shown;
        bool message;
    };
    const Case cases[] = {
        // Band limits themselves are accepted.
        {Band::Ham, "29.7000", false, true, "29.7000", false},
        {Band::Ham, "28", false, true, "28.0000", false},
        {Band::Ham, " 28.5 ", false, true, "28.5000", false},
        {Band::Ham, "28.123456", false, true, "28.1235", false},  // snapped, then shown
        {Band::Ham, "29.7001", false, true, "", true},
        {Band::Ham, "29.7001", true, true, "29.7000", true},
        {Band::Ham, "27.5", true, true, "28.0000", true},
        {Band::Ham, "27.5", true, false, "28.0000", false},
        {Band::Ham, "27.5", false, false, "", false},
        // Texts that are no number count as out of range, below the band.
        {Band::Ham, "27..5", true, true, "28.0000", true},
        {Band::Ham, "27..5", false, true, "", true},
        {Band::Ham, "abc", false, false, "", false},
        {Band::Ham, "abc", true, false, "28.0000", false},
        {Band::Ham, "", false, true, "", true},
        {Band::Ham, "2,8", true, true, "28.0000", true},  // a comma is never a decimal point
        {Band::Hf, "24.7150", false, true, "24.7150", false},
        {Band::Hf, "30.105", false, true, "30.1050", false},
        {Band::Hf, "30.1051", true, true, "30.1050", true},
        {Band::Hf, "24.7", true, true, "24.7150", true},
        {Band::Hf, "24.7", false, true, "", true},
        {Band::Hf, "abc", true, true, "24.7150", true},
        {Band::Hf, "27.123456", false, true, "27.1235", false},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case, so the dialog list holds only what this call raised.
        test::AppFixture f;
        setBand(*f.app, c.band);
        EXPECT_EQ(CheckFrequencyText(*f.app, c.typed, c.clamp, c.warn), c.shown)
            << '"' << c.typed << "\" clamp " << c.clamp << " warn " << c.warn;
        // texts() collects every dialog's text; one out-of-range message is expected exactly when
        // warn is set and the text fell outside the band.
        EXPECT_EQ(f.dialogs.texts(), c.message ? Strings{"Frequency is out of range."} : Strings{})
            << '"' << c.typed << '"';
    }
}

// UiLanguage switches only the message text; the dialog keeps its Warning icon and the rejected
// text still yields empty text.
TEST(ChannelConversions, OutOfRangeMessageFollowsTheInterfaceLanguage) {
    test::AppFixture f;
    f.app->UiLanguage = kChinese;
    EXPECT_EQ(CheckFrequencyText(*f.app, "xyz", false, true), "");
    EXPECT_EQ(f.dialogs.texts(), Strings{"频率超出范围。"});
    EXPECT_EQ(f.dialogs.shown[0].icon, Icon::Warning);
}

// ---- Names ---------------------------------------------------------------------------

TEST(ChannelConversions, ChannelNamesAndNumbers) {
    struct NameCase {
        int number, suffix, group;
        std::string name;
    };
    // GetCHName(number, suffix, group): in group 13 numbers up to 40 are shown 40 higher (5 gives
    // "45", 40 gives "80"), while 41 and above stand as given. Other groups show the number
    // itself. Suffix 1 appends "M", and a suffix other than 0 or 1 yields empty text.
    const NameCase names[] = {
        {5, 0, 13, "45"}, {45, 0, 13, "45"}, {40, 0, 13, "80"}, {41, 0, 13, "41"}, {5, 0, 1, "5"},
        {5, 0, 0, "5"},   {12, 1, 0, "12M"}, {5, 1, 13, "45M"}, {12, 2, 0, ""},    {12, -1, 0, ""},
    };
    for (const auto& c : names) {
        EXPECT_EQ(GetCHName(c.number, c.suffix, c.group), c.name) << c.number << "/" << c.suffix << "/" << c.group;
    }

    struct IdCase {
        std::string text;
        int16_t id;
    };
    // GetCHID reads digits after at most one uppercase M, ignoring trailing blanks and anything
    // from a NUL on. A lowercase m, a doubled M, no digits or a value beyond int16_t (70000) gives
    // 0, while 32767 is kept.
    const IdCase ids[] = {
        {"12", 12},         {"M12", 12}, {"X", 0},    {"", 0},      {"M", 0},         {"12  ", 12},
        {"M12\0junk"s, 12}, {"m12", 0},  {"MM12", 0}, {"70000", 0}, {"32767", 32767},
    };
    for (const auto& c : ids) EXPECT_EQ(GetCHID(c.text), c.id) << '"' << c.text << '"';
}

TEST(ChannelConversions, GroupListsAndNames) {
    // The HF bank (0) lists A to L, UK, MEM and VFO, 15 names; the HAM bank (1) lists A to I, MEM
    // and VFO, 11 names.
    EXPECT_EQ(GroupList(0), (Strings{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "UK", "MEM", "VFO"}));
    EXPECT_EQ(GroupList(1), (Strings{"A", "B", "C", "D", "E", "F", "G", "H", "I", "MEM", "VFO"}));
    // WorkGroupList is the same list without VFO, so it ends in MEM with 14 and 10 entries.
    EXPECT_EQ(WorkGroupList(0).size(), 14u);
    EXPECT_EQ(WorkGroupList(0).back(), "MEM");
    EXPECT_EQ(WorkGroupList(1).size(), 10u);
    EXPECT_EQ(WorkGroupList(1).back(), "MEM");

    struct Case {
        int bank, number;
        std::string name;
    };
    // GroupNameOf counts groups from 1; group 0, a negative group, a group past the list and an
    // unknown bank (2) all give "A".
    const Case cases[] = {
        {0, 13, "UK"}, {0, 14, "MEM"}, {0, 15, "VFO"}, {1, 10, "MEM"}, {1, 11, "VFO"}, {0, 2, "B"},  {1, 9, "I"},
        {0, 0, "A"},   {0, 16, "A"},   {1, 12, "A"},   {1, 13, "A"},   {2, 3, "A"},    {0, -1, "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupNameOf(c.bank, c.number), c.name) << c.bank << "/" << c.number;
    }
    // GroupNumber is the inverse over both whole lists.
    for (int bank = 0; bank <= 1; ++bank) {
        // Because out-of-range numbers also map to "A", the inverse holds only over 1 to
        // GroupCount(bank), which is all this loop checks.
        for (int g = 1; g <= GroupCount(bank); ++g) {
            EXPECT_EQ(GroupNumber(bank, GroupNameOf(bank, g)), g) << bank << "/" << g;
        }
    }
}

// ---- Modes ---------------------------------------------------------------------------

RadioOptions enables(int fm, int am, int usb, int lsb, int pa, int cw) {
    // Only the six enable flags are set, in the mode order FM, AM, USB, LSB, PA, CW; every other
    // field keeps its default.
    RadioOptions o;
    o.FmEnable = static_cast<int16_t>(fm);
    o.AmEnable = static_cast<int16_t>(am);
    o.UsbEnable = static_cast<int16_t>(usb);
    o.LsbEnable = static_cast<int16_t>(lsb);
    o.PaEnable = static_cast<int16_t>(pa);
    o.CwEnable = static_cast<int16_t>(cw);
    return o;
}

TEST(ChannelConversions, ModeListHoldsTheEnabledModesInOrder) {
    const RadioOptions amCw = enables(0, 1, 0, 0, 0, 1);
    EXPECT_EQ(FillModeList(amCw, true), (Strings{"AM", "CW"}));

    const RadioOptions all = enables(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(FillModeList(all, true), (Strings{"FM", "AM", "USB", "LSB", "PA", "CW"}));
    // With its second argument false the list leaves out PA even when it is enabled; the other
    // modes keep their order.
    EXPECT_EQ(FillModeList(all, false), (Strings{"FM", "AM", "USB", "LSB", "CW"}));

    // Only values above 0 enable.
    EXPECT_EQ(FillModeList(enables(-1, 0, 2, 0, 1, -3), true), (Strings{"USB", "PA"}));
    EXPECT_TRUE(FillModeList(enables(0, 0, 0, 0, 0, 0), true).empty());
}

// FirstEnabledMode keeps a mode code (0 FM to 5 CW) only when it is a voice mode, FM to PA, and
// enabled. Otherwise it returns the first enabled voice mode in that order, or 0 when none is.
// Example: with only USB and LSB enabled, mode 4 (PA) gives 2, USB.
TEST(ChannelConversions, FirstEnabledModeKeepsAnEnabledVoiceModeOnly) {
    struct Case {
        RadioOptions options;
        int mode;
        int16_t result;
    };
    const Case cases[] = {
        {enables(0, 1, 0, 0, 0, 1), 5, 1},  // CW falls back even though CW is enabled
        {enables(0, 1, 0, 0, 0, 1), 0, 1},  {enables(0, 1, 0, 0, 0, 1), 1, 1},
        {enables(1, 1, 1, 1, 1, 1), 3, 3},  {enables(1, 1, 1, 1, 1, 1), 4, 4},
        {enables(1, 1, 1, 1, 1, 1), 5, 0},  {enables(0, 0, 1, 1, 0, 0), 3, 3},
        {enables(0, 0, 1, 1, 0, 0), 4, 2},  {enables(0, 0, 0, 0, 1, 0), 5, 4},
        {enables(0, 0, 0, 0, 0, 1), 3, 0},                                      // nothing enabled but CW
        {enables(0, 0, 0, 0, 0, 0), 2, 0},  {enables(0, 1, 1, 0, 0, 0), 7, 1},  // codes outside 0..5
        {enables(0, 1, 1, 0, 0, 0), -1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstEnabledMode(c.options, c.mode), c.result)
            << "mode " << c.mode << " " << c.options.FmEnable << c.options.AmEnable << c.options.UsbEnable
            << c.options.LsbEnable << c.options.PaEnable;
    }
}

// Every group the channel window shows, so that none keeps a mode its details list lacks.
TEST(ChannelConversions, RecheckModesChangesEveryProgrammedChannel) {
    // RecheckModes gives each programmed slot of every shown group, VFOs and memory groups
    // included, a mode its list offers. With AM, USB and CW enabled, FM, LSB and PA channels
    // become AM (1) while USB and CW ones stay. Unlike FirstEnabledMode, an enabled CW is kept.
    Document doc;
    doc.Settings.Options = enables(0, 1, 1, 0, 0, 1);  // AM and USB (and CW) enabled
    // Channel counts are left at 0: the programmed slots decide, not the counts.
    struct Slot {
        int bank, group, channel;
        int16_t valid, mode, after;
    };
    const Slot slots[] = {
        {0, 1, 3, 1, 5, 5},                                                // CW, still enabled, stays
        {0, 1, 7, 1, 2, 2},                                                // USB stays
        {0, 1, 4, 0, 0, 0},                                                // not programmed
        {0, 10, 60, 1, 0, 1}, {1, 1, 1, 1, 3, 1},   {1, 10, 99, 1, 4, 1},  // HAM memory group
        {0, 11, 1, 1, 0, 1},  {0, 12, 47, 1, 0, 1},                        // K and L
        {0, 13, 1, 1, 5, 5},  {0, 14, 99, 1, 0, 1},                        // UK, HF memory group
        {0, 15, 1, 1, 3, 1},  {1, 11, 1, 1, 0, 1},                         // the VFOs
    };
    for (const auto& s : slots) {
        // Store(bank, group, channel) yields a reference to the slot itself, so these writes land
        // in the document.
        ChannelData& ch = doc.Store(s.bank, s.group, s.channel);
        ch.Valid = s.valid;
        ch.Mode = s.mode;
    }
    // The unprogrammed slot keeps mode 0 even though FM is off, because only programmed slots are
    // rechecked.
    RecheckModes(doc);
    for (const auto& s : slots) {
        EXPECT_EQ(doc.Store(s.bank, s.group, s.channel).Mode, s.after) << s.bank << "/" << s.group << "/" << s.channel;
    }

    // CW switched off: its channels fall back to the first voice mode enabled.
    doc.Settings.Options.CwEnable = 0;
    RecheckModes(doc);
    // Channel A 3 held CW; with CW off it takes AM, the first voice mode still enabled.
    EXPECT_EQ(doc.Store(0, 1, 3).Mode, 1);
    // CW alone: the lists offer nothing else, and every channel takes it.
    doc.Settings.Options = enables(0, 0, 0, 0, 0, 1);
    RecheckModes(doc);
    for (const auto& s : slots) {
        // Only programmed slots are expected to take CW; the unprogrammed one keeps its mode.
        if (s.valid == 1) {
            EXPECT_EQ(doc.Store(s.bank, s.group, s.channel).Mode, 5) << s.group << "/" << s.channel;
        }
    }
}

// ---- Tones ---------------------------------------------------------------------------

TEST(ChannelConversions, ToneNumbersAndTheirTexts) {
    // One numbering covers every tone: 0 is Off, 1 to 38 are CTCSS as "C_nnn(Hz)", and 39 to 142
    // are DCS, numbered again from 1 as "D_nnn(codeN)", so tone 56 is D_018. The short text keeps
    // the hertz value, or D followed by the code.
    struct Case {
        int number;
        std::string text;
        std::string shortText;  // as the printed sheet names it
    };
    const Case cases[] = {
        {0, "Off", "Off"},
        {1, "C_001(67.0Hz)", "67.0"},
        {12, "C_012(100.0Hz)", "100.0"},
        {38, "C_038(250.3Hz)", "250.3"},
        {39, "D_001(023N)", "D023N"},
        {56, "D_018(115N)", "D115N"},
        {142, "D_104(754N)", "D754N"},
        {143, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToneText(c.number), c.text) << c.number;
        EXPECT_EQ(ToneShortText(c.number), c.shortText) << c.number;
    }

    // The entry lookups accept only numbers inside their own table: CTCSS 1 to 38 and DCS 1 to
    // 104.
    EXPECT_EQ(CtcssEntry(0), "");
    EXPECT_EQ(CtcssEntry(39), "");
    EXPECT_EQ(DcsEntry(105), "");
}

TEST(ChannelConversions, ToneListsShareOneNumbering) {
    const auto& combined = CombinedToneList();
    const auto& ctcss = CtcssToneList();
    const auto& dcs = DcsToneList();
    // The CTCSS list is the first 39 entries of the combined list and the DCS list the remaining
    // 104. A CTCSS index therefore equals the tone number, and a DCS index is the tone number
    // minus 39.
    ASSERT_EQ(combined.size(), 143u);
    ASSERT_EQ(ctcss.size(), 39u);
    ASSERT_EQ(dcs.size(), 104u);
    for (std::size_t i = 0; i < ctcss.size(); ++i) EXPECT_EQ(ctcss[i], combined[i]) << i;
    for (std::size_t i = 0; i < dcs.size(); ++i) EXPECT_EQ(dcs[i], combined[i + 39]) << i;
    EXPECT_EQ(ToneKindList(), (Strings{"Off", "CTC", "DCS"}));

    // The standard sets ascend strictly and DCS codes use octal digits only, so a slip in
    // either table shows up here.
    double lastHz = 0;
    for (int p = 1; p <= 38; ++p) {
        const std::string e = CtcssEntry(p);
        ASSERT_EQ(e.substr(0, 6), "C_" + std::string(p < 10 ? "00" : "0") + std::to_string(p) + "(");
        // For "C_012(100.0Hz)" the six-character prefix and the three trailing characters "Hz)"
        // are cut, leaving "100.0".
        const double hz = std::stod(e.substr(6, e.size() - 9));
        EXPECT_GT(hz, lastHz) << e;
        lastHz = hz;
    }
    std::string lastCode = "000";
    for (int p = 1; p <= 104; ++p) {
        const std::string e = DcsEntry(p);
        // Each DCS entry is eleven characters, such as "D_001(023N)", with the three-digit code at
        // offset 6. Comparing codes as strings orders them numerically because every code has
        // exactly three digits.
        ASSERT_EQ(e.size(), 11u) << e;
        const std::string code = e.substr(6, 3);
        EXPECT_EQ(code.find_first_not_of("01234567"), std::string::npos) << e;
        EXPECT_GT(code, lastCode) << e;
        lastCode = code;
    }
}

// ---- Roger beep ----------------------------------------------------------------------

TEST(ChannelConversions, RogerChoicesAreOffAndTheUsableSequences) {
    // Of these sequences, 1 and 3 have both a Head1 and a step with a length and are offered; 2
    // lacks Head1 and 4 lacks a sounding step. The language changes only the Off label, and a
    // default RadioSettings offers Off alone.
    RadioSettings s;
    s.Tones[1].Head1 = 1;
    s.Tones[1].Step[14].Length = 5;
    s.Tones[2].Step[1].Length = 5;  // never repeated
    s.Tones[3].Head1 = 2;
    s.Tones[3].Step[1].Length = 1;
    s.Tones[4].Head1 = 1;  // no step sounds
    EXPECT_EQ(RogerChoiceList(s, kEnglish), (Strings{"Off", "1", "3"}));
    EXPECT_EQ(RogerChoiceList(s, kChinese), (Strings{"关", "1", "3"}));
    EXPECT_EQ(RogerChoiceList(RadioSettings{}, kEnglish), Strings{"Off"});
}

}  // namespace
}  // namespace rv38
