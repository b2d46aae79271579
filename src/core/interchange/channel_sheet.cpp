/*
 * Builds the printable channel sheet of a document from the same texts the editor windows show.
 * MakeChannelSheet fills the header, then runs through the banks in order, where addChannelTables
 * turns each group's programmed channels into rows through channelRow. channelRow takes its
 * details from effectiveDetails, which puts the options' public settings in place of a public
 * channel's own. A weather table and an options table close the list, the weather table only when
 * channels are in use. The page, continuation, filter and PDF-name helpers serve the painter and
 * the export dialog.
 */
#include "core/interchange/channel_sheet.h"

#include <algorithm>
#include <array>

#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/weather/weather_rules.h"
#include "core/model/bands.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"
#include "core/model/radio_settings.h"

namespace rv38 {

namespace {

// Entry 0 of each table is left empty, so the sheet's language code (1 English, 2 Chinese) picks
// its text directly.
constexpr LabelTable kSheetTitle{{"", "Channel Sheet", "信道表"}};
constexpr LabelTable kFileField{{"", "File", "文件"}};
constexpr LabelTable kModelField{{"", "Model", "型号"}};
constexpr LabelTable kDateField{{"", "Date", "日期"}};
constexpr LabelTable kGroupWord{{"", "Group", "组"}};
// Entry 1 is the singular and entry 2 the plural; the Chinese text is the same for both.
constexpr LabelList kChannelCount{{{{"", "channel", "个信道"}}, {{"", "channels", "个信道"}}}};
constexpr LabelTable kWeatherTitle{{"", "Weather Channels", "气象信道"}};
constexpr LabelTable kOptionHeader{{"", "Option", "选项"}};
constexpr LabelTable kSettingHeader{{"", "Setting", "设置"}};
constexpr LabelTable kPageText{{"", "Page %1 of %2", "第 %1 页，共 %2 页"}};
constexpr LabelTable kContinued{{"", " (continued)", "（续）"}};
constexpr LabelTable kPdfFilter{{"", "PDF File (*.pdf)", "PDF 文件 (*.pdf)"}};

// The order must match SheetChannelColumn, since the headers are built in array order and
// channelRow returns its cells in that same order.
constexpr std::array<LabelTable, kSheetChannelColumns> kChannelHeaders = {{
    {{"", "CH", "信道"}},
    {{"", "Rx MHz", "接收频率"}},
    {{"", "Tx MHz", "发射频率"}},
    {{"", "Mode", "模式"}},
    {{"", "Rx Tone", "接收亚音"}},
    {{"", "Tx Tone", "发射亚音"}},
    {{"", "Scan", "扫描"}},
    {{"", "Flags", "功能"}},
}};

// The options the sheet lists, by their control in the options window.
constexpr std::array<int, 8> kSheetOptions = {kBeepId,    kTotId,        kScanTypeId, kMicId,
                                              kMicTypeId, kSwrProtectId, kHfPublicId, kHamPublicId};

std::string str(std::string_view text) { return std::string(text); }

// Only the first occurrence of the mark is replaced, which is enough for texts holding each mark
// once.
std::string replaced(std::string text, std::string_view mark, std::string_view by) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
    return text;
}

// A stored frequency as the channel grid shows it; "?" for a text that is no number.
std::string frequencyCell(std::string_view stored) { return StoredToFrequency(stored).value_or("?"); }

// The channel's switches that are on, in the order of the details panel.
std::string flagsCell(const DetailsView& v) {
    std::string out;
    auto add = [&out](std::string_view flag) {
        if (!out.empty()) out += ", ";
        out += flag;
    };
    // Repeater value 1 shows "Rep+" and 2 shows "Rep-"; any other value adds nothing.
    if (v.busy == 1) add("Busy");
    if (v.rep == 1) add("Rep+");
    if (v.rep == 2) add("Rep-");
    if (!v.roger.empty()) add("Roger " + v.roger);
    if (v.publicFlag == 1) add("Public");
    if (v.hiCut == 1) add("HiCut");
    if (v.nbAnl == 1) add("NbAnl");
    if (v.echo == 1) add("Echo");
    if (v.add10k == 1) add("+10K");
    if (v.uk == 1) add("UK");
    return out;
}

// A public channel works with the settings of the public channel (the options window's
// "Public" frame): the channel window greys its own mode, roger beep, HI-CUT, NB/ANL, ECHO
// and +10KHz, so the sheet shows the ones the radio uses.
DetailsView effectiveDetails(const ChannelData& ch, const RadioSettings& settings) {
    DetailsView v = ShowDetails(ch);
    // A channel that is not public keeps its own details unchanged.
    if (v.publicFlag != 1) return v;
    const RadioOptions& o = settings.Options;
    // A public mode outside the mode list falls back to mode 0, so the cell is never empty.
    v.mode = ModeText(o.PubMode >= 0 && o.PubMode < kModeCount ? o.PubMode : 0);
    // As the options window shows it: a sequence not in use shows "OFF".
    const std::vector<std::string> rogers = RogerChoiceList(settings, kEnglish);
    const std::string roger = std::to_string(o.PubRoger);
    // The search starts after the list's first entry, so only a later entry equal to the number
    // counts as listed.
    const bool listed = std::find(rogers.begin() + 1, rogers.end(), roger) != rogers.end();
    // With PubRogerOn set and 3 listed, the flags read "Roger 3"; otherwise the roger text is
    // empty and flagsCell adds no roger flag.
    v.roger = o.PubRogerOn != 0 && listed ? roger : std::string();
    v.hiCut = o.PubHiCut;
    v.nbAnl = o.PubNbAnl;
    v.echo = o.PubEcho;
    v.add10k = o.PubAdd10K;
    return v;
}

std::vector<std::string> channelRow(const ChannelData& ch, int bank, int group, const RadioSettings& settings,
                                    int language) {
    const DetailsView v = effectiveDetails(ch, settings);
    // The label of the channel's row in the grid: "12M" in the memory group, else the number.
    const std::string name = std::to_string(ch.ChNo) + (group == MemoryGroup(bank) ? "M" : "");
    // The scan cell takes entry 2 of kDelAdd when Scan is 1 and entry 1 otherwise.
    return {name,
            frequencyCell(ch.RxFreq.str()),
            frequencyCell(ch.TxFreq.str()),
            v.mode,
            ToneShortText(v.rxCombined),
            ToneShortText(v.txCombined),
            str(kDelAdd.text(v.scan == 1 ? 2 : 1, language)),
            flagsCell(v)};
}

std::string groupTitle(int bank, int group, std::size_t channels, int language) {
    // Groups are numbered from 1, while GroupNames is indexed from 0.
    const std::string name(GroupNames(bank)[static_cast<std::size_t>(group - 1)]);
    // Exactly one channel picks the singular; English puts a space between number and word,
    // Chinese does not, giving "3 channels" or "3个信道".
    const std::string count = std::to_string(channels) + (language == kChinese ? "" : " ") +
                              str(kChannelCount.text(channels == 1 ? 1 : 2, language));
    // The pieces are joined with " · ", as in "HF · Group A · 3 channels".
    return str(kBankNames[static_cast<std::size_t>(bank)]) + " · " + str(kGroupWord[language]) + " " + name + " · " +
           count;
}

// The groups of a bank that hold programmed channels, each as its table. Only the rows the
// channel window has are looked at: the "UK" group shows its first 40 slots.
void addChannelTables(ChannelSheet& sheet, const Document& doc, int bank) {
    std::vector<std::string> headers;
    for (const LabelTable& h : kChannelHeaders) headers.push_back(str(h[sheet.language]));
    for (int group = 1; group <= GroupCount(bank); ++group) {
        SheetTable table{{}, headers, {}};
        // Slots past the grid's row count are never printed, so the UK group's slots 41 to 60 stay
        // off the sheet.
        const int rows = GridRows(bank, group);
        ForEachProgrammed(doc.Store, bank, group, [&](int slot, const ChannelData& ch) {
            if (slot <= rows) table.rows.push_back(channelRow(ch, bank, group, doc.Settings, sheet.language));
        });
        // A group with no shown rows gets no table, and the count in the title counts only the
        // rows shown.
        if (table.rows.empty()) continue;
        table.title = groupTitle(bank, group, table.rows.size(), sheet.language);
        sheet.tables.push_back(std::move(table));
    }
}

void addWeatherTable(ChannelSheet& sheet, const RadioSettings& settings) {
    const int language = sheet.language;
    SheetTable table{str(kWeatherTitle[language]),
                     {str(kWeatherChannelHeader[language]), str(kWeatherFrequencyHeader[language]),
                      str(kWeatherBandwidthHeader[language])},
                     {}};
    // The channel numbers come back as text; each one is turned back into a number to index
    // Broadcast.
    for (const std::string& number : CurrentChannelList(settings)) {
        const WeatherRow row = ShowWeatherRow(settings.Broadcast[std::stoi(number)], language);
        // As the weather window shows it, always with five decimals ("162.40000").
        table.rows.push_back({number, row.frequency, row.bandwidth});
    }
    // With no weather channel in use, the sheet has no weather table.
    if (!table.rows.empty()) sheet.tables.push_back(std::move(table));
}

// A control of the options window as it shows: the selected entry of a list, On or Off for
// a check box.
std::string optionValue(const OptionControl& control, const RadioSettings& settings, int language) {
    const std::vector<std::string> entries = OptionEntries(control, settings, language);
    const int shown = ShownOption(control, settings, entries);
    // A check box reads On only when the shown value is 1; every other value reads Off.
    if (control.kind == OptionKind::Check) return str(kChannelOffOn.text(shown == 1 ? 2 : 1, language));
    // A selection outside the entries leaves the cell empty.
    if (shown < 0 || shown >= static_cast<int>(entries.size())) return {};
    return entries[static_cast<std::size_t>(shown)];
}

void addOptionsTable(ChannelSheet& sheet, const RadioSettings& settings) {
    const int language = sheet.language;
    SheetTable table{str(kOptionsCaption[language]), {str(kOptionHeader[language]), str(kSettingHeader[language])}, {}};
    for (const int id : kSheetOptions) {
        // An id that FindOption does not find is skipped without a row.
        if (const OptionControl* control = FindOption(id)) {
            table.rows.push_back({str(control->label[language]), optionValue(*control, settings, language)});
        }
    }
    const RadioOptions& o = settings.Options;
    for (int bank = 0; bank < kBankCount; ++bank) {
        // Any bank other than HF takes the HAM work group.
        const int work = bank == kHfBank ? o.HfWorkGroup : o.HamWorkGroup;
        table.rows.push_back({str(kBankNames[static_cast<std::size_t>(bank)]) + " " + str(kWorkGroupLabel[language]),
                              GroupNameOf(bank, work)});
    }
    std::string modes;
    // The enabled modes are joined by single spaces.
    for (const std::string& mode : FillModeList(o, true)) modes += (modes.empty() ? "" : " ") + mode;
    table.rows.push_back({str(kModeEnableFrame[language]), modes});
    table.rows.push_back({str(kTxOffsetLabel[language]), ShownTxOffset(settings) + " " + str(kMhzUnit)});
    std::string startChars;
    // An empty box becomes a space so that the characters keep their positions, and only the outer
    // blanks are trimmed.
    for (const std::string& box : ShownStartChars(settings)) startChars += box.empty() ? " " : box;
    table.rows.push_back({str(kStartCharLabel[language]), TrimBlanks(startChars)});
    sheet.tables.push_back(std::move(table));
}

}  // namespace

ChannelSheet MakeChannelSheet(const Document& doc, std::string fileTitle, std::string date, int language) {
    ChannelSheet sheet;
    // Any language other than Chinese is treated as English, so the label tables are always
    // indexed at 1 or 2.
    sheet.language = language == kChinese ? kChinese : kEnglish;
    sheet.title = str(kSheetTitle[sheet.language]);
    sheet.header = {{str(kFileField[sheet.language]), std::move(fileTitle)},
                    {str(kModelField[sheet.language]), TrimBlanks(TrimAtNul(doc.Settings.Model.ModelName.str()))},
                    {str(kDateField[sheet.language]), std::move(date)}};
    // Channel tables come first, then weather, then options; the painter receives the tables in
    // this order.
    for (int bank = 0; bank < kBankCount; ++bank) addChannelTables(sheet, doc, bank);
    addWeatherTable(sheet, doc.Settings);
    addOptionsTable(sheet, doc.Settings);
    return sheet;
}

std::string SheetPageText(int language, int page, int pages) {
    const int l = language == kChinese ? kChinese : kEnglish;
    // With page 2 of 3 pages, "Page %1 of %2" becomes "Page 2 of 3".
    return replaced(replaced(str(kPageText[l]), "%1", std::to_string(page)), "%2", std::to_string(pages));
}

std::string SheetContinuedTitle(std::string_view title, int language) {
    return std::string(title) + str(kContinued[language == kChinese ? kChinese : kEnglish]);
}

std::string PdfFileFilter(int language) { return str(kPdfFilter[language == kChinese ? kChinese : kEnglish]); }

std::string PdfNameOf(std::string_view documentFile) {
    std::string name(documentFile);
    const std::size_t n = name.size();
    // OR-ing with 0x20 lowercases ASCII letters, so ".dat", ".DAT" and ".Dat" all match. For
    // example, "club.DAT" gives "club.pdf", while "notes.txt" gives "notes.txt.pdf".
    if (n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'd' && (name[n - 2] | 0x20) == 'a' &&
        (name[n - 1] | 0x20) == 't') {
        name.resize(n - 4);
    }
    return name + ".pdf";
}

}  // namespace rv38
