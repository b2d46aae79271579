/*
 * Turns stored and typed channel values into the texts the channel window shows, and back into
 * checked values. Frequencies are parsed from their stored eight-character form and snapped to a
 * 10 Hz grid counted from the lower band limit; out-of-band values are warned about through the
 * application context. Mode lists and mode fallbacks follow the enable flags in the radio options.
 * Tone entries come from the two fixed tables, where a tone number is 0 for off, then 1..38 for
 * CTCSS, then 39 onward for DCS; the tone lists are built once and then shared.
 */
#include "core/editing/channel/channel_conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/editing/tones/tone_rules.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"
#include "core/model/radio_settings.h"
#include "core/model/tones.h"

namespace rv38 {

namespace {

// Shortest text that reads back as the same double ("24.715", "28").
std::string plainNumberText(double value) {
    // 64 characters is far more than any double needs in std::to_chars's shortest round-trip form,
    // so the error branch only guards against the impossible.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

// Separates a field that holds no value from one that holds a bad value, because only the second
// is reported to the user.
enum class StoredKind { Empty, Number, NotNumber };

struct StoredValue {
    StoredKind kind;
    double mhz = 0.0;
};

StoredValue readStored(std::string_view stored) {
    // A field nobody ever wrote reads as 8 blanks; it holds no frequency rather than a bad
    // one, so it is treated like an empty text and raises no message.
    if (stored.empty() || stored == "FFFFFFFF" || stored == "        ") {
        return {StoredKind::Empty};
    }
    if (!IsNumeric(stored)) return {StoredKind::NotNumber};
    // The stored form is left-aligned, so the two integer digits are the first two
    // characters once the padding is gone.
    const std::size_t first = stored.find_first_not_of(" \t");
    const std::size_t last = stored.find_last_not_of(" \t");
    // Trimming first means "271250  " and "  271250" give the same digits, so the point lands
    // after "27" either way.
    const std::string digits(stored.substr(first, last - first + 1));
    const std::size_t head = std::min<std::size_t>(2, digits.size());
    // "28015000" becomes "28.015000", which parses as 28.015; with a single digit the point goes
    // after that digit.
    const std::string withPoint = digits.substr(0, head) + "." + digits.substr(head);
    const auto value = ParseNumber(withPoint);
    if (!value) return {StoredKind::NotNumber};  // e.g. "2.5": the inserted point makes two
    return {StoredKind::Number, *value};
}

void warnOutOfRange(AppContext& app) { app.ask(Msg::FrequencyOutOfRange, Buttons::OK, Icon::Warning); }

// CTCSS tones by position 1..38, in tenths of a hertz.
constexpr std::array<int, kCtcssToneCount> kCtcssTenths = {
    670,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273,
    1318, 1365, 1413, 1462, 1514, 1567, 1622, 1679, 1738, 1799, 1862, 1928, 2035, 2107, 2181, 2257, 2336, 2418, 2503};

// DCS codes by position 1..104, written as the radio's lists write them (octal digits).
constexpr std::array<int, kDcsCodeCount> kDcsCodes = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115, 116, 122, 125,
    131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223, 225, 226, 243, 244, 245, 246,
    251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315, 325, 331, 332, 343, 346, 351, 356, 364, 365,
    371, 411, 412, 413, 423, 431, 432, 445, 446, 452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526,
    532, 546, 565, 606, 612, 624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

constexpr int kCtcssCount = kCtcssToneCount;
constexpr int kDcsCount = kDcsCodeCount;

// Pads only on the left and never shortens, so 8 gives "008" and 754 stays "754".
std::string threeDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

// "88.5" for CTCSS position 8, "023" for DCS position 1 (positions checked by the caller).
std::string ctcssHertz(int position) {
    // Positions are 1-based, so position 1 reads index 0: 670 tenths gives "67" + "." + "0" =
    // "67.0".
    const int tenths = kCtcssTenths[static_cast<std::size_t>(position - 1)];
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
std::string dcsCode(int position) { return threeDigits(kDcsCodes[static_cast<std::size_t>(position - 1)]); }

}  // namespace

// ---- Frequencies ---------------------------------------------------------------------

std::optional<std::string> StoredToFrequency(std::string_view stored) {
    const StoredValue v = readStored(stored);
    if (v.kind == StoredKind::Empty) return std::string{};
    if (v.kind == StoredKind::Number) return FormatFixed(v.mhz, 4);
    return std::nullopt;
}

std::string FrequencyCellText(AppContext& app, std::string_view stored) {
    // An empty stored field gives an empty optional string, not nullopt, so it shows as a blank
    // cell without a message.
    if (auto shown = StoredToFrequency(stored)) return std::move(*shown);
    app.ask(Msg::NotNumeric);
    // The message box comes first, and the cell then shows the lower band limit instead of the
    // unreadable text.
    return plainNumberText(app.BandLowMHz);
}

std::optional<double> StoredFrequencyMHz(std::string_view stored) {
    const StoredValue v = readStored(stored);
    if (v.kind != StoredKind::Number) return std::nullopt;
    return v.mhz;
}

double SnapFrequency(const BandLimits& band, double f) {
    // Whole hertz first, so binary noise in f (27.12345 as 27.1234499...) cannot cost a step.
    const int64_t low = RoundHalfEven(band.low * 1'000'000.0);
    // Both values are rounded to whole hertz before subtracting, so the remainder depends only on
    // the distance from the band's lower limit.
    const int64_t hz = RoundHalfEven(f * 1'000'000.0);
    // Example with low 26.965 MHz and f 27.123456: 27123456 - 26965000 = 158456, rest 6, result
    // 27123450 Hz = 27.12345 MHz.
    const int64_t rest = (hz - low) % 10;
    return static_cast<double>(hz - rest) / 1'000'000.0;
}

double CheckFrequencyRange(AppContext& app, double f, bool clamp, bool warn) {
    const BandLimits band = app.Band();
    if (!band.outside(f)) return SnapFrequency(band, f);
    // A value below the band clamps to the lower limit; any other outside value clamps to the
    // upper limit.
    const double limit = f < band.low ? band.low : band.high;
    if (warn) warnOutOfRange(app);
    return clamp ? limit : 0.0;
}

std::string CheckFrequencyText(AppContext& app, std::string_view value, bool clamp, bool warn) {
    double v;
    if (const auto f = ParseNumber(value)) {
        v = CheckFrequencyRange(app, *f, clamp, warn);
    } else {
        // Text that does not parse is handled as out of range: the same clamp-or-zero choice and
        // the same warning.
        v = clamp ? app.BandLowMHz : 0.0;
        if (warn) warnOutOfRange(app);
    }
    std::string t = FormatFixed(v, 4);
    // A result that formats to zero, such as an unclamped out-of-range value, comes back as an
    // empty string, which the grid treats as an emptied cell.
    if (ParseNumber(t).value_or(0.0) == 0.0) return {};
    return t;
}

// ---- Names ---------------------------------------------------------------------------

std::string GetCHName(int number, int suffix, int group) {
    // The "UK" group holds its 40 channels in slots 1..40, but the radio calls them 41..80.
    if (group == UkGroup(kHfBank) && number <= kUkChannels) number += kUkNumberOffset;
    // Suffix 1 marks the number with a trailing "M"; GetCHID strips a leading "M" instead.
    if (suffix == 0) return std::to_string(number);
    if (suffix == 1) return std::to_string(number) + "M";
    return {};
}

int16_t GetCHID(std::string_view text) {
    const std::string t = TrimAtNul(text);
    std::string_view digits = t;
    // Only a single leading 'M' is removed, so "MM12" fails ParseInt16 and gives 0.
    if (!digits.empty() && digits.front() == 'M') digits.remove_prefix(1);
    // Only whole numbers within 16 bits name a channel.
    return ParseInt16(digits).value_or(0);
}

std::vector<std::string> GroupList(int bank) {
    const std::span<const std::string_view> names = GroupNames(bank);
    // Copies the string views into owned strings, so callers can change their copy of the list.
    return {names.begin(), names.end()};
}

std::vector<std::string> WorkGroupList(int bank) {
    std::vector<std::string> out = GroupList(bank);
    if (!out.empty()) out.pop_back();  // "VFO" is no group the radio can work in
    return out;
}

std::string GroupNameOf(int bank, int number) {
    const std::vector<std::string> list = GroupList(bank);
    // Group numbers are 1-based: number 1 is list entry 0.
    if (number < 1 || number > static_cast<int>(list.size())) return "A";
    return list[static_cast<std::size_t>(number - 1)];
}

// ---- Modes ---------------------------------------------------------------------------

std::vector<std::string> FillModeList(const RadioOptions& options, bool admitPA) {
    std::vector<std::string> out;
    // The order of these pushes sets the list order; list positions are not mode codes, because
    // disabled modes are skipped.
    if (options.FmEnable > 0) out.push_back(ModeText(kModeFM));
    if (options.AmEnable > 0) out.push_back(ModeText(kModeAM));
    if (options.UsbEnable > 0) out.push_back(ModeText(kModeUSB));
    if (options.LsbEnable > 0) out.push_back(ModeText(kModeLSB));
    if (admitPA && options.PaEnable > 0) out.push_back(ModeText(kModePA));
    if (options.CwEnable > 0) out.push_back(ModeText(kModeCW));
    return out;
}

int16_t FirstEnabledMode(const RadioOptions& options, int mode) {
    // CW is left out on purpose: a CW channel always falls back to the first voice mode.
    const std::array<int16_t, 5> enables = {options.FmEnable, options.AmEnable, options.UsbEnable, options.LsbEnable,
                                            options.PaEnable};
    // The array index is the mode code, so a mode passes unchanged only if it is one of the five
    // voice codes and is enabled.
    if (mode >= 0 && mode < static_cast<int>(enables.size()) && enables[static_cast<std::size_t>(mode)] > 0) {
        return static_cast<int16_t>(mode);
    }
    // Example: FM off and AM on, with mode 0 asked for, returns 1.
    for (std::size_t code = 0; code < enables.size(); ++code) {
        if (enables[code] > 0) return static_cast<int16_t>(code);
    }
    // With every voice mode off the result is still FM, even though FM is disabled; RecheckModes
    // turns channels to CW in that case instead.
    return kModeFM;
}

void RecheckModes(Document& doc) {
    const RadioOptions& options = doc.Settings.Options;
    // With no voice mode enabled the lists offer CW alone, and the channels take it.
    const bool voice = options.FmEnable > 0 || options.AmEnable > 0 || options.UsbEnable > 0 || options.LsbEnable > 0 ||
                       options.PaEnable > 0;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (const int slot : ProgrammedSlots(doc.Store, bank, group)) {
                ChannelData& ch = doc.Store(bank, group, slot);
                // A channel keeps a mode that is still enabled, CW as well: a click on
                // another mode's box changes no CW channel.
                if (ch.Mode == kModeCW && options.CwEnable > 0) continue;
                // A CW channel whose CW enable is off reaches this line as well, and takes the
                // first enabled voice mode.
                ch.Mode =
                    !voice && options.CwEnable > 0 ? static_cast<int16_t>(kModeCW) : FirstEnabledMode(options, ch.Mode);
            }
        }
    }
}

// ---- Tones ---------------------------------------------------------------------------

std::string CtcssEntry(int position) {
    if (position < 1 || position > kCtcssCount) return {};
    // Position 8 gives "C_008(88.5Hz)".
    return "C_" + threeDigits(position) + "(" + ctcssHertz(position) + "Hz)";
}

std::string DcsEntry(int position) {
    if (position < 1 || position > kDcsCount) return {};
    return "D_" + threeDigits(position) + "(" + dcsCode(position) + "N)";
}

const std::vector<std::string>& CombinedToneList() {
    // The lambda runs once, on the first call; every later call returns the same vector, so the
    // returned reference stays valid for the whole program.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out{"Off"};
        for (int p = 1; p <= kCtcssCount; ++p) out.push_back(CtcssEntry(p));
        for (int p = 1; p <= kDcsCount; ++p) out.push_back(DcsEntry(p));
        return out;
    }();
    return list;
}

const std::vector<std::string>& CtcssToneList() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out{"Off"};
        for (int p = 1; p <= kCtcssCount; ++p) out.push_back(CtcssEntry(p));
        return out;
    }();
    return list;
}

const std::vector<std::string>& DcsToneList() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (int p = 1; p <= kDcsCount; ++p) out.push_back(DcsEntry(p));
        return out;
    }();
    return list;
}

const std::vector<std::string>& ToneKindList() {
    static const std::vector<std::string> list{"Off", "CTC", "DCS"};
    return list;
}

std::string ToneText(int number) {
    if (number < 0 || number > kLastToneNumber) return {};
    // This direct indexing works because entry 0 is "Off", CTCSS tones follow at 1..38 and DCS
    // tones at 39 onward.
    return CombinedToneList()[static_cast<std::size_t>(number)];
}

std::string ToneShortText(int number) {
    if (number < 0 || number > kLastToneNumber) return {};
    if (number == 0) return CombinedToneList().front();
    // Tone numbers 1..38 are also CTCSS positions, so tone 8 gives "88.5".
    if (number <= kCtcssCount) return ctcssHertz(number);
    std::string code(1, 'D');
    // DCS positions start after the 38 CTCSS tones: tone 39 is DCS position 1, which gives
    // "D023N".
    code += dcsCode(number - kCtcssCount);
    code += 'N';
    return code;
}

// ---- Roger beep ----------------------------------------------------------------------

std::vector<std::string> RogerChoiceList(const RadioSettings& settings, int language) {
    // The first entry is entry 1 of the Off/On label table in the chosen language; the remaining
    // entries are plain sequence numbers, which ChooseRoger parses back.
    std::vector<std::string> out{std::string(kChannelOffOn.text(1, language))};
    for (const int n : UsableSequences(settings)) out.push_back(std::to_string(n));
    return out;
}

}  // namespace rv38
