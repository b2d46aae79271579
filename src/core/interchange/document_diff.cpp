#include "core/interchange/document_diff.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"
#include "core/codec/channel_codec.h"
#include "core/codec/memory_map.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/tones/tone_rules.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/interchange/compare_texts.h"
#include "core/model/bands.h"

namespace rv38 {
namespace {

constexpr std::string_view kArrow = " → ";

// Numbered labels of the roger-beep window.
constexpr int kRogerBeepCaption = 29000;
constexpr int kRepeatLabel = 29002;
constexpr int kPauseLabel = 29003;
constexpr int kToneFrequencyLabel = 29004;
constexpr int kToneLengthLabel = 29005;
constexpr int kFirstStepLabel = 29100;
constexpr int kRepeatOff = 29200;
constexpr int kNoTone = 29201;
// The lists of the roger-beep window: codes 0..255, ten milliseconds or ten hertz a code;
// frequencies from code 40 (400 Hz) up; up to ten repetitions.
constexpr int kLastToneCode = 255;
constexpr int kLowestFrequencyCode = 40;
constexpr int kUnitsPerCode = 10;
constexpr int kMostRepeats = 10;

// The list of TOT counts in seconds without saying so in English; the Chinese label has
// the unit in brackets.
constexpr int kTotId = 11;
constexpr LabelTable kTotUnit{{"", "s", ""}};
// The "Max" box holds volts.
constexpr std::string_view kVoltUnit = "V";

// Values a write sends that no window shows or names: the data file's names are all they
// have.
constexpr std::pair<std::string_view, int16_t RadioOptions::*> kHiddenOptions[] = {
    {"BandHigh", &RadioOptions::BandHigh},   {"BandFlagA", &RadioOptions::BandFlagA},
    {"BandFlagB", &RadioOptions::BandFlagB}, {"BandFlagC", &RadioOptions::BandFlagC},
    {"PubFlag", &RadioOptions::PubFlag},
};

// A stored text between quotes, without the blanks and NULs that pad it; quotes,
// backslashes and bytes outside printable ASCII are escaped, so every byte that counts
// shows and a line stays one line.
std::string QuotedText(std::string_view bytes) {
    const std::size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(0, end + 1);
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// A channel frequency as the grid shows it ("" when it shows none); a text that is no
// number, quoted.
template <std::size_t N>
std::string FrequencyText(const FixedText<N>& stored) {
    const std::string raw = stored.str();
    return StoredToFrequency(raw).value_or(QuotedText(raw));
}

// A stored value for which the window has no entry to show.
std::string Unlisted(int v) { return '(' + std::to_string(v) + ')'; }

// Entry `v` of a list, or the value itself when the list has no such entry.
std::string EntryOf(const std::vector<std::string>& entries, int v) {
    return v >= 0 && v < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(v)] : Unlisted(v);
}
std::string EntryOf(const LabelList& list, int v, int language) {
    return v == 0 || v == 1 ? std::string(list.text(v + 1, language)) : Unlisted(v);
}

// "A".."VFO" for a group the bank has, the number for any other entry of a per-group array.
std::string GroupLabel(int bank, int group) {
    const auto names = GroupNames(bank);
    if (group >= 1 && group <= static_cast<int>(names.size())) return std::string(names[group - 1]);
    return std::to_string(group);
}

std::string GroupPlace(int bank, int group) { return std::string(kBankNames[bank]) + ' ' + GroupLabel(bank, group); }

// A label as the window shows it, and the unit it carries at its end in brackets:
// "Frequency[Hz]" is "Frequency" in hertz.
struct Label {
    std::string text;
    std::string unit;
};
Label SplitLabel(std::string_view label) {
    const std::size_t open = label.rfind('[');
    if (!label.ends_with(']') || open == std::string_view::npos || open == 0) return {TrimBlanks(label), {}};
    return {TrimBlanks(label.substr(0, open)), std::string(label.substr(open + 1, label.size() - open - 2))};
}

// The unit follows a number, never a word: "30 s", but "Off".
std::string WithUnit(std::string value, std::string_view unit) {
    const bool number = !value.empty() && value.front() >= '0' && value.front() <= '9';
    if (number && !unit.empty()) value.append(" ").append(unit);
    return value;
}

// The two documents, the language and the differences found so far.
class Comparison {
public:
    Comparison(const Document& a, const Document& b, int language, CompareScope scope)
        : a(a), b(b), language(language), scope(scope) {}

    const Document& a;
    const Document& b;
    const int language;
    const CompareScope scope;
    std::vector<Difference> out;

    std::string text(const LabelTable& t) const { return std::string(t[language]); }
    // The parts of a "what", with the language's separator between them.
    std::string join(std::initializer_list<std::string_view> parts) const {
        std::string what;
        for (const std::string_view part : parts) {
            if (part.empty()) continue;
            if (!what.empty()) what += text(kCompareSeparator);
            what += part;
        }
        return what;
    }

    // A line when the two shown values differ.
    void pair(const std::string& what, std::string_view unit, std::string first, std::string second) {
        first = shown(std::move(first), unit);
        second = shown(std::move(second), unit);
        if (first != second) {
            out.push_back({Difference::Kind::Changed, what, std::move(first), std::move(second), std::string(unit)});
        }
    }
    // A line when `show` shows the two documents differently.
    template <class Show>
    void value(const std::string& what, std::string_view unit, Show&& show) {
        pair(what, unit, show(a), show(b));
    }
    // Programmed (or used) on one side only: added or deleted, with its frequency.
    void presence(const std::string& what, bool inA, bool inB, const std::string& shownA, const std::string& shownB) {
        if (inA && !inB) out.push_back({Difference::Kind::Deleted, what, shownA, {}, {}});
        if (!inA && inB) out.push_back({Difference::Kind::Added, what, {}, shownB, {}});
    }

private:
    std::string shown(std::string value, std::string_view unit) const {
        return value.empty() ? text(kCompareEmptyValue) : WithUnit(std::move(value), unit);
    }
};

// ---- The channel window ---------------------------------------------------------------

// A tone as the details panel shows it: the tone of its direction while tones are on, in
// the list of its kind, "Off" otherwise, whatever the kind list shows then. Kind, number
// and the switch shared by both directions are one choice of the user's, and one line.
std::string ToneChoice(const ChannelData& ch, int DetailsView::*tone) {
    const int number = ShowDetails(ch).*tone;
    if (number == 0) return ToneShortText(0);
    const std::string shown = ToneShortText(number);
    return shown.empty() ? Unlisted(number) : shown;
}

void CompareChannel(Comparison& c, const std::string& place, int bank, int group, const ChannelData& x,
                    const ChannelData& y) {
    const int language = c.language;
    auto item = [&](std::string_view label, auto&& show) { c.pair(c.join({place, label}), {}, show(x), show(y)); };
    auto detail = [&](int label) { return kDetailLabels[static_cast<std::size_t>(label)][language]; };
    auto offOn = [&](int16_t ChannelData::*field) {
        return [&c, field](const ChannelData& ch) { return EntryOf(kChannelOffOn, ch.*field, c.language); };
    };

    item(kChannelHeader[language], [](const ChannelData& ch) { return std::to_string(ch.ChNo); });
    const bool memory = group == MemoryGroup(bank);
    item(memory ? kMemFreqHeader : kChFreqHeader, [](const ChannelData& ch) { return FrequencyText(ch.TxFreq); });
    // The memory grid hides the VFO column: a memory channel receives on the frequency it
    // shows, and storing that frequency stores both. Only a receive frequency of its own,
    // which no window makes but a write sends, is a line of its own.
    auto ownReceive = [](const ChannelData& ch) { return FrequencyText(ch.RxFreq) != FrequencyText(ch.TxFreq); };
    if (!memory || ownReceive(x) || ownReceive(y)) {
        item(kVfoFreqHeader, [](const ChannelData& ch) { return FrequencyText(ch.RxFreq); });
    }
    item(detail(Detail::RxToneKind), [](const ChannelData& ch) { return ToneChoice(ch, &DetailsView::rxCombined); });
    item(detail(Detail::TxToneKind), [](const ChannelData& ch) { return ToneChoice(ch, &DetailsView::txCombined); });
    // The VFO has one bit for being there and for scanning. A write sets it for a programmed
    // VFO whatever its scan choice, and a read gives a programmed VFO whatever the bit says:
    // what the radio holds there cannot be told from the documents.
    if (c.scope == CompareScope::Document || group != VfoGroup(bank)) {
        item(detail(Detail::Scan), [&](const ChannelData& ch) { return EntryOf(kDelAdd, ch.Scan, language); });
    }
    item(detail(Detail::Busy), offOn(&ChannelData::Busy));
    item(detail(Detail::Repeater), [&](const ChannelData& ch) {
        if (ch.RepOn == 0) return std::string(kChannelOffOn.text(1, language));
        return ch.RepShift == 1 || ch.RepShift == 2 ? std::string(kRepeaterEntries[ch.RepShift])
                                                    : Unlisted(ch.RepShift);
    });
    item(detail(Detail::Public), offOn(&ChannelData::Public));
    item(detail(Detail::HiCut), offOn(&ChannelData::HiCut));
    item(detail(Detail::NbAnl), offOn(&ChannelData::NbAnl));
    item(detail(Detail::Echo), offOn(&ChannelData::Echo));
    item(detail(Detail::Add10K), offOn(&ChannelData::Add10K));
    item(detail(Detail::Mode), [](const ChannelData& ch) {
        return ch.Mode >= 0 && ch.Mode < kModeCount ? ModeText(ch.Mode) : Unlisted(ch.Mode);
    });
    // The roger list offers the usable sequences of the channel's own document.
    auto roger = [&](const ChannelData& ch, const RadioSettings& settings) {
        if (ch.RogerOn == 0) return std::string(kChannelOffOn.text(1, language));
        return IsUsableSequence(settings, ch.Roger) ? std::to_string(ch.Roger) : Unlisted(ch.Roger);
    };
    c.pair(c.join({place, detail(Detail::Roger)}), {}, roger(x, c.a.Settings), roger(y, c.b.Settings));
    item(detail(DetailLabel::Uk), offOn(&ChannelData::UkEnable));
}

// A slot by the label of its row in the grid: "HAM MEM 2M" in a memory group, "HF UK 1" for
// the UK group's first row; the CSV export names the same bank, group and number. A slot
// the grid has no row for (UK slots 41 to 60) by its number in parentheses.
std::string SlotPlace(int bank, int group, int slot) {
    const int suffix = group == MemoryGroup(bank) ? 1 : 0;
    const std::string name = slot <= GridRows(bank, group) ? GetCHName(slot, suffix, 0) : Unlisted(slot);
    return GroupPlace(bank, group) + ' ' + name;
}

void CompareChannels(Comparison& c, int bank, int group) {
    for (int slot = 1; slot <= GroupSize(bank, group); ++slot) {
        const ChannelData& x = c.a.Store(bank, group, slot);
        const ChannelData& y = c.b.Store(bank, group, slot);
        const bool inA = x.Valid == 1;
        const bool inB = y.Valid == 1;
        if (!inA && !inB) continue;
        const std::string place = SlotPlace(bank, group, slot);
        if (inA && inB) {
            CompareChannel(c, place, bank, group, x, y);
        } else {
            c.presence(place, inA, inB, FrequencyText(x.TxFreq), FrequencyText(y.TxFreq));
        }
    }
}

// The panel keeps its two unlabelled dual-watch lists in every group, but in the HF VFO
// and the HAM memory group they select nothing: the values stored there show nowhere.
bool ShowsDualWatch(int bank, int group) {
    if (group > GroupCount(bank)) return false;
    return !(bank == kHfBank && group == VfoGroup(bank)) && !(bank == kHamBank && group == MemoryGroup(bank));
}

// The settings of a group's panel, for the groups that show them or whose values a write
// sends: Group Valid, the emergency channels and their modes of the lettered groups (and the
// few more groups the radio keeps them for), the dual-watch channels where the panel shows
// them, and the group channel, which no window shows but a write sends.
void CompareGroupSettings(Comparison& c, int bank, int group) {
    namespace m = memmap;
    const std::string place = GroupPlace(bank, group);
    auto item = [&](const std::string& label, auto&& show) {
        c.value(c.join({place, label}), {}, [&](const Document& d) { return show(d.Settings.Options); });
    };
    auto number = [&](PerGroup<int16_t> RadioOptions::*field) {
        return [=](const RadioOptions& o) { return std::to_string((o.*field)[bank][group]); };
    };
    auto mode = [&](PerGroup<int16_t> RadioOptions::*field) {
        return [=](const RadioOptions& o) {
            const int code = (o.*field)[bank][group];
            return code >= 0 && code < kModeCount ? ModeText(code) : Unlisted(code);
        };
    };
    if (group <= m::kGroupValidGroups) {
        // The panel's list is "Off", "On" in both languages.
        item(c.text(kGroupValidLabel), [&](const RadioOptions& o) {
            const int v = o.GroupValid[bank][group];
            return v == 0 ? std::string("Off") : v == 1 ? std::string("On") : Unlisted(v);
        });
    }
    if (group <= (bank == kHfBank ? m::kHfEmgGroups : m::kHamEmgGroups)) {
        item(c.text(kEmgLabel) + "1", number(&RadioOptions::EmgCh1));
        item(c.text(kEmgModeLabel) + "1", mode(&RadioOptions::EmgMode1));
        item(c.text(kEmgLabel) + "2", number(&RadioOptions::EmgCh2));
        item(c.text(kEmgModeLabel) + "2", mode(&RadioOptions::EmgMode2));
    }
    if (ShowsDualWatch(bank, group)) {
        item(c.text(kDwLabel) + "1", number(&RadioOptions::DwCh1));
        item(c.text(kDwLabel) + "2", number(&RadioOptions::DwCh2));
    }
    if (group <= m::kGroupChGroups) item(c.text(kCompareGroupChannel), number(&RadioOptions::GroupCh));
}

void CompareChannelWindow(Comparison& c) {
    // The band the window shows goes to the radio as its working band.
    if (c.scope == CompareScope::Radio) {
        c.value(c.text(kSelectBandLabel), {}, [](const Document& d) {
            const int band = d.Settings.WorkBand;
            return band == kHfBank || band == kHamBank ? std::string(kBankNames[band]) : Unlisted(band);
        });
    }
    for (int bank = 0; bank < kBankCount; ++bank) {
        const std::string bankName(kBankNames[bank]);
        c.value(c.join({bankName, c.text(kWorkGroupLabel)}), {}, [bank](const Document& d) {
            const RadioOptions& o = d.Settings.Options;
            const int work = bank == kHfBank ? o.HfWorkGroup : o.HamWorkGroup;
            const std::vector<std::string> groups = WorkGroupList(bank);
            return work >= 1 && work <= static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(work - 1)]
                                                                        : Unlisted(work);
        });
        // The hidden lists of the options window name the current memory channels.
        c.value(bankName + " Current MEM", {}, [bank](const Document& d) {
            return std::to_string(bank == kHfBank ? d.Settings.HfCurrentMem : d.Settings.HamCurrentMem);
        });
        for (int group = 1; group <= kMaxGroups; ++group) {
            CompareGroupSettings(c, bank, group);
            if (group <= GroupCount(bank)) CompareChannels(c, bank, group);
        }
    }
}

// ---- The options window ---------------------------------------------------------------

void CompareOptionsWindow(Comparison& c) {
    const int language = c.language;
    c.value(c.text(kStartCharLabel), {}, [](const Document& d) {
        std::string text;
        for (const std::string& box : ShownStartChars(d.Settings)) text += box.empty() ? ' ' : box.front();
        return QuotedText(text);
    });
    auto txOffset = [&] {
        c.value(c.text(kTxOffsetLabel), kMhzUnit, [](const Document& d) { return ShownTxOffset(d.Settings); });
    };
    auto max = [&] { c.value(c.text(kMaxLabel), kVoltUnit, [](const Document& d) { return ShownMax(d.Settings); }); };
    // The two text boxes stand among the lists: "Tx Offset" as row 5 of the left column,
    // "Max" below the middle column's check boxes.
    constexpr int kTxOffsetRow = 5;
    constexpr int kFirstRowBelowMax = 2;
    bool txOffsetDone = false;
    bool maxDone = false;
    for (const OptionControl& control : OptionCatalogue()) {
        if (!txOffsetDone && control.area == OptionArea::Left && control.row > kTxOffsetRow) {
            txOffset();
            txOffsetDone = true;
        }
        if (!maxDone && control.area == OptionArea::Middle && control.row >= kFirstRowBelowMax) {
            max();
            maxDone = true;
        }
        Label label = SplitLabel(control.label[language]);
        if (control.id == kTotId && label.unit.empty()) label.unit = c.text(kTotUnit);
        // The public channel's lists carry the labels of the channel window's: the frame says whose.
        const std::string what =
            control.area == OptionArea::Public ? c.join({c.text(kPublicFrame), label.text}) : label.text;
        c.value(what, label.unit, [&](const Document& d) { return OptionValueText(control, d.Settings, language); });
    }
    if (!txOffsetDone) txOffset();
    if (!maxDone) max();

    for (const auto& [name, field] : kHiddenOptions) {
        c.value(c.text(kCompareHiddenValue) + ' ' + std::string(name), {},
                [member = field](const Document& d) { return std::to_string(d.Settings.Options.*member); });
    }
    c.value(c.text(kCompareModel), {},
            [](const Document& d) { return TrimBlanks(TrimAtNul(d.Settings.Model.ModelName.str())); });
}

// ---- The roger-beep window ------------------------------------------------------------

std::string CodeText(int code, int emptyLabel, int language, int lowest = 0) {
    if (code == 0 && emptyLabel != 0) return LabelById(emptyLabel, language);
    if (code < lowest || code > kLastToneCode) return Unlisted(code);
    return std::to_string(code * kUnitsPerCode);
}

void CompareToneWindow(Comparison& c) {
    const int language = c.language;
    const Label repeat = SplitLabel(LabelById(kRepeatLabel, language));
    const Label pause = SplitLabel(LabelById(kPauseLabel, language));
    const Label frequency = SplitLabel(LabelById(kToneFrequencyLabel, language));
    const Label length = SplitLabel(LabelById(kToneLengthLabel, language));
    for (int n = 1; n <= kToneSequences; ++n) {
        const std::string place = LabelById(kRogerBeepCaption, language) + ' ' + std::to_string(n);
        c.value(c.join({place, repeat.text}), repeat.unit, [&](const Document& d) {
            const int v = d.Settings.Tones[n].Head1;
            if (v == 0) return LabelById(kRepeatOff, language);
            return v > 0 && v <= kMostRepeats ? std::to_string(v) : Unlisted(v);
        });
        c.value(c.join({place, pause.text}), pause.unit,
                [&](const Document& d) { return CodeText(d.Settings.Tones[n].Head2, 0, language); });
        for (int step = 1; step <= kToneSteps; ++step) {
            const std::string row = LabelById(kFirstStepLabel + step - 1, language);
            c.value(c.join({place, row, frequency.text}), frequency.unit, [&](const Document& d) {
                return CodeText(d.Settings.Tones[n].Step[step].Tone, kNoTone, language, kLowestFrequencyCode);
            });
            c.value(c.join({place, row, length.text}), length.unit,
                    [&](const Document& d) { return CodeText(d.Settings.Tones[n].Step[step].Length, 0, language); });
        }
    }
}

// ---- The weather window ---------------------------------------------------------------

void CompareWeatherWindow(Comparison& c) {
    const int language = c.language;
    const std::string caption = c.text(kWeatherCaption);
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        const BroadcastCh& x = c.a.Settings.Broadcast[i];
        const BroadcastCh& y = c.b.Settings.Broadcast[i];
        const bool inA = x.Used == 1;
        const bool inB = y.Used == 1;
        // The last row is the VFO's.
        const std::string place = caption + ' ' + (i == kBroadcastEntries ? std::string("VFO") : std::to_string(i));
        if (!(inA && inB)) {
            c.presence(place, inA, inB, WeatherFrequencyText(x.Freq), WeatherFrequencyText(y.Freq));
            continue;
        }
        c.pair(c.join({place, c.text(kWeatherFrequencyHeader)}), {}, WeatherFrequencyText(x.Freq),
               WeatherFrequencyText(y.Freq));
        c.pair(c.join({place, c.text(kWeatherBandwidthHeader)}), {},
               EntryOf(WeatherColumnEntries(3, language), x.Bandwidth),
               EntryOf(WeatherColumnEntries(3, language), y.Bandwidth));
        c.pair(c.join({place, c.text(kWeatherScanHeader)}), {}, EntryOf(WeatherColumnEntries(4, language), x.ScanAdd),
               EntryOf(WeatherColumnEntries(4, language), y.ScanAdd));
    }
    c.value(c.text(kCurrentWeatherLabel), {},
            [](const Document& d) { return std::to_string(d.Settings.Options.WxChannel + 1); });
    constexpr WeatherSetting kSettings[] = {WeatherSetting::Alert, WeatherSetting::Scan, WeatherSetting::Vfo,
                                            WeatherSetting::Display, WeatherSetting::Sql};
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const WeatherSetting setting = kSettings[i];
        c.value(c.join({caption, kWeatherSettingLabels[i]}), {}, [&](const Document& d) {
            return EntryOf(WeatherSettingEntries(setting, language), WeatherSettingField(d.Settings, setting));
        });
    }
}

std::vector<Difference> Compare(const Document& a, const Document& b, int language, CompareScope scope) {
    Comparison c(a, b, language, scope);
    CompareChannelWindow(c);
    CompareOptionsWindow(c);
    CompareToneWindow(c);
    CompareWeatherWindow(c);
    return std::move(c.out);
}

// What the radio holds after a write of `doc`, as a read would bring it into `base`: the
// image a write sends, decoded and brought into range as after a read.
Document AsTheRadioHoldsIt(const Document& doc, const Document& base) {
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    Document held = base;
    DecodeDocument(image, held);
    BringIntoRange(held);
    return held;
}

}  // namespace

std::vector<Difference> CompareDocuments(const Document& a, const Document& b, int language, CompareScope scope) {
    if (language != kChinese) language = kEnglish;
    if (scope == CompareScope::Radio) {
        // Both read back into the same document, so that what does not travel is alike.
        return Compare(AsTheRadioHoldsIt(a, a), AsTheRadioHoldsIt(b, a), language, scope);
    }
    return Compare(a, b, language, scope);
}

std::string DifferenceLine(const Difference& d, int language) {
    if (language != kChinese) language = kEnglish;
    auto withValue = [](std::string line, const std::string& v) { return v.empty() ? line : line + ' ' + v; };
    switch (d.kind) {
        case Difference::Kind::Added: return withValue(d.what + ' ' + std::string(kCompareAdded[language]), d.second);
        case Difference::Kind::Deleted:
            return withValue(d.what + ' ' + std::string(kCompareDeleted[language]), d.first);
        case Difference::Kind::Changed: break;
    }
    // A unit both values carry is written once, after the second.
    std::string first = d.first;
    const std::string unit = ' ' + d.unit;
    if (!d.unit.empty() && first.ends_with(unit) && d.second.ends_with(unit)) first.resize(first.size() - unit.size());
    return d.what + ' ' + first + std::string(kArrow) + d.second;
}

std::optional<Document> OpenOtherDocument(AppContext& app, ShellHost& host, const std::string& path) {
    // Handing over to another software version ends this program: the live document is
    // offered for saving first.
    LoadedDocument loaded = LoadDataFile(app, path, [&] { return QueryCloseMain(app, host); });
    if (loaded.result != OpenResult::Loaded) return std::nullopt;
    ReportSaveLeftovers(app, loaded.leftovers);
    ApplyModelLoadRules(loaded.document);
    return std::move(loaded.document);
}

}  // namespace rv38
