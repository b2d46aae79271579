#include "core/interchange/channel_csv.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "core/app/app_context.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/model/frequency_text.h"

namespace rv38 {

namespace {

constexpr const char* kBankNames[kBankCount] = {"HF", "HAM"};

// ---- Texts ----------------------------------------------------------------------------

enum class Why {
    NoHeader,
    ColumnMissing,
    NoBank,
    NoGroup,
    NoChannel,
    ChannelTwice,
    NoFrequency,
    NotAFrequency,
    OutOfBand,
    OffRaster,
    VfoFixed,
    MemoryOneFrequency,
    NoMode,
    ModeNotEnabled,
    NoTone,
    NoChoice,
    RogerNotInUse,
    UkRefused,
};

// {0}, {1}, ... stand for the arguments.
const LabelTable& whyText(Why why) {
    static const std::map<Why, LabelTable> texts = {
        {Why::NoHeader, {{"", "The file holds no header row.", "文件没有标题行。"}}},
        {Why::ColumnMissing, {{"", "The column {0} is missing.", "缺少列 {0}。"}}},
        {Why::NoBank, {{"", "\"{0}\" is no bank; HF or HAM.", "“{0}”不是频段；应为 HF 或 HAM。"}}},
        {Why::NoGroup, {{"", "\"{0}\" is no group of {1}.", "“{0}”不是 {1} 的组。"}}},
        {Why::NoChannel,
         {{"", "\"{0}\" is no channel of group {1} (1 to {2}).", "“{0}”不是组 {1} 的信道（1 至 {2}）。"}}},
        {Why::ChannelTwice,
         {{"", "Channel {0} of group {1} already stands on line {2}.", "组 {1} 的信道 {0} 已在第 {2} 行。"}}},
        {Why::NoFrequency, {{"", "A channel needs a frequency.", "信道需要频率。"}}},
        {Why::NotAFrequency, {{"", "\"{0}\" is no frequency.", "“{0}”不是频率。"}}},
        {Why::OutOfBand, {{"", "{0} is outside the band {1}.", "{0} 超出频段 {1}。"}}},
        {Why::OffRaster, {{"", "{0} is not on the 10 Hz raster.", "{0} 不在 10 Hz 步进上。"}}},
        {Why::VfoFixed, {{"", "The VFO's channel frequency is not edited here.", "VFO 的信道频率不能在此编辑。"}}},
        {Why::MemoryOneFrequency,
         {{"", "A memory channel has one frequency: RxMHz must equal TxMHz.",
           "存储信道只有一个频率：RxMHz 必须等于 TxMHz。"}}},
        {Why::NoMode, {{"", "\"{0}\" is no mode.", "“{0}”不是模式。"}}},
        {Why::ModeNotEnabled, {{"", "The mode {0} is not enabled for this channel.", "此信道未启用模式 {0}。"}}},
        {Why::NoTone, {{"", "\"{0}\" is not in the tone list.", "“{0}”不在亚音列表中。"}}},
        {Why::NoChoice, {{"", "\"{0}\" is none of {1}.", "“{0}”不是 {1} 之一。"}}},
        {Why::RogerNotInUse,
         {{"", "Roger beep \"{0}\" is not in use; choose one of {1}.", "Roger 音“{0}”未使用；请选择 {1} 之一。"}}},
        {Why::UkRefused, MessageTable(Msg::UkNeedsFrequency)},
    };
    return texts.at(why);
}

std::string say(Why why, int language, std::vector<std::string> args = {}) {
    std::string text(whyText(why)[language == kChinese ? kChinese : kEnglish]);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string mark = std::to_string(i);
        mark.insert(mark.begin(), '{');
        mark.push_back('}');
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size())) {
            text.replace(at, mark.size(), args[i]);
        }
    }
    return text;
}

// Letters of the column names and choices are ASCII; other bytes (UTF-8) stay as they are,
// whatever the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Equal but for blanks around them and the case of letters; called for every cell of every
// row, so nothing is copied.
bool same(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : ", ") + e;
    return out;
}

// ---- What the window shows ------------------------------------------------------------

std::string shownFrequency(const FixedText<8>& stored) { return StoredToFrequencyQuiet(stored.str()).value_or(""); }

std::string shownTone(const ChannelData& ch, int tone) {
    if (ch.ToneOn != 1 || tone <= 0) return "Off";
    const std::string text = ToneShortText(tone);
    return text.empty() ? std::to_string(tone) : text;
}

// The tone number of a text: "Off", a CTCSS frequency (with or without "Hz"), a DCS code,
// or a details list entry as it stands; nothing for any other text.
std::optional<int> toneNumber(std::string_view text) {
    const auto& list = CombinedToneList();
    std::string t = lower(TrimBlanks(text));
    if (t.ends_with("hz")) t.resize(t.size() - 2);
    const auto frequency = ParseNumber(t);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const int number = static_cast<int>(n);
        if (same(t, list[n]) || same(t, ToneShortText(number))) return number;
        if (n > 0 && frequency && !list[n].starts_with("D") && ParseNumber(ToneShortText(number)) == frequency)
            return number;
    }
    return std::nullopt;
}

std::string offOn(int v) {
    return v == 0 || v == 1 ? std::string(kChannelOffOn.text(v + 1, kEnglish)) : std::to_string(v);
}

std::string delAdd(int v) { return v == 0 || v == 1 ? std::string(kDelAdd.text(v + 1, kEnglish)) : std::to_string(v); }

std::string shift(int v) {
    return v == 1 || v == 2 ? std::string(kRepeaterEntries[static_cast<std::size_t>(v)]) : std::to_string(v);
}

// A two-way choice as the lists offer it, in either language, or as 0 and 1.
std::optional<int16_t> chooseTwo(std::string_view value, const LabelList& list) {
    for (int v = 0; v < 2; ++v) {
        if (same(value, list.text(v + 1, kEnglish)) || same(value, list.text(v + 1, kChinese)) ||
            same(value, std::to_string(v)))
            return static_cast<int16_t>(v);
    }
    return std::nullopt;
}

// ---- Columns --------------------------------------------------------------------------

struct Row {
    int line = 0;
    int bank = 0;
    int group = 0;
    int slot = 0;
    const std::vector<std::string>* fields = nullptr;
};

// The choices one row makes, checked against the rules; what a column refuses is told with
// `refuse`.
class RowImport {
public:
    // `scratch`: an untouched document, but for the slots of rows before this one, where
    // the factory channel of the row's slot is made.
    RowImport(Document& doc, Document& scratch, const Row& row, const std::map<std::string, std::size_t>& columns,
              int language, std::vector<CsvRefusal>& refusals)
        : doc_(doc), scratch_(scratch), row_(row), columns_(columns), language_(language), refusals_(refusals) {}

    void run();

private:
    std::optional<std::string> value(std::string_view column) const {
        const auto it = columns_.find(lower(column));
        if (it == columns_.end() || it->second >= row_.fields->size()) return std::nullopt;
        return TrimBlanks((*row_.fields)[it->second]);
    }
    void refuse(std::string_view column, std::string reason) {
        refusals_.push_back({row_.line, std::string(column), std::move(reason)});
    }
    std::optional<std::string> checkedFrequency(std::string_view column, const std::string& text);
    void frequencies(ChannelData& ch, const ChannelData& base);
    void tones(ChannelData& ch, const ChannelData& base, const ChannelData& factory);
    void choices(ChannelData& ch, const ChannelData& base, const ChannelData& factory);

    Document& doc_;
    Document& scratch_;
    const Row& row_;
    const std::map<std::string, std::size_t>& columns_;
    int language_;
    std::vector<CsvRefusal>& refusals_;
};

std::optional<std::string> RowImport::checkedFrequency(std::string_view column, const std::string& text) {
    const auto f = ParseNumber(text);
    if (!f) {
        refuse(column, say(Why::NotAFrequency, language_, {text}));
        return std::nullopt;
    }
    const std::string band = BandTextOf(row_.bank);
    const BandLimits limits = ParseBandLimits(band);
    if (*f < limits.low || *f > limits.high) {
        refuse(column, say(Why::OutOfBand, language_, {text, band}));
        return std::nullopt;
    }
    const int64_t hz = RoundHalfEven(*f * 1'000'000.0);
    if ((hz - RoundHalfEven(limits.low * 1'000'000.0)) % 10 != 0) {
        refuse(column, say(Why::OffRaster, language_, {text}));
        return std::nullopt;
    }
    // As the grid shows it, with a fifth decimal only when the 10 Hz digit is in use.
    return FormatFixed(static_cast<double>(hz) / 1'000'000.0, hz % 100 == 0 ? 4 : 5);
}

void RowImport::frequencies(ChannelData& ch, const ChannelData& base) {
    const bool memory = row_.group == MemoryGroup(row_.bank);
    const bool vfo = row_.group == VfoGroup(row_.bank);
    const std::string tx = value("TxMHz").value_or("");
    const std::string rx = value("RxMHz").value_or("");
    const bool txKept = !tx.empty() && same(tx, shownFrequency(base.TxFreq));
    const bool rxKept = !rx.empty() && same(rx, shownFrequency(base.RxFreq));
    const std::size_t refusedBefore = refusals_.size();
    if (!txKept) {
        if (tx.empty()) {
            refuse("TxMHz", say(Why::NoFrequency, language_));
        } else if (vfo && base.Valid == 1) {
            refuse("TxMHz", say(Why::VfoFixed, language_));
        } else if (const auto text = checkedFrequency("TxMHz", tx)) {
            ch.TxFreq = FrequencyToStored(*text);
        }
    }
    if (!rxKept) {
        if (rx.empty()) {
            if (!txKept) ch.RxFreq = ch.TxFreq;  // as typing a first frequency does
            else refuse("RxMHz", say(Why::NoFrequency, language_));
        } else if (const auto text = checkedFrequency("RxMHz", rx)) {
            ch.RxFreq = FrequencyToStored(*text);
        }
    }
    // A memory channel's one frequency is both.
    if (memory && !(txKept && rxKept) && refusals_.size() == refusedBefore) {
        if (!rx.empty() && !same(rx, tx) && ParseNumber(rx) != ParseNumber(tx)) {
            refuse("RxMHz", say(Why::MemoryOneFrequency, language_));
        } else {
            ch.RxFreq = ch.TxFreq;
        }
    }
}

void RowImport::tones(ChannelData& ch, const ChannelData& base, const ChannelData& factory) {
    const auto rx = value("RxTone");
    const auto tx = value("TxTone");
    const bool rxKept = rx && same(*rx, shownTone(base, base.RxTone));
    const bool txKept = tx && same(*tx, shownTone(base, base.TxTone));
    if (rxKept && txKept) return;
    if (!rx && !tx) {
        ch.ToneOn = factory.ToneOn;
        ch.RxTone = factory.RxTone;
        ch.TxTone = factory.TxTone;
        ch.RxToneKind = factory.RxToneKind;
        ch.TxToneKind = factory.TxToneKind;
        return;
    }
    // The tone of each direction by its number in the combined list (0 Off).
    const auto numberOf = [&](const std::optional<std::string>& text, const char* column, int shown) -> int {
        if (!text) return shown;
        if (const auto n = toneNumber(*text)) return *n;
        refuse(column, say(Why::NoTone, language_, {*text}));
        return -1;
    };
    const int rxNumber = numberOf(rx, "RxTone", base.ToneOn == 1 ? base.RxTone : 0);
    const int txNumber = numberOf(tx, "TxTone", base.ToneOn == 1 ? base.TxTone : 0);
    if (rxNumber < 0 || txNumber < 0) return;
    const auto kindOf = [](int n) {
        return static_cast<int16_t>(n == 0 ? 0 : ToneShortText(n).starts_with("D") ? 2 : 1);
    };
    ch.ToneOn = rxNumber > 0 || txNumber > 0 ? 1 : 0;
    ch.RxTone = static_cast<int16_t>(rxNumber);
    ch.TxTone = static_cast<int16_t>(txNumber);
    ch.RxToneKind = kindOf(rxNumber);
    ch.TxToneKind = kindOf(txNumber);
}

void RowImport::choices(ChannelData& ch, const ChannelData& base, const ChannelData& factory) {
    // The two-way lists, each a field of the channel.
    struct TwoWay {
        const char* column;
        int16_t ChannelData::*field;
        const LabelList& list;
        std::string (*shown)(int);
    };
    const TwoWay twoWays[] = {
        {"Scan", &ChannelData::Scan, kDelAdd, delAdd},          {"Busy", &ChannelData::Busy, kChannelOffOn, offOn},
        {"Public", &ChannelData::Public, kChannelOffOn, offOn}, {"HiCut", &ChannelData::HiCut, kChannelOffOn, offOn},
        {"NbAnl", &ChannelData::NbAnl, kChannelOffOn, offOn},   {"Echo", &ChannelData::Echo, kChannelOffOn, offOn},
        {"Add10K", &ChannelData::Add10K, kChannelOffOn, offOn},
    };
    for (const TwoWay& c : twoWays) {
        const auto v = value(c.column);
        if (!v) {
            ch.*c.field = factory.*c.field;
        } else if (!same(*v, c.shown(base.*c.field))) {
            if (const auto chosen = chooseTwo(*v, c.list)) ch.*c.field = *chosen;
            else refuse(c.column, say(Why::NoChoice, language_, {*v, joined({c.shown(0), c.shown(1)})}));
        }
    }

    // Mode: one of the modes the options enable (PA is no mode of a memory channel).
    if (const auto mode = value("Mode"); !mode) {
        ch.Mode = factory.Mode;
    } else if (!same(*mode, ModeText(base.Mode))) {
        const auto& all = ModeList();
        const auto known = std::find_if(all.begin(), all.end(), [&](const auto& m) { return same(*mode, m); });
        const auto enabled = FillModeList(doc_.Settings.Options, row_.group != MemoryGroup(row_.bank));
        if (known == all.end()) {
            refuse("Mode", say(Why::NoMode, language_, {*mode}));
        } else if (std::find(enabled.begin(), enabled.end(), *known) == enabled.end()) {
            refuse("Mode", say(Why::ModeNotEnabled, language_, {*known}));
        } else {
            ch.Mode = ModeCode(*known);
        }
    }

    // Repeater: on or off, and the shift.
    if (const auto rep = value("Rep"); !rep) {
        ch.RepOn = factory.RepOn;
    } else if (!same(*rep, offOn(base.RepOn))) {
        if (const auto chosen = chooseTwo(*rep, kChannelOffOn)) ch.RepOn = *chosen;
        else refuse("Rep", say(Why::NoChoice, language_, {*rep, "Off, On"}));
    }
    if (const auto s = value("RepShift"); !s) {
        ch.RepShift = factory.RepShift;
    } else if (!same(*s, shift(base.RepShift))) {
        if (same(*s, "+") || same(*s, "1")) ch.RepShift = 1;
        else if (same(*s, "-") || same(*s, "2")) ch.RepShift = 2;
        else refuse("RepShift", say(Why::NoChoice, language_, {*s, "+, -"}));
    }

    // Roger beep: off, or a sequence in use.
    if (const auto roger = value("Roger"); !roger) {
        ch.Roger = factory.Roger;
        ch.RogerOn = factory.RogerOn;
    } else if (!same(*roger, base.RogerOn != 0 ? std::to_string(base.Roger) : offOn(0))) {
        const auto choices = RogerChoiceList(doc_.Settings, kEnglish);
        if (chooseTwo(*roger, kChannelOffOn) == 0) {
            ch.RogerOn = 0;
        } else if (std::find_if(choices.begin() + 1, choices.end(), [&](const auto& c) { return same(*roger, c); }) !=
                   choices.end()) {
            ChooseRoger(ch, TrimBlanks(*roger));
        } else {
            refuse("Roger", say(Why::RogerNotInUse, language_, {*roger, joined(choices)}));
        }
    }

    // The UK flag, last: it depends on the frequencies.
    if (const auto uk = value("UkEnable"); !uk) {
        ch.UkEnable = factory.UkEnable;
    } else if (!same(*uk, offOn(base.UkEnable))) {
        const auto chosen = chooseTwo(*uk, kChannelOffOn);
        if (!chosen) refuse("UkEnable", say(Why::NoChoice, language_, {*uk, "Off, On"}));
        else if (!ChooseUk(ch, *chosen)) refuse("UkEnable", say(Why::UkRefused, language_));
    }
}

void RowImport::run() {
    ChannelData& ch = doc_.Store(row_.bank, row_.group, row_.slot);
    const ChannelData base = ch;  // the programmed channel of the slot, or the factory one
    MakeChannel(scratch_, row_.bank, row_.group, row_.slot, "");
    const ChannelData factory = scratch_.Store(row_.bank, row_.group, row_.slot);
    frequencies(ch, base);
    tones(ch, base, factory);
    choices(ch, base, factory);
}

std::string exportRow(int bank, int group, int slot, const ChannelData& ch) {
    const std::string cells[] = {
        kBankNames[bank],
        std::string(GroupNames(bank)[static_cast<std::size_t>(group - 1)]),
        std::to_string(slot),
        shownFrequency(ch.RxFreq),
        shownFrequency(ch.TxFreq),
        ModeText(ch.Mode),
        shownTone(ch, ch.RxTone),
        shownTone(ch, ch.TxTone),
        delAdd(ch.Scan),
        offOn(ch.Busy),
        offOn(ch.RepOn),
        shift(ch.RepShift),
        ch.RogerOn != 0 ? std::to_string(ch.Roger) : offOn(0),
        offOn(ch.Public),
        offOn(ch.HiCut),
        offOn(ch.NbAnl),
        offOn(ch.Echo),
        offOn(ch.Add10K),
        offOn(ch.UkEnable),
    };
    std::string line;
    for (const std::string& cell : cells) {
        if (!line.empty()) line += ',';
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            line += cell;
        } else {
            line += '"';
            for (char c : cell) line += c == '"' ? std::string("\"\"") : std::string(1, c);
            line += '"';
        }
    }
    return line + "\r\n";
}

}  // namespace

std::vector<CsvRecord> ParseCsv(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    std::string field;
    bool quoted = false;
    bool any = false;  // the record has begun
    int line = 1;
    const auto endRecord = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        // A line with nothing on it is no record.
        if (!(record.fields.size() == 1 && record.fields[0].empty())) records.push_back(std::move(record));
        record = CsvRecord{line, {}};
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (!any) {
            record.line = line;
            any = true;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the LF ends the record
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (any || !field.empty()) endRecord();
    return records;
}

std::string ExportChannelsCsv(const Document& doc) {
    std::string out;
    for (std::string_view name : kCsvColumns) {
        if (!out.empty()) out.push_back(',');
        out.append(name);
    }
    out += "\r\n";
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            ForEachProgrammed(doc.Store, bank, group,
                              [&](int slot, const ChannelData& ch) { out += exportRow(bank, group, slot, ch); });
        }
    }
    return out;
}

CsvImport ImportChannelsCsv(std::string_view text, Document& doc, int language) {
    CsvImport result;
    auto& refusals = result.refusals;
    const std::vector<CsvRecord> records = ParseCsv(text);
    if (records.empty()) {
        refusals.push_back({1, "", say(Why::NoHeader, language)});
        return result;
    }
    std::map<std::string, std::size_t> columns;
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
        columns.emplace(lower(TrimBlanks(records[0].fields[i])), i);
    }
    for (const char* required : {"Bank", "Group", "Channel", "RxMHz", "TxMHz"}) {
        if (!columns.contains(lower(required)))
            refusals.push_back({1, required, say(Why::ColumnMissing, language, {required})});
    }
    if (!refusals.empty()) return result;

    // Where each row goes; the same slot twice is refused.
    const auto field = [&](const CsvRecord& r, const char* column) {
        const std::size_t at = columns.at(lower(column));
        return at < r.fields.size() ? TrimBlanks(r.fields[at]) : std::string();
    };
    std::vector<Row> rows;
    std::map<std::tuple<int, int, int>, int> taken;  // slot -> line
    std::map<std::pair<int, int>, int> groups;       // group -> its first line
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& r = records[i];
        Row row{r.line, 0, 0, 0, &r.fields};
        const std::string bank = field(r, "Bank");
        row.bank = same(bank, "HF") ? kHfBank : same(bank, "HAM") ? kHamBank : -1;
        if (row.bank < 0) {
            refusals.push_back({r.line, "Bank", say(Why::NoBank, language, {bank})});
            continue;
        }
        const std::string group = field(r, "Group");
        for (int g = 1; g <= GroupCount(row.bank); ++g) {
            if (same(group, GroupNames(row.bank)[static_cast<std::size_t>(g - 1)])) row.group = g;
        }
        if (row.group == 0) {
            refusals.push_back({r.line, "Group", say(Why::NoGroup, language, {group, kBankNames[row.bank]})});
            continue;
        }
        const std::string channel = field(r, "Channel");
        const auto slot = ParseInt16(channel);
        if (!slot || !IsRealSlot(row.bank, row.group, *slot)) {
            refusals.push_back(
                {r.line, "Channel",
                 say(Why::NoChannel, language, {channel, group, std::to_string(GroupSize(row.bank, row.group))})});
            continue;
        }
        row.slot = *slot;
        const auto [at, fresh] = taken.emplace(std::tuple{row.bank, row.group, row.slot}, r.line);
        if (!fresh) {
            refusals.push_back(
                {r.line, "Channel", say(Why::ChannelTwice, language, {channel, group, std::to_string(at->second)})});
            continue;
        }
        groups.emplace(std::pair{row.bank, row.group}, r.line);
        rows.push_back(row);
    }

    // The groups in the file take exactly its channels.
    Document work = doc;
    for (const auto& [key, line] : groups) {
        const auto [bank, group] = key;
        for (int slot : ProgrammedSlots(work.Store, bank, group)) {
            if (!taken.contains(std::tuple{bank, group, slot})) DeleteChannel(work, bank, group, slot);
        }
    }
    // Each slot comes once, so one document serves every row for its factory channel.
    Document scratch;
    for (const Row& row : rows) {
        ChannelData& ch = work.Store(row.bank, row.group, row.slot);
        const bool fresh = ch.Valid != 1;
        if (fresh) {
            // A new channel starts as the factory one, as when its frequency is typed.
            MakeChannel(work, row.bank, row.group, row.slot, "");
            ch.TxFreq = FixedText<8>{};
            ch.RxFreq = FixedText<8>{};
        }
        RowImport(work, scratch, row, columns, language, refusals).run();
        if (fresh) ch.SpareFreq = ch.TxFreq;
    }
    // The group settings that name channels follow a group whose channels changed.
    for (const auto& [key, line] : groups) {
        const auto [bank, group] = key;
        if (ProgrammedSlots(work.Store, bank, group) != ProgrammedSlots(doc.Store, bank, group))
            RecheckGroupRefs(work, bank, group);
    }
    // In the order of the file: by line, then by column.
    const auto columnAt = [&](const std::string& name) {
        const auto it = columns.find(lower(name));
        return it == columns.end() ? std::size_t{0} : it->second + 1;
    };
    std::stable_sort(refusals.begin(), refusals.end(), [&](const CsvRefusal& a, const CsvRefusal& b) {
        return std::pair{a.line, columnAt(a.column)} < std::pair{b.line, columnAt(b.column)};
    });
    if (!refusals.empty()) return result;
    doc = std::move(work);
    result.channels = static_cast<int>(rows.size());
    result.groups = static_cast<int>(groups.size());
    return result;
}

std::string RefusalLine(const CsvRefusal& refusal, int language) {
    std::string text =
        language == kChinese ? "第 " + std::to_string(refusal.line) + " 行" : "Line " + std::to_string(refusal.line);
    if (!refusal.column.empty()) text += (language == kChinese ? "，" : ", ") + refusal.column;
    return text + (language == kChinese ? "：" : ": ") + refusal.reason;
}

}  // namespace rv38
