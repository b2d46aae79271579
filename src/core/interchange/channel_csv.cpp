#include "core/interchange/channel_csv.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "core/app/app_context.h"
#include "core/base/csv_text.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/model/bands.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/model/frequency_text.h"
#include "core/model/tones.h"

namespace rv38 {

namespace {

// ---- Texts ----------------------------------------------------------------------------

enum class Why {
    NoHeader,
    ColumnsMissing,
    QuoteNotClosed,
    NoSuchColumn,
    ColumnTwice,
    NoBank,
    NoGroup,
    NoChannel,
    ChannelTwice,
    NoFrequency,
    NotAFrequency,
    OutOfBand,
    TooManyDecimals,
    VfoFixed,
    MemoryOneFrequency,
    NoMode,
    ModeNotEnabled,
    NoTone,
    NoChoice,
    RogerNotInUse,
    UkRefused,
};

const LabelTable& whyText(Why why) {
    static const std::map<Why, LabelTable> texts = {
        {Why::NoHeader, {{"", "The file holds no header row.", "文件没有标题行。"}}},
        {Why::ColumnsMissing,
         {{"",
           "The header row lacks {0}. The file was read as {1} text with a {2} between the values, "
           "and its first row reads: {3}",
           "标题行中缺少 {0}。文件按 {1} 文本读取，值之间以{2}分隔，其第一行为：{3}"}}},
        {Why::QuoteNotClosed,
         {{"", "The quoted value that starts on this line is never closed.", "从此行开始的引号值没有结束引号。"}}},
        {Why::NoSuchColumn, {{"", "no such column; did you mean {0}?", "没有此列；是否指 {0}？"}}},
        {Why::ColumnTwice,
         {{"", "The column stands twice, as columns {0} and {1}.", "此列出现了两次：第 {0} 列和第 {1} 列。"}}},
        {Why::NoBank, {{"", "\"{0}\" is no bank; HF or HAM.", "“{0}”不是频段；应为 HF 或 HAM。"}}},
        {Why::NoGroup, {{"", "\"{0}\" is no group of {1}.", "“{0}”不是 {1} 的组。"}}},
        {Why::NoChannel,
         {{"", "\"{0}\" is no channel of group {1} (1 to {2}).", "“{0}”不是组 {1} 的信道（1 至 {2}）。"}}},
        {Why::ChannelTwice,
         {{"", "Channel {0} of group {1} already stands on line {2}.", "组 {1} 的信道 {0} 已在第 {2} 行。"}}},
        {Why::NoFrequency, {{"", "A channel needs a frequency.", "信道需要频率。"}}},
        {Why::NotAFrequency, {{"", "\"{0}\" is no frequency.", "“{0}”不是频率。"}}},
        {Why::OutOfBand, {{"", "{0} is outside the band {1}.", "{0} 超出频段 {1}。"}}},
        {Why::TooManyDecimals,
         {{"", "{0} has more decimals than the channel grid keeps (four, 0.0001 MHz).",
           "{0} 的小数位多于信道表格保留的位数（四位，0.0001 MHz）。"}}},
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

// What an accepted import tells beside its counts, and the end of a cut refusal list.
enum class Told { Removed, OfGroup, Ignored, FactoryValues, More };

const LabelTable& toldText(Told told) {
    static const std::map<Told, LabelTable> texts = {
        {Told::Removed, {{"", "{0} removed.", "已删除 {0}。"}}},
        {Told::OfGroup, {{"", "{0} of {1}", "{1} 的 {0}"}}},
        {Told::Ignored, {{"", "Unknown columns ignored: {0}.", "已忽略未知的列：{0}。"}}},
        {Told::FactoryValues,
         {{"", "Columns not in the file, factory values taken: {0}.", "文件中没有的列，已取出厂值：{0}。"}}},
        {Told::More, {{"", "... and {0} more ({1} in all).", "……另有 {0} 条（共 {1} 条）。"}}},
    };
    return texts.at(told);
}

// {0}, {1}, ... stand for the arguments.
std::string filled(const LabelTable& table, int language, const std::vector<std::string>& args) {
    std::string text(table[language == kChinese ? kChinese : kEnglish]);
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

std::string say(Why why, int language, std::vector<std::string> args = {}) {
    return filled(whyText(why), language, args);
}

std::string say(Told told, int language, std::vector<std::string> args = {}) {
    return filled(toldText(told), language, args);
}

// A cell without the blanks around it: spaces, tabs (a text editor's, or a value pasted
// from another table) and no-break spaces (a value copied from a web page).
std::string_view cellView(std::string_view text) {
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    for (std::size_t before = std::string_view::npos; before != text.size();) {
        before = text.size();
        text = TrimmedView(text, " \t");
        if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
        if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
    }
    return text;
}

// Equal but for blanks around them and the case of letters (column names and choices are
// ASCII); called for every cell of every row, so nothing is copied.
bool same(std::string_view a, std::string_view b) { return SameIgnoringCase(cellView(a), cellView(b)); }

std::string joined(const std::vector<std::string>& entries, std::string_view separator = ", ") {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : std::string(separator)) + e;
    return out;
}

// ---- What the window shows ------------------------------------------------------------

std::string shownFrequency(const FixedText<8>& stored) { return StoredToFrequency(stored.str()).value_or(""); }

std::string shownTone(const ChannelData& ch, int tone) {
    if (ch.ToneOn != 1 || tone <= 0) return "Off";
    const std::string text = ToneShortText(tone);
    return text.empty() ? std::to_string(tone) : text;
}

// A number as a spreadsheet may have written it: with a decimal comma too ("26,965"). The
// numbers of a channel list (MHz, CTCSS hertz) are never a thousand or more, so one comma
// and no point can only be a decimal comma. Where commas separate the values such a cell
// was quoted (LibreOffice Calc writes it so in the locales of a decimal comma); unquoted, it
// is two cells and never comes here.
std::optional<double> numberIn(std::string_view text) {
    const std::string_view t = cellView(text);
    if (t.find('.') == std::string_view::npos && std::count(t.begin(), t.end(), ',') == 1) {
        std::string withPoint(t);
        withPoint[withPoint.find(',')] = '.';
        return ParseNumber(withPoint);
    }
    return ParseNumber(t);
}

// A frequency as the windows show it, the unit after it or not ("26.965 MHz", "26.965mhz").
std::optional<double> frequencyIn(std::string_view text) {
    std::string_view t = cellView(text);
    if (t.size() >= 3 && SameIgnoringCase(t.substr(t.size() - 3), "MHz")) t.remove_suffix(3);
    return numberIn(t);
}

// A DCS code as people shorten the list's "D023N": "D023", "d23", "023N". Every code of the
// radio is a normal one (N), so the letter adds nothing; a bare "023" stays a number.
std::optional<std::string> dcsCode(std::string_view text) {
    std::string_view t = text;
    const bool d = t.starts_with('d');
    if (d) t.remove_prefix(1);
    const bool n = t.ends_with('n');
    if (n) t.remove_suffix(1);
    if (!(d || n) || t.empty() || t.size() > 3 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '7'; }))
        return std::nullopt;
    return "d" + std::string(3 - t.size(), '0') + std::string(t) + "n";
}

// Whole hertz, so that 27.185 and 27.1850 are the same frequency whatever binary noise
// either carries.
int64_t hertz(double mhz) { return RoundHalfEven(mhz * 1'000'000.0); }

// The tone number of a text: "Off", a CTCSS frequency (with or without "Hz"), a DCS code
// (in short too), or a details list entry as it stands; nothing for any other text.
std::optional<int> toneNumber(std::string_view text) {
    const auto& list = CombinedToneList();
    std::string t = LowerAscii(cellView(text));
    if (t.ends_with("hz")) t.resize(t.size() - 2);
    const auto frequency = numberIn(t);
    const auto code = dcsCode(t);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const int number = static_cast<int>(n);
        if (same(t, list[n]) || same(code.value_or(t), ToneShortText(number))) return number;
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

// A channel as the export writes it: where it stands and what it holds.
struct Cell {
    int bank;
    int group;
    int slot;
    const ChannelData& ch;
};

// Each column once: its name, whether the import refuses a file without it, and the text
// the export writes. The import reads each by the same entry (RowImport::value).
struct ColumnRow {
    CsvColumn column;
    std::string_view name;
    bool required;
    std::string (*exported)(const Cell&);
};
constexpr ColumnRow kColumns[] = {
    {CsvColumn::Bank, "Bank", true,
     [](const Cell& c) { return std::string(kBankNames[static_cast<std::size_t>(c.bank)]); }},
    {CsvColumn::Group, "Group", true,
     [](const Cell& c) { return std::string(GroupNames(c.bank)[static_cast<std::size_t>(c.group - 1)]); }},
    {CsvColumn::Channel, "Channel", true, [](const Cell& c) { return std::to_string(c.slot); }},
    {CsvColumn::RxMHz, "RxMHz", true, [](const Cell& c) { return shownFrequency(c.ch.RxFreq); }},
    {CsvColumn::TxMHz, "TxMHz", true, [](const Cell& c) { return shownFrequency(c.ch.TxFreq); }},
    {CsvColumn::Mode, "Mode", false, [](const Cell& c) { return ModeText(c.ch.Mode); }},
    {CsvColumn::RxTone, "RxTone", false, [](const Cell& c) { return shownTone(c.ch, c.ch.RxTone); }},
    {CsvColumn::TxTone, "TxTone", false, [](const Cell& c) { return shownTone(c.ch, c.ch.TxTone); }},
    {CsvColumn::Scan, "Scan", false, [](const Cell& c) { return delAdd(c.ch.Scan); }},
    {CsvColumn::Busy, "Busy", false, [](const Cell& c) { return offOn(c.ch.Busy); }},
    {CsvColumn::Rep, "Rep", false, [](const Cell& c) { return offOn(c.ch.RepOn); }},
    {CsvColumn::RepShift, "RepShift", false, [](const Cell& c) { return shift(c.ch.RepShift); }},
    {CsvColumn::Roger, "Roger", false,
     [](const Cell& c) { return c.ch.RogerOn != 0 ? std::to_string(c.ch.Roger) : offOn(0); }},
    {CsvColumn::Public, "Public", false, [](const Cell& c) { return offOn(c.ch.Public); }},
    {CsvColumn::HiCut, "HiCut", false, [](const Cell& c) { return offOn(c.ch.HiCut); }},
    {CsvColumn::NbAnl, "NbAnl", false, [](const Cell& c) { return offOn(c.ch.NbAnl); }},
    {CsvColumn::Echo, "Echo", false, [](const Cell& c) { return offOn(c.ch.Echo); }},
    {CsvColumn::Add10K, "Add10K", false, [](const Cell& c) { return offOn(c.ch.Add10K); }},
    {CsvColumn::UkEnable, "UkEnable", false, [](const Cell& c) { return offOn(c.ch.UkEnable); }},
};
static_assert(std::size(kColumns) == kCsvColumnCount);

// The table stands in the order of CsvColumn, so a column's row is found by its value.
constexpr bool inColumnOrder() {
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (static_cast<std::size_t>(kColumns[i].column) != i) return false;
    }
    return true;
}
static_assert(inColumnOrder());

std::string columnName(CsvColumn column) { return std::string(kColumns[static_cast<std::size_t>(column)].name); }

// Where each column stands in the file's rows, when it does.
using ColumnPlaces = std::array<std::optional<std::size_t>, kCsvColumnCount>;

struct Row {
    int line = 0;
    int bank = 0;
    int group = 0;
    int slot = 0;
    const std::vector<std::string>* fields = nullptr;
    bool fresh = false;  // the slot was empty before the import
};

// The choices one row makes, checked against the rules; what a column refuses is told with
// `refuse`.
class RowImport {
public:
    // `scratch`: an untouched document, but for the slots of rows before this one, where
    // the factory channel of the row's slot is made.
    RowImport(Document& doc, Document& scratch, const Row& row, const ColumnPlaces& places, int language,
              std::vector<CsvRefusal>& refusals)
        : doc_(doc), scratch_(scratch), row_(row), places_(places), language_(language), refusals_(refusals) {}

    void run();

private:
    // The cell of a column in this row; nothing when the file has no such column, or for an
    // optional column whose cell is empty: a spreadsheet user's new row fills a few cells,
    // and the others mean what a missing column means.
    std::optional<std::string> value(CsvColumn column) const {
        const auto at = places_[static_cast<std::size_t>(column)];
        if (!at || *at >= row_.fields->size()) return std::nullopt;
        std::string text(cellView((*row_.fields)[*at]));
        if (text.empty() && !kColumns[static_cast<std::size_t>(column)].required) return std::nullopt;
        return text;
    }
    void refuse(CsvColumn column, std::string reason) {
        refusals_.push_back({row_.line, columnName(column), std::move(reason)});
    }
    std::optional<std::string> checkedFrequency(CsvColumn column, const std::string& text);
    bool sameFrequency(const std::string& text, const FixedText<8>& stored) const;
    bool sameTone(const std::optional<std::string>& text, const ChannelData& ch, int tone) const;
    void frequencies(ChannelData& ch, const ChannelData& base);
    void tones(ChannelData& ch, const ChannelData& base, const ChannelData& factory);
    void choices(ChannelData& ch, const ChannelData& base, const ChannelData& factory);

    Document& doc_;
    Document& scratch_;
    const Row& row_;
    const ColumnPlaces& places_;
    int language_;
    std::vector<CsvRefusal>& refusals_;
};

// The text as the grid stores it, or nothing when refused: in the band, and with no more
// decimals than the grid keeps ("28.01500" is 28.0150, "28.00005" is refused).
std::optional<std::string> RowImport::checkedFrequency(CsvColumn column, const std::string& text) {
    const auto f = frequencyIn(text);
    if (!f) {
        refuse(column, say(Why::NotAFrequency, language_, {text}));
        return std::nullopt;
    }
    const std::string band = BandTextOf(row_.bank);
    if (ParseBandLimits(band).outside(*f)) {
        refuse(column, say(Why::OutOfBand, language_, {text, band}));
        return std::nullopt;
    }
    const int64_t hz = hertz(*f);
    if (hz % 100 != 0) {
        refuse(column, say(Why::TooManyDecimals, language_, {text}));
        return std::nullopt;
    }
    return FormatFixed(static_cast<double>(hz) / 1'000'000.0, 4);
}

// The text names the frequency the grid shows for `stored`: both empty, or equal in hertz.
bool RowImport::sameFrequency(const std::string& text, const FixedText<8>& stored) const {
    const std::string shown = shownFrequency(stored);
    if (text.empty() || shown.empty()) return text.empty() && shown.empty();
    const auto a = frequencyIn(text);
    const auto b = ParseNumber(shown);
    return a && b ? hertz(*a) == hertz(*b) : same(text, shown);
}

// The text names the tone the details list shows for one direction of `ch`.
bool RowImport::sameTone(const std::optional<std::string>& text, const ChannelData& ch, int tone) const {
    if (!text) return false;
    const std::string shown = shownTone(ch, tone);
    if (same(*text, shown)) return true;
    const auto a = toneNumber(*text);
    return a && a == toneNumber(shown);
}

void RowImport::frequencies(ChannelData& ch, const ChannelData& base) {
    const bool memory = row_.group == MemoryGroup(row_.bank);
    const bool vfo = row_.group == VfoGroup(row_.bank);
    const std::string tx = value(CsvColumn::TxMHz).value_or("");
    const std::string rx = value(CsvColumn::RxMHz).value_or("");
    // The VFO is always there, with or without frequencies (a blank radio has none): an
    // empty cell leaves what it has, and its first frequency is only taken when it has none.
    const bool vfoHasTx = vfo && !row_.fresh && !shownFrequency(base.TxFreq).empty();
    const bool txKept = (vfo && tx.empty()) || (!row_.fresh && sameFrequency(tx, base.TxFreq));
    const bool rxKept = (vfo && rx.empty()) || (!row_.fresh && sameFrequency(rx, base.RxFreq));
    const std::size_t refusedBefore = refusals_.size();
    if (!txKept) {
        if (tx.empty()) {
            refuse(CsvColumn::TxMHz, say(Why::NoFrequency, language_));
        } else if (vfoHasTx) {
            refuse(CsvColumn::TxMHz, say(Why::VfoFixed, language_));
        } else if (const auto text = checkedFrequency(CsvColumn::TxMHz, tx)) {
            ch.TxFreq = FrequencyToStored(*text);
        }
    }
    if (!rxKept) {
        if (rx.empty()) {
            if (!txKept) ch.RxFreq = ch.TxFreq;  // as typing a first frequency does
            else refuse(CsvColumn::RxMHz, say(Why::NoFrequency, language_));
        } else if (const auto text = checkedFrequency(CsvColumn::RxMHz, rx)) {
            ch.RxFreq = FrequencyToStored(*text);
        }
    }
    // A memory channel's one frequency is both.
    if (memory && !(txKept && rxKept) && refusals_.size() == refusedBefore) {
        const auto rxValue = frequencyIn(rx);
        const auto txValue = frequencyIn(tx);
        if (!rx.empty() && !same(rx, tx) && !(rxValue && txValue && hertz(*rxValue) == hertz(*txValue))) {
            refuse(CsvColumn::RxMHz, say(Why::MemoryOneFrequency, language_));
        } else {
            ch.RxFreq = ch.TxFreq;
        }
    }
}

void RowImport::tones(ChannelData& ch, const ChannelData& base, const ChannelData& factory) {
    const auto rx = value(CsvColumn::RxTone);
    const auto tx = value(CsvColumn::TxTone);
    const bool rxKept = sameTone(rx, base, base.RxTone);
    const bool txKept = sameTone(tx, base, base.TxTone);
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
    const auto numberOf = [&](const std::optional<std::string>& text, CsvColumn column, int shown) -> int {
        if (!text) return shown;
        if (const auto n = toneNumber(*text)) return *n;
        refuse(column, say(Why::NoTone, language_, {*text}));
        return -1;
    };
    const int rxNumber = numberOf(rx, CsvColumn::RxTone, base.ToneOn == 1 ? base.RxTone : 0);
    const int txNumber = numberOf(tx, CsvColumn::TxTone, base.ToneOn == 1 ? base.TxTone : 0);
    if (rxNumber < 0 || txNumber < 0) return;
    // A number no list holds (a document's own, kept) counts as CTCSS.
    const auto kindOf = [](int n) {
        return static_cast<int16_t>(n > kLastToneNumber ? ToneKind::Ctcss : KindOfTone(n));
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
        CsvColumn column;
        int16_t ChannelData::*field;
        const LabelList& list;
        std::string (*shown)(int);
    };
    const TwoWay twoWays[] = {
        {CsvColumn::Scan, &ChannelData::Scan, kDelAdd, delAdd},
        {CsvColumn::Busy, &ChannelData::Busy, kChannelOffOn, offOn},
        {CsvColumn::Public, &ChannelData::Public, kChannelOffOn, offOn},
        {CsvColumn::HiCut, &ChannelData::HiCut, kChannelOffOn, offOn},
        {CsvColumn::NbAnl, &ChannelData::NbAnl, kChannelOffOn, offOn},
        {CsvColumn::Echo, &ChannelData::Echo, kChannelOffOn, offOn},
        {CsvColumn::Add10K, &ChannelData::Add10K, kChannelOffOn, offOn},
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
    if (const auto mode = value(CsvColumn::Mode); !mode) {
        ch.Mode = factory.Mode;
    } else if (!same(*mode, ModeText(base.Mode))) {
        const auto& all = ModeList();
        const auto known = std::find_if(all.begin(), all.end(), [&](const auto& m) { return same(*mode, m); });
        const auto enabled = FillModeList(doc_.Settings.Options, row_.group != MemoryGroup(row_.bank));
        if (known == all.end()) {
            refuse(CsvColumn::Mode, say(Why::NoMode, language_, {*mode}));
        } else if (std::find(enabled.begin(), enabled.end(), *known) == enabled.end()) {
            refuse(CsvColumn::Mode, say(Why::ModeNotEnabled, language_, {*known}));
        } else {
            ch.Mode = ModeCode(*known);
        }
    }

    // Repeater: on or off, and the shift.
    if (const auto rep = value(CsvColumn::Rep); !rep) {
        ch.RepOn = factory.RepOn;
    } else if (!same(*rep, offOn(base.RepOn))) {
        if (const auto chosen = chooseTwo(*rep, kChannelOffOn)) ch.RepOn = *chosen;
        else refuse(CsvColumn::Rep, say(Why::NoChoice, language_, {*rep, "Off, On"}));
    }
    if (const auto s = value(CsvColumn::RepShift); !s) {
        ch.RepShift = factory.RepShift;
    } else if (!same(*s, shift(base.RepShift))) {
        // As numbers, whatever the radio's two bits hold (a blank radio's VFO holds 0).
        const auto number = ParseInt16(*s);
        if (same(*s, "+")) ch.RepShift = 1;
        else if (same(*s, "-")) ch.RepShift = 2;
        else if (number && *number >= 0 && *number <= 3) ch.RepShift = *number;
        else refuse(CsvColumn::RepShift, say(Why::NoChoice, language_, {*s, "+, -"}));
    }

    // Roger beep: off, or a sequence in use.
    if (const auto roger = value(CsvColumn::Roger); !roger) {
        ch.Roger = factory.Roger;
        ch.RogerOn = factory.RogerOn;
    } else if (!same(*roger, base.RogerOn != 0 ? std::to_string(base.Roger) : offOn(0))) {
        const auto choices = RogerChoiceList(doc_.Settings, kEnglish);
        if (chooseTwo(*roger, kChannelOffOn) == 0) {
            ch.RogerOn = 0;
        } else if (std::find_if(choices.begin() + 1, choices.end(), [&](const auto& c) { return same(*roger, c); }) !=
                   choices.end()) {
            ChooseRoger(ch, *roger);
        } else {
            refuse(CsvColumn::Roger, say(Why::RogerNotInUse, language_, {*roger, joined(choices)}));
        }
    }

    // The UK flag, last: it depends on the frequencies.
    if (const auto uk = value(CsvColumn::UkEnable); !uk) {
        ch.UkEnable = factory.UkEnable;
    } else if (!same(*uk, offOn(base.UkEnable))) {
        const auto chosen = chooseTwo(*uk, kChannelOffOn);
        if (!chosen) refuse(CsvColumn::UkEnable, say(Why::NoChoice, language_, {*uk, "Off, On"}));
        else if (!ChooseUk(ch, *chosen)) refuse(CsvColumn::UkEnable, say(Why::UkRefused, language_));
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
    const Cell cell{bank, group, slot, ch};
    std::string line;
    for (const ColumnRow& column : kColumns) {
        if (!line.empty()) line += ',';
        line += CsvCell(column.exported(cell));
    }
    return line + "\r\n";
}

// The rows a group's window shows: the UK group shows 40 of its 60 slots.
bool shownSlot(int bank, int group, int slot) { return slot <= GridRows(bank, group); }

// A group given only channels above 40 is a state the windows cannot make (a group keeps
// a channel numbered 40 or less, or is given one when switched on); the rechecked
// references would name no channel (0). They take the group's first channel instead.
void PointRefsAtAChannel(Document& doc, int bank, int group) {
    if (group == MemoryGroup(bank) || group == VfoGroup(bank)) return;  // no such lists there
    const std::vector<int> slots = ProgrammedSlots(doc.Store, bank, group);
    if (slots.empty() || slots.front() <= kLowChannelLimit) return;
    RadioOptions& o = doc.Settings.Options;
    for (auto* refs : {&o.EmgCh1, &o.EmgCh2, &o.GroupCh, &o.DwCh1, &o.DwCh2}) {
        int16_t& v = (*refs)[bank][group];
        if (v == 0) v = static_cast<int16_t>(slots.front());
    }
}

std::string groupText(int bank, int group) {
    return std::string(kBankNames[bank]) + ' ' + std::string(GroupNames(bank)[static_cast<std::size_t>(group - 1)]);
}

// ---- The header row -------------------------------------------------------------------

// A column name by its letters and digits alone, case-blind: "Roger Beep", "roger_beep" and
// "ROGER-BEEP" are all "rogerbeep". Bytes of other scripts stay as they are.
std::string bareName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) out += c;
    }
    return out;
}

// The edits from one name to the other: a letter typed, left out or changed, or two
// neighbours swapped.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// How close an unknown column name is to a known one (the rule is in channel_csv.h): 0 when
// equal but for blanks, marks and case, 1 when one is within the other, 1 + the edits
// between them otherwise; nothing when it is not close.
std::optional<std::size_t> closeness(std::string_view name, std::string_view known) {
    const std::string a = bareName(name);
    const std::string b = bareName(known);
    const std::size_t shorter = std::min(a.size(), b.size());
    if (a.empty()) return std::nullopt;
    if (a == b) return 0;
    if (shorter >= 2 && (a.starts_with(b) || b.starts_with(a))) return 1;
    if (shorter < 4) return std::nullopt;
    if (a.find(b) != std::string::npos || b.find(a) != std::string::npos) return 1;
    const std::size_t edits = editDistance(a, b);
    if (edits <= (shorter >= 6 ? 2u : 1u)) return 1 + edits;
    return std::nullopt;
}

// Where each column stands, from the header row; nothing when the header is refused, with
// the refusals in `result`. The unknown columns and the missing optional ones go into
// `result` too.
std::optional<ColumnPlaces> readHeader(const CsvTable& table, int language, CsvImport& result) {
    const CsvRecord& header = table.records.front();
    ColumnPlaces places;
    std::vector<std::pair<std::size_t, CsvRefusal>> refused;  // by the cell they name
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string_view name = cellView(header.fields[i]);
        if (name.empty()) continue;  // a trailing separator, or a column nobody named
        const auto known = std::find_if(std::begin(kColumns), std::end(kColumns),
                                        [&](const ColumnRow& c) { return SameIgnoringCase(name, c.name); });
        if (known == std::end(kColumns)) {
            unknown.push_back(i);
            continue;
        }
        // Two columns of one name: which of them the user meant is anyone's guess.
        auto& place = places[static_cast<std::size_t>(known->column)];
        if (place) {
            refused.emplace_back(
                i, CsvRefusal{header.line, std::string(known->name),
                              say(Why::ColumnTwice, language, {std::to_string(*place + 1), std::to_string(i + 1)})});
        } else {
            place = i;
        }
    }

    // An unknown name close to a column the file lacks is that column misnamed. When no
    // column at all was found, the file was read wrongly (its separator or encoding) and
    // the message that says how it was read is the one that helps.
    std::array<bool, kCsvColumnCount> named{};
    const bool anyKnown = std::any_of(places.begin(), places.end(), [](const auto& p) { return p.has_value(); });
    for (const std::size_t i : unknown) {
        const std::string name(cellView(header.fields[i]));
        const ColumnRow* best = nullptr;
        std::size_t bestCloseness = 0;
        for (const ColumnRow& column : kColumns) {
            if (!anyKnown || places[static_cast<std::size_t>(column.column)]) continue;
            const auto c = closeness(name, column.name);
            if (c && (!best || *c < bestCloseness)) {
                best = &column;
                bestCloseness = *c;
            }
        }
        if (best) {
            named[static_cast<std::size_t>(best->column)] = true;
            refused.emplace_back(
                i, CsvRefusal{header.line, name, say(Why::NoSuchColumn, language, {std::string(best->name)})});
        } else {
            result.ignored.push_back(name);
        }
    }

    std::vector<std::string> missing;
    for (const ColumnRow& column : kColumns) {
        const auto c = static_cast<std::size_t>(column.column);
        if (places[c] || named[c]) continue;
        if (column.required) missing.emplace_back(column.name);
        else result.missing.emplace_back(column.name);
    }
    if (!missing.empty()) {
        // Say how the file was read, so that a wrong separator or encoding shows.
        constexpr std::size_t kShown = 120;
        std::string line = table.firstLine.substr(0, kShown);
        if (table.firstLine.size() > kShown) line += "...";
        for (std::size_t at = line.find('\t'); at != std::string::npos; at = line.find('\t', at)) {
            line.replace(at, 1, " \xE2\x86\x92 ");  // an arrow for each tab
        }
        result.refusals.push_back({header.line, "",
                                   say(Why::ColumnsMissing, language,
                                       {joined(missing), std::string(CsvEncodingName(table.encoding)),
                                        std::string(CsvSeparatorName(table.separator, language)), line})});
    }
    std::stable_sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [cell, refusal] : refused) result.refusals.push_back(std::move(refusal));
    if (!result.refusals.empty()) return std::nullopt;
    return places;
}

}  // namespace

std::string_view CsvColumnName(CsvColumn column) { return kColumns[static_cast<std::size_t>(column)].name; }

std::string ExportChannelsCsv(const Document& doc) {
    std::string out;
    for (const ColumnRow& column : kColumns) {
        if (!out.empty()) out.push_back(',');
        out.append(column.name);
    }
    out += "\r\n";
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            ForEachProgrammed(doc.Store, bank, group, [&](int slot, const ChannelData& ch) {
                if (shownSlot(bank, group, slot)) out += exportRow(bank, group, slot, ch);
            });
        }
    }
    return out;
}

CsvImport ImportChannelsCsv(std::string_view text, Document& doc, int language) {
    CsvImport result;
    auto& refusals = result.refusals;
    const CsvTable table = ReadCsv(text);
    const std::vector<CsvRecord>& records = table.records;
    if (table.unclosedQuoteLine > 0) {
        refusals.push_back({table.unclosedQuoteLine, "", say(Why::QuoteNotClosed, language)});
        return result;
    }
    if (records.empty()) {
        refusals.push_back({1, "", say(Why::NoHeader, language)});
        return result;
    }
    const auto places = readHeader(table, language, result);
    if (!places) return result;

    // Where each row goes; the same slot twice is refused.
    const auto field = [&](const CsvRecord& r, CsvColumn column) {
        const std::size_t at = *(*places)[static_cast<std::size_t>(column)];
        return at < r.fields.size() ? std::string(cellView(r.fields[at])) : std::string();
    };
    std::vector<Row> rows;
    std::map<std::tuple<int, int, int>, int> taken;  // slot -> line
    std::map<std::pair<int, int>, int> groups;       // group -> its first line
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& r = records[i];
        Row row{r.line, 0, 0, 0, &r.fields, false};
        const std::string bank = field(r, CsvColumn::Bank);
        row.bank = same(bank, kBankNames[kHfBank]) ? kHfBank : same(bank, kBankNames[kHamBank]) ? kHamBank : -1;
        if (row.bank < 0) {
            refusals.push_back({r.line, columnName(CsvColumn::Bank), say(Why::NoBank, language, {bank})});
            continue;
        }
        const std::string group = field(r, CsvColumn::Group);
        for (int g = 1; g <= GroupCount(row.bank); ++g) {
            if (same(group, GroupNames(row.bank)[static_cast<std::size_t>(g - 1)])) row.group = g;
        }
        if (row.group == 0) {
            refusals.push_back(
                {r.line, columnName(CsvColumn::Group),
                 say(Why::NoGroup, language, {group, std::string(kBankNames[static_cast<std::size_t>(row.bank)])})});
            continue;
        }
        const std::string channel = field(r, CsvColumn::Channel);
        const auto slot = ParseInt16(channel);
        if (!slot || !IsRealSlot(row.bank, row.group, *slot) || !shownSlot(row.bank, row.group, *slot)) {
            refusals.push_back(
                {r.line, columnName(CsvColumn::Channel),
                 say(Why::NoChannel, language, {channel, group, std::to_string(GridRows(row.bank, row.group))})});
            continue;
        }
        row.slot = *slot;
        const auto [at, fresh] = taken.emplace(std::tuple{row.bank, row.group, row.slot}, r.line);
        if (!fresh) {
            refusals.push_back({r.line, columnName(CsvColumn::Channel),
                                say(Why::ChannelTwice, language, {channel, group, std::to_string(at->second)})});
            continue;
        }
        groups.emplace(std::pair{row.bank, row.group}, r.line);
        rows.push_back(row);
    }

    // The groups in the file take exactly its channels.
    Document work = doc;
    for (const auto& [key, line] : groups) {
        const auto [bank, group] = key;
        int removed = 0;
        for (int slot : ProgrammedSlots(work.Store, bank, group)) {
            if (shownSlot(bank, group, slot) && !taken.contains(std::tuple{bank, group, slot})) {
                DeleteChannel(work, bank, group, slot);
                ++removed;
            }
        }
        if (removed > 0) result.removed.push_back({groupText(bank, group), removed});
    }
    // Each slot comes once, so one document serves every row for its factory channel.
    Document scratch;
    for (Row& row : rows) {
        ChannelData& ch = work.Store(row.bank, row.group, row.slot);
        const bool fresh = ch.Valid != 1;
        row.fresh = fresh;
        if (fresh) {
            // A new channel starts as the factory one, as when its frequency is typed.
            MakeChannel(work, row.bank, row.group, row.slot, "");
            ch.TxFreq = FixedText<8>{};
            ch.RxFreq = FixedText<8>{};
        }
        RowImport(work, scratch, row, *places, language, refusals).run();
        if (fresh) ch.SpareFreq = ch.TxFreq;
    }
    // The group settings that name channels follow a group whose channels changed.
    for (const auto& [key, line] : groups) {
        const auto [bank, group] = key;
        if (ProgrammedSlots(work.Store, bank, group) != ProgrammedSlots(doc.Store, bank, group)) {
            RecheckGroupRefs(work, bank, group);
            PointRefsAtAChannel(work, bank, group);
        }
    }
    // In the order of the file: by line, then by column.
    const auto columnAt = [&](const std::string& name) {
        for (const ColumnRow& c : kColumns) {
            if (c.name == name) return (*places)[static_cast<std::size_t>(c.column)].value_or(0) + 1;
        }
        return std::size_t{0};
    };
    std::stable_sort(refusals.begin(), refusals.end(), [&](const CsvRefusal& a, const CsvRefusal& b) {
        return std::pair{a.line, columnAt(a.column)} < std::pair{b.line, columnAt(b.column)};
    });
    if (!refusals.empty()) return result;
    result.channels = static_cast<int>(rows.size());
    for (const auto& [key, line] : groups) result.groups.push_back(groupText(key.first, key.second));
    result.changed = !(work == doc);
    doc = std::move(work);
    return result;
}

std::string RefusalLine(const CsvRefusal& refusal, int language) {
    std::string text =
        language == kChinese ? "第 " + std::to_string(refusal.line) + " 行" : "Line " + std::to_string(refusal.line);
    if (!refusal.column.empty()) text += (language == kChinese ? "，" : ", ") + refusal.column;
    return text + (language == kChinese ? "：" : ": ") + refusal.reason;
}

std::vector<std::string> RefusalLines(const std::vector<CsvRefusal>& refusals, int language, std::size_t most) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min(most, refusals.size());
    for (std::size_t i = 0; i < shown; ++i) lines.push_back(RefusalLine(refusals[i], language));
    if (shown < refusals.size()) {
        lines.push_back(
            say(Told::More, language, {std::to_string(refusals.size() - shown), std::to_string(refusals.size())}));
    }
    return lines;
}

std::vector<std::string> RefusalLines(const CsvImport& result, int language, std::size_t most) {
    return RefusalLines(result.refusals, language, most);
}

std::string ImportSummary(const CsvImport& result, int language) {
    const bool zh = language == kChinese;
    const auto count = [&](std::size_t n, const char* one, const char* many, const char* chinese) {
        return std::to_string(n) + (zh ? chinese : n == 1 ? one : many);
    };
    const std::string_view listed = zh ? "、" : ", ";
    std::string text;
    if (!result.changed) {
        text = MessageText(Msg::CsvUnchanged, language);
    } else {
        std::string names;
        for (const std::string& g : result.groups) names += (names.empty() ? "" : std::string(listed)) + g;
        const std::string channels =
            count(static_cast<std::size_t>(result.channels), " channel", " channels", " 个信道");
        const std::string groups = count(result.groups.size(), " group", " groups", " 个组");
        text = MessageText(Msg::CsvImported, language, {channels, groups, names});
    }
    // What else it did, each a sentence of its own; Chinese puts no blank between them.
    const auto add = [&](const std::string& sentence) { text += (zh ? "" : " ") + sentence; };
    if (!result.removed.empty()) {
        std::vector<std::string> lost;
        for (const CsvRemoved& r : result.removed) {
            lost.push_back(
                say(Told::OfGroup, language,
                    {count(static_cast<std::size_t>(r.channels), " channel", " channels", " 个信道"), r.group}));
        }
        add(say(Told::Removed, language, {joined(lost, listed)}));
    }
    if (!result.ignored.empty()) add(say(Told::Ignored, language, {joined(result.ignored, listed)}));
    if (!result.missing.empty()) add(say(Told::FactoryValues, language, {joined(result.missing, listed)}));
    return text;
}

}  // namespace rv38
