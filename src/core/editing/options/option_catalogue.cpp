#include "core/editing/options/option_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/tones/tone_rules.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"
#include "core/model/radio_settings.h"

namespace rv38 {
namespace {

using Entries = std::vector<std::string>;
using EntriesFn = Entries (*)(const RadioSettings&, int language);

// ---- Fields -----------------------------------------------------------------------------

// The field a control edits: a 16-bit option, a 16-bit or a byte value of the settings
// record. Exactly one pointer is set (none for the public roger, which has two fields).
struct Field {
    int16_t RadioOptions::*option = nullptr;
    int16_t RadioSettings::*word = nullptr;
    uint8_t RadioSettings::*byte = nullptr;
};

constexpr Field Opt(int16_t RadioOptions::*m) { return Field{m, nullptr, nullptr}; }
constexpr Field Word(int16_t RadioSettings::*m) { return Field{nullptr, m, nullptr}; }
constexpr Field Byte(uint8_t RadioSettings::*m) { return Field{nullptr, nullptr, m}; }

int readField(const RadioSettings& s, const Field& f) {
    if (f.option) return s.Options.*f.option;
    if (f.word) return s.*f.word;
    if (f.byte) return s.*f.byte;
    return 0;
}

void writeField(RadioSettings& s, const Field& f, int value) {
    if (f.option) s.Options.*f.option = static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
    if (f.word) s.*f.word = static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
    if (f.byte) s.*f.byte = static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// ---- Entry lists ------------------------------------------------------------------------

// First entry of the NOG and TOT lists; the other "Off" entries of the window are the
// same English word in both languages.
constexpr LabelTable kOffEntry{{"", "Off", "关"}};

Entries numbers(int first, int last, int step = 1, std::string_view suffix = {}) {
    Entries out;
    for (int n = first; n <= last; n += step) out.push_back(std::to_string(n) + std::string(suffix));
    return out;
}

Entries prepend(std::string_view head, Entries tail) {
    tail.insert(tail.begin(), std::string(head));
    return tail;
}

std::string optionsOff(int language) { return std::string(kOptionsOnOff.text(1, language)); }

Entries onOff(const RadioSettings&, int language) {
    return {optionsOff(language), std::string(kOptionsOnOff.text(2, language))};
}

Entries dwModes(const RadioSettings&, int) { return ModeListWithoutPA(); }

Entries rogerEntries(const RadioSettings& s, int language) {
    Entries out{optionsOff(language)};
    for (const int n : UsableSequences(s)) out.push_back(std::to_string(n));
    return out;
}

Entries publicModes(const RadioSettings& s, int) { return FillModeList(s.Options, true); }

Entries noEntries(const RadioSettings&, int) { return {}; }

// ---- The catalogue ----------------------------------------------------------------------

constexpr LabelTable Fixed(std::string_view text) { return LabelTable{{"", text, text}}; }
constexpr LabelTable Both(std::string_view english, std::string_view chinese) {
    return LabelTable{{"", english, chinese}};
}

struct Def {
    OptionControl control;
    Field field;
    EntriesFn entries;
};

constexpr int Check(int n) { return kCheckIdBase + n; }
constexpr int Combo2(int n) { return kCombo2IdBase + n; }

constexpr int kFirstModeEnableId = Check(5);
constexpr int kLastModeEnableId = Check(10);

const std::vector<Def>& definitions() {
    using A = OptionArea;
    using K = OptionKind;
    // One option a row, as the window lays them out.
    // clang-format off
    static const std::vector<Def> defs = {
        // Left column; row 5 is the "Tx Offset" text box.
        {{37, A::Left, 0, Fixed("CW Beep"), K::Index}, Opt(&RadioOptions::CwBeep),
         [](const RadioSettings&, int l) { return prepend(optionsOff(l), numbers(1, 63)); }},
        {{38, A::Left, 1, Both("CW Frequecy[Hz]", "CW 频率[Hz]"), K::IndexPlus30}, Opt(&RadioOptions::CwFreq),
         [](const RadioSettings&, int) { return numbers(300, 3000, 10); }},
        {{kScanTypeId, A::Left, 2, Fixed("Scan Type"), K::Index}, Opt(&RadioOptions::ScanType),
         [](const RadioSettings&, int) { return Entries{"SQ", "TI"}; }},
        {{41, A::Left, 3, Fixed("FREQ CH "), K::Index}, Opt(&RadioOptions::FreqCh),
         [](const RadioSettings&, int) { return Entries{"Channel", "Frequency"}; }},
        {{24, A::Left, 4, Both("ASQ Level", "ASQ等级"), K::Index}, Word(&RadioSettings::AsqLevel),
         [](const RadioSettings&, int) { return prepend("Off", numbers(1, 9)); }},
        {{42, A::Left, 6, Fixed("Current Menu Page"), K::Number}, Opt(&RadioOptions::MenuPage),
         [](const RadioSettings&, int) { return numbers(1, 39); }},
        {{kRxNrcId, A::Left, 7, Fixed("RX NRC"), K::Index}, Byte(&RadioSettings::RxNrc),
         [](const RadioSettings&, int l) { return prepend(optionsOff(l), numbers(1, 5)); }},
        {{35, A::Left, 8, Fixed("TX NRC"), K::Index}, Byte(&RadioSettings::TxNrc),
         [](const RadioSettings&, int l) { return prepend(optionsOff(l), numbers(1, 5)); }},
        {{43, A::Left, 9, Fixed("Dim"), K::Index}, Opt(&RadioOptions::Dim),
         [](const RadioSettings&, int) { return prepend("Off", numbers(1, 5)); }},
        {{44, A::Left, 10, Fixed("FM DEV"), K::Index}, Opt(&RadioOptions::FmDev),
         [](const RadioSettings&, int) { return Entries{"2.5K", "4K"}; }},
        {{29, A::Left, 11, Both("VoxLevel", "声控等级"), K::Index}, Byte(&RadioSettings::VoxLevel),
         [](const RadioSettings&, int l) { return prepend(optionsOff(l), numbers(1, 9)); }},
        {{30, A::Left, 12, Both("VoxTime", "声控延时"), K::Index}, Byte(&RadioSettings::VoxTime),
         [](const RadioSettings&, int) { return numbers(1, 9); }},
        {{50, A::Left, 13, Fixed("Vox Spk"), K::Index}, Byte(&RadioSettings::VoxSpk), onOff},
        {{31, A::Left, 14, Fixed("Echo Vol"), K::Index}, Byte(&RadioSettings::EchoVol),
         [](const RadioSettings&, int) { return numbers(1, 32); }},
        {{32, A::Left, 15, Fixed("Echo Time"), K::Index}, Byte(&RadioSettings::EchoTime),
         [](const RadioSettings&, int) { return numbers(1, 32); }},
        {{33, A::Left, 16, Both("TDC", "电压保护"), K::Index}, Byte(&RadioSettings::Tdc), onOff},
        {{9, A::Left, 17, Fixed("Tone"), K::Index}, Opt(&RadioOptions::AudioTone),
         [](const RadioSettings&, int) { return Entries{"HI-4K", "LO-3K"}; }},
        {{3, A::Left, 18, Fixed("AGC"), K::Index}, Opt(&RadioOptions::Agc),
         [](const RadioSettings&, int) { return Entries{"SLOW", "FAST"}; }},
        {{10, A::Left, 19, Fixed("NOG"), K::Index}, Opt(&RadioOptions::Nog),
         [](const RadioSettings&, int l) { return prepend(kOffEntry[l], numbers(1, 32)); }},
        // Each step of TOT is 30 seconds.
        {{kTotId, A::Left, 20, Both("TOT", "超时定时器预警[秒]"), K::Index}, Opt(&RadioOptions::Tot),
         [](const RadioSettings&, int l) { return prepend(kOffEntry[l], numbers(30, 600, 30)); }},
        {{61, A::Left, 21, Fixed("CW RX"), K::Index}, Opt(&RadioOptions::CwRx),
         [](const RadioSettings&, int) { return Entries{"CW-U", "CW-L"}; }},
        // Each step of the break-in delay is 10 ms.
        {{62, A::Left, 22, Fixed("CW Bkin"), K::Index}, Opt(&RadioOptions::CwBkin),
         [](const RadioSettings&, int) { return prepend("Off", numbers(10, 1000, 10, "ms")); }},
        {{63, A::Left, 23, Fixed("CW Offset"), K::Index}, Opt(&RadioOptions::CwOffset), onOff},

        // Middle column; the "Max" text box sits between the check boxes and the lists.
        {{kBeepId, A::Middle, 0, Both("Beep", "提示音"), K::Check}, Opt(&RadioOptions::BeepOn), noEntries},
        {{kSwrProtectId, A::Middle, 1, Both("SWR Protect", "驻波保护"), K::Check}, Opt(&RadioOptions::SwrProtect),
         noEntries},
        {{45, A::Middle, 2, Fixed("RFG Display"), K::Index}, Opt(&RadioOptions::RfgDisplay), onOff},
        {{46, A::Middle, 3, Both("Power Display", "Power Displaye"), K::Index}, Opt(&RadioOptions::PowerDisplay),
         onOff},
        {{48, A::Middle, 4, Both("SQL Display", "SQL Displaye"), K::Index}, Byte(&RadioSettings::SqlDisplay), onOff},
        {{49, A::Middle, 5, Both("VOL Display", "VOL Displaye"), K::Index}, Byte(&RadioSettings::VolDisplay), onOff},
        {{kHfPublicId, A::Middle, 6, Fixed("HF Public"), K::Index}, Byte(&RadioSettings::HfPublic),
         [](const RadioSettings&, int) { return Entries{"Off", "On"}; }},
        {{kHamPublicId, A::Middle, 7, Fixed("HAM Public"), K::Index}, Byte(&RadioSettings::HamPublic),
         [](const RadioSettings&, int) { return Entries{"Off", "On"}; }},
        {{64, A::Middle, 8, Fixed("Freq Step"), K::Index}, Byte(&RadioSettings::FreqStep),
         [](const RadioSettings&, int) { return Entries{"100Hz", "1KHz", "5KHz", "10KHz", "100KHz", "1MHz"}; }},

        // Parameters of the public channel.
        {{Combo2(0), A::Public, 0, Fixed("HI-CUT"), K::Index}, Opt(&RadioOptions::PubHiCut), onOff},
        {{Combo2(1), A::Public, 1, Fixed("NB/ANL"), K::Index}, Opt(&RadioOptions::PubNbAnl), onOff},
        {{Combo2(2), A::Public, 2, Fixed("ECHO"), K::Index}, Opt(&RadioOptions::PubEcho), onOff},
        {{Combo2(3), A::Public, 3, Fixed("+10KHz"), K::Index}, Opt(&RadioOptions::PubAdd10K), onOff},
        {{kPublicRogerId, A::Public, 4, Fixed("Roger"), K::PublicRoger}, Field{}, rogerEntries},
        {{kPublicModeId, A::Public, 5, Fixed("Mode"), K::ModeCode}, Opt(&RadioOptions::PubMode), publicModes},

        {{Check(5), A::ModeEnable, 0, Fixed("FM Enable"), K::Check}, Opt(&RadioOptions::FmEnable), noEntries},
        {{Check(6), A::ModeEnable, 1, Fixed("AM Enable"), K::Check}, Opt(&RadioOptions::AmEnable), noEntries},
        {{Check(7), A::ModeEnable, 2, Fixed("USB Enable"), K::Check}, Opt(&RadioOptions::UsbEnable), noEntries},
        {{Check(8), A::ModeEnable, 3, Fixed("LSB Enable"), K::Check}, Opt(&RadioOptions::LsbEnable), noEntries},
        {{Check(9), A::ModeEnable, 4, Fixed("PA Enable"), K::Check}, Opt(&RadioOptions::PaEnable), noEntries},
        {{Check(10), A::ModeEnable, 5, Fixed("CW Enable"), K::Check}, Opt(&RadioOptions::CwEnable), noEntries},

        // Right column.
        {{40, A::Right, 0, Fixed("FIN"), K::Index}, Opt(&RadioOptions::Fin),
         [](const RadioSettings&, int l) { return prepend(optionsOff(l), {"R", "T", "RT"}); }},
        {{57, A::Right, 1, Fixed("FinRange"), K::Index}, Byte(&RadioSettings::FinRange),
         [](const RadioSettings&, int) { return Entries{"500Hz", "5000Hz"}; }},
        {{kMicId, A::Right, 2, Fixed("Mic"), K::Number}, Opt(&RadioOptions::MicGain),
         [](const RadioSettings&, int) { return numbers(1, 36); }},
        {{kMicTypeId, A::Right, 3, Both("MicType", "Mic类型"), K::Index}, Byte(&RadioSettings::MicType),
         [](const RadioSettings&, int) { return Entries{"EL", "DY"}; }},
        {{58, A::Right, 4, Fixed("Vol Path"), K::Index}, Byte(&RadioSettings::VolPath),
         [](const RadioSettings&, int) { return Entries{"MAIN", "MIC", "BOTH"}; }},
        {{65, A::Right, 5, Fixed("CH SAVE"), K::Index}, Byte(&RadioSettings::ChSave), onOff},

        // Dual watch: band 0 is group A, channel 0 is channel 1.
        {{51, A::DwData, 0, Fixed("HF Dw Band"), K::Index}, Byte(&RadioSettings::HfDwBand),
         [](const RadioSettings&, int) {
             return Entries{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
         }},
        {{52, A::DwData, 1, Fixed("HF Dw Chan"), K::Index}, Byte(&RadioSettings::HfDwChan),
         [](const RadioSettings&, int) { return numbers(1, 60); }},
        {{53, A::DwData, 2, Fixed("HF DW Mode"), K::ModeCode}, Byte(&RadioSettings::HfDwMode), dwModes},
        {{54, A::DwData, 3, Fixed("HAM Dw Band"), K::Index}, Byte(&RadioSettings::HamDwBand),
         [](const RadioSettings&, int) { return Entries{"A", "B", "C", "D", "E", "F", "G", "H", "I"}; }},
        {{55, A::DwData, 4, Fixed("HAM Dw Chan"), K::Index}, Byte(&RadioSettings::HamDwChan),
         [](const RadioSettings&, int) { return numbers(1, 60); }},
        {{56, A::DwData, 5, Fixed("HAM DW Mode"), K::ModeCode}, Byte(&RadioSettings::HamDwMode), dwModes},
    };
    // clang-format on
    return defs;
}

const Def* findDef(int id) {
    for (const Def& d : definitions()) {
        if (d.control.id == id) return &d;
    }
    return nullptr;
}

int positionOf(const Entries& entries, std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (entries[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// The number an entry's text stands for. A text that is no number stores 0 rather than
// leave the field as it was, so the field never keeps a value its list did not show.
int entryNumber(std::string_view text) { return ParseInt16(text).value_or(0); }

bool isOptionsOff(std::string_view text) {
    return text == kOptionsOnOff.text(1, kEnglish) || text == kOptionsOnOff.text(1, kChinese);
}

// Mode enables other than `id` that count as checked.
bool anotherModeEnabled(const RadioSettings& s, int id) {
    for (int other = kFirstModeEnableId; other <= kLastModeEnableId; ++other) {
        if (other != id && readField(s, findDef(other)->field) > 0) return true;
    }
    return false;
}

}  // namespace

const std::vector<OptionControl>& OptionCatalogue() {
    static const std::vector<OptionControl> controls = [] {
        std::vector<OptionControl> out;
        for (const Def& d : definitions()) out.push_back(d.control);
        return out;
    }();
    return controls;
}

const OptionControl* FindOption(int id) {
    for (const OptionControl& c : OptionCatalogue()) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::vector<std::string> OptionEntries(const OptionControl& control, const RadioSettings& settings, int language) {
    const Def* def = findDef(control.id);
    return def ? def->entries(settings, language) : Entries{};
}

int ShownOption(const OptionControl& control, const RadioSettings& settings, const std::vector<std::string>& entries) {
    const Def* def = findDef(control.id);
    if (!def) return 0;
    if (control.kind == OptionKind::Check) {
        const int v = readField(settings, def->field);
        return v == 1 ? 1 : v == 0 ? 0 : control.checkFallback;
    }
    // A list that offers nothing (every mode disabled) has no entry to select.
    if (entries.empty()) return -1;

    const int count = static_cast<int>(entries.size());
    int position = -1;
    switch (control.kind) {
        case OptionKind::Index:
        case OptionKind::IndexPlus30: {
            const int v = readField(settings, def->field) - (control.kind == OptionKind::IndexPlus30 ? 30 : 0);
            position = v >= 0 && v < count ? v : -1;
            break;
        }
        case OptionKind::Number: position = positionOf(entries, std::to_string(readField(settings, def->field))); break;
        case OptionKind::ModeCode: {
            // A code outside the mode list counts as FM; PA has no entry in the dual-watch
            // lists, so a stored PA shows the first entry there.
            const int code = readField(settings, def->field);
            position = positionOf(entries, ModeText(code));
            break;
        }
        case OptionKind::PublicRoger: {
            const RadioOptions& o = settings.Options;
            if (o.PubRogerOn != 0) position = positionOf(entries, std::to_string(o.PubRoger), 1);
            break;
        }
        case OptionKind::Check: break;
    }
    return position >= 0 ? position : 0;
}

std::string OptionValueText(const OptionControl& control, const RadioSettings& settings, int language) {
    const Def* def = findDef(control.id);
    if (!def) return {};
    auto unlisted = [](int v) { return '(' + std::to_string(v) + ')'; };
    if (control.kind == OptionKind::PublicRoger) {
        const RadioOptions& o = settings.Options;
        if (o.PubRogerOn == 0) return optionsOff(language);
        const std::string n = std::to_string(o.PubRoger);
        return positionOf(def->entries(settings, language), n, 1) > 0 ? n : unlisted(o.PubRoger);
    }
    const int v = readField(settings, def->field);
    switch (control.kind) {
        case OptionKind::Check:
            return v == 0 || v == 1 ? std::string(kOptionsOnOff.text(v + 1, language)) : unlisted(v);
        case OptionKind::Index:
        case OptionKind::IndexPlus30: {
            const Entries entries = def->entries(settings, language);
            const int p = v - (control.kind == OptionKind::IndexPlus30 ? 30 : 0);
            return p >= 0 && p < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(p)] : unlisted(v);
        }
        case OptionKind::Number: {
            const Entries entries = def->entries(settings, language);
            return positionOf(entries, std::to_string(v)) >= 0 ? std::to_string(v) : unlisted(v);
        }
        // A mode that is switched off has no entry, but the radio still gets it: its name.
        case OptionKind::ModeCode: return v >= 0 && v < kModeCount ? ModeText(v) : unlisted(v);
        case OptionKind::PublicRoger: break;
    }
    return unlisted(v);
}

OptionStored SaveOptFeat(Document& doc, int id, int position, const std::string& text) {
    OptionStored result;
    const Def* def = findDef(id);
    if (!def) return result;
    result.stored = true;
    RadioSettings& s = doc.Settings;

    switch (def->control.kind) {
        case OptionKind::Index:
            if (id == kRxNrcId && position == 1) s.RxComp = 0;  // RX NRC level 1 runs without compander
            if (id == kHfPublicId || id == kHamPublicId) {
                const int bank = id == kHfPublicId ? kHfBank : kHamBank;
                if (position != readField(s, def->field)) {
                    CopyPublicToBank(doc, bank, position);
                    result.publicBank = bank;
                }
            }
            writeField(s, def->field, position);
            break;
        case OptionKind::IndexPlus30: writeField(s, def->field, position + 30); break;
        case OptionKind::Number: writeField(s, def->field, entryNumber(text)); break;
        case OptionKind::ModeCode: writeField(s, def->field, ModeCode(text)); break;
        case OptionKind::Check: {
            int state = position != 0 ? 1 : 0;
            const bool modeEnable = id >= kFirstModeEnableId && id <= kLastModeEnableId;
            // The radio needs at least one mode: the last checked enable cannot be cleared.
            if (modeEnable && state == 0 && !anotherModeEnabled(s, id)) state = 1;
            writeField(s, def->field, state);
            if (modeEnable) {
                RecheckModes(doc);
                result.modeEnablesChanged = true;
                result.checkState = state;
            }
            break;
        }
        case OptionKind::PublicRoger: {
            const std::optional<int16_t> n = isOptionsOff(text) ? std::nullopt : ParseInt16(text);
            if (n) {
                s.Options.PubRogerOn = 1;
                s.Options.PubRoger = *n;
            } else {
                s.Options.PubRogerOn = 0;  // the sequence number is kept for switching on again
            }
            break;
        }
    }
    return result;
}

void CopyPublicToBank(Document& doc, int bank, int value) {
    // Every channel of the bank follows the flag: all 60 slots of a lettered group, the whole
    // memory group and the VFO. An empty slot holds no channel and is left as it is.
    for (int group = 1; group <= GroupCount(bank); ++group) {
        for (int slot : ProgrammedSlots(doc.Store, bank, group)) {
            doc.Store(bank, group, slot).Public = static_cast<int16_t>(value);
        }
    }
}

// ---- Text boxes -------------------------------------------------------------------------

namespace {

// Clamps a typed number into its range, shows it with the given decimals and returns the
// shown text and its value scaled to the stored unit.
std::pair<std::string, long long> commitNumber(std::string_view text, double low, double high, double otherwise,
                                               int decimals, double scale) {
    const double value = std::clamp(ParseNumber(text).value_or(otherwise), low, high);
    std::string shown = FormatFixed(value, decimals);
    const long long stored = std::llround(ParseNumber(shown).value_or(otherwise) * scale);
    return {std::move(shown), stored};
}

}  // namespace

std::string CommitMax(RadioSettings& settings, std::string_view text) {
    auto [shown, stored] = commitNumber(text, 1.2, 20.0, 20.0, 1, 10.0);
    settings.Options.VoltProtectMax = static_cast<int16_t>(stored);
    return shown;
}

std::string ShownMax(const RadioSettings& settings) { return FormatFixed(settings.Options.VoltProtectMax / 10.0, 1); }

std::string CommitTxOffset(RadioSettings& settings, std::string_view text) {
    auto [shown, stored] = commitNumber(text, 0.0001, 5.0, 5.0, 4, 10000.0);
    settings.TxOffset = static_cast<int32_t>(stored);
    return shown;
}

std::string ShownTxOffset(const RadioSettings& settings) { return FormatFixed(settings.TxOffset / 10000.0, 4); }

std::array<std::string, 5> ShownStartChars(const RadioSettings& settings) {
    std::string text = TrimAtNul(settings.Options.PowerOnText.str());
    text.resize(5, ' ');
    std::array<std::string, 5> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (text[i] != ' ') boxes[i] = std::string(1, text[i]);
    }
    return boxes;
}

void StoreStartChars(RadioSettings& settings, const std::array<std::string, 5>& boxes) {
    std::string text;
    for (const std::string& box : boxes) text += box.empty() ? ' ' : box.front();
    settings.Options.PowerOnText = text;
}

char FilterOptionKey(OptionTextBox box, char typed) {
    const unsigned char c = static_cast<unsigned char>(typed);
    // Ctrl+X, Ctrl+V and Ctrl+C: nothing reaches the boxes through the clipboard.
    if (c == 24 || c == 22 || c == 3 || c > 127) return 0;
    if (c < 32 || c == 127) return typed;  // backspace and the other editing keys
    const bool digit = c >= '0' && c <= '9';
    switch (box) {
        case OptionTextBox::Max:
        case OptionTextBox::TxOffset: return digit || c == '.' ? typed : 0;
        case OptionTextBox::StartChar:
            if (digit || (c >= 'A' && c <= 'Z') || c == '-') return typed;
            if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
            return 0;
    }
    return 0;
}

}  // namespace rv38
