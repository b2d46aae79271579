// Everything a user can type: channel frequencies, weather frequencies, the option boxes
// and the number helpers under them.
//
// Input: byte 0 holds switches (bit 0: HF band instead of HAM, bit 1: clamp, bit 2: warn);
// the rest is the typed text. The start-character boxes take it as up to five lines.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/text_util.h"
#include "core/codec/settings_codec.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/weather/weather_rules.h"
#include "core/model/fixed_text.h"
#include "core/model/frequency_text.h"
#include "core/model/radio_settings.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "#0.0000"-style text: an optional minus, digits, a point and exactly `decimals` digits.
bool isFixed(std::string_view text, std::size_t decimals) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0) return false;
    if (text.size() - point - 1 != decimals) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && !isDigit(text[i])) return false;
    }
    return true;
}

double numberOf(std::string_view text) {
    const auto value = ParseNumber(text);
    CHECK(value.has_value());
    return *value;
}

void checkNumberHelpers(std::string_view text) {
    const auto number = ParseNumber(text);
    if (number) {
        CHECK(IsNumeric(text));
        CHECK(std::isfinite(*number));
    }
    if (const auto whole = ParseInt16(text)) {
        CHECK(number.has_value());
        CHECK(*number == *whole);
    }
    const std::string trimmed = TrimAtNul(text);
    CHECK(trimmed.find('\0') == std::string::npos);
    CHECK(text.substr(0, trimmed.size()) == trimmed);
    const std::string blanks = TrimBlanks(text);
    CHECK(blanks.empty() || (blanks.front() != ' ' && blanks.back() != ' '));
}

// The channel window's context for a band; only its band limits and its dialogs are used,
// so one per band lives for the whole run.
AppContext& bandContext(FuzzDialogs& dialogs, bool hf) {
    static AppContext* contexts[2] = {};
    AppContext*& app = contexts[hf ? 1 : 0];
    if (!app) {
        app = new AppContext(dialogs, ScratchPaths());
        app->BandText = hf ? kHfBandText : kHamBandText;
        ReadBandLimits(*app);
    }
    return *app;
}

void checkChannelFrequency(std::string_view text, bool hf, bool clamp, bool warn) {
    static FuzzDialogs dialogs;
    dialogs.messages = 0;
    AppContext& app = bandContext(dialogs, hf);
    const double low = app.BandLowMHz;
    const double high = app.BandHighMHz;

    const std::string checked = CheckFrequencyText(app, text, clamp, warn);
    const auto typed = ParseNumber(text);
    const bool inBand = typed && *typed >= low && *typed <= high;
    if (inBand) {
        // Snapped down to the 10 Hz grid and shown to 100 Hz: never far from what was typed.
        CHECK(isFixed(checked, 4));
        const double value = numberOf(checked);
        CHECK(value >= low && value <= high);
        CHECK(std::fabs(value - *typed) <= 0.00006 + 1e-9);
        CHECK(dialogs.messages == 0);
    } else {
        const double limit = typed && *typed > high ? high : low;
        CHECK(checked == (clamp ? FormatFixed(limit, 4) : std::string()));
        CHECK(dialogs.messages == (warn ? 1 : 0));
    }
    if (!checked.empty()) {
        // What the channel window stores from a checked text shows as that text again.
        const FixedText<8> stored(FrequencyToStored(checked));
        CHECK(StoredToFrequency(stored.str()) == std::optional<std::string>(checked));
    }

    // The text as if it came from a file's frequency field.
    const int before = dialogs.messages;
    const std::string shown = FrequencyCellText(app, text);
    const auto quiet = StoredToFrequency(text);
    if (dialogs.messages != before) {
        CHECK(dialogs.messages == before + 1);
        CHECK(!quiet.has_value());
        CHECK(numberOf(shown) == low);
    } else {
        CHECK(quiet == std::optional<std::string>(shown));
        CHECK(shown.empty() || isFixed(shown, 4));
    }
    (void)FrequencyToStored(text);
}

void checkWeatherFrequency(std::string_view text) {
    const std::string checked = TV_CH_CheckFre(text);
    if (!ParseNumber(text)) {
        CHECK(checked.empty());
        return;
    }
    const double value = numberOf(checked);
    CHECK(value >= 136.0 && value <= 174.0);
    CHECK(TV_CH_CheckFre(checked) == checked);
}

void checkOptionBoxes(std::string_view text) {
    RadioSettings settings;
    const std::string max = CommitMax(settings, text);
    const double volts = numberOf(max);
    CHECK(isFixed(max, 1));
    CHECK(volts >= 1.2 - 1e-9 && volts <= 20.0 + 1e-9);
    CHECK(settings.Options.VoltProtectMax >= 12 && settings.Options.VoltProtectMax <= 200);
    CHECK(ShownMax(settings) == max);
    RadioSettings again;
    CHECK(CommitMax(again, max) == max);
    CHECK(again.Options.VoltProtectMax == settings.Options.VoltProtectMax);

    const std::string offset = CommitTxOffset(settings, text);
    const double mhz = numberOf(offset);
    CHECK(isFixed(offset, 4));
    CHECK(mhz >= 0.0001 - 1e-12 && mhz <= 5.0 + 1e-12);
    CHECK(settings.TxOffset >= 1 && settings.TxOffset <= 50000);
    CHECK(ShownTxOffset(settings) == offset);
    CHECK(CommitTxOffset(again, offset) == offset);
    CHECK(again.TxOffset == settings.TxOffset);

    // Start characters: one box per line.
    std::array<std::string, 5> boxes;
    std::string_view rest = text;
    for (std::size_t i = 0; i < boxes.size() && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\n');
        boxes[i] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    StoreStartChars(settings, boxes);
    const auto shownBoxes = ShownStartChars(settings);
    bool cut = false;  // a NUL ends the text the boxes show
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char c = boxes[i].empty() ? ' ' : boxes[i].front();
        cut = cut || c == '\0';
        CHECK(shownBoxes[i].size() <= 1);
        if (!cut && c != ' ') {
            CHECK(shownBoxes[i] == std::string(1, c));
        }
    }

    for (const char c : text.substr(0, 64)) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool control = u < 32 || u == 127;
        for (const OptionTextBox box : {OptionTextBox::Max, OptionTextBox::TxOffset, OptionTextBox::StartChar}) {
            const char kept = FilterOptionKey(box, c);
            if (kept == 0 || control) continue;
            if (box == OptionTextBox::StartChar) {
                CHECK(kept == c || (c >= 'a' && c <= 'z' && kept == c - 'a' + 'A'));
                // A start character the box takes is one the radio's display can show.
                CHECK(DisplayCode(kept) != 0);
            } else {
                CHECK(kept == c);
                CHECK(isDigit(kept) || kept == '.');
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t switches = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    checkNumberHelpers(text);
    checkChannelFrequency(text, switches & 1, switches & 2, switches & 4);
    checkWeatherFrequency(text);
    checkOptionBoxes(text);
    return 0;
}
