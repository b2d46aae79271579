/*
 * Reads channel plan files (CSV channel lists under optional "# Key: value" head lines), loads
 * them from a shipped folder and the user's own folder, and applies one to a chosen group of a
 * Document. ReadChannelPlan keeps the rows without their Bank and Group columns in plan.table,
 * adds a Public column of "Off" when the file has none, and records each row's slot and file line.
 * ApplyChannelPlan puts the target bank and group back in front of every row, runs
 * ImportChannelsCsv on a copy of the document, and replaces the document only when the import is
 * accepted. PlanRefusalLines turns the import's refusals back into the plan's channel numbers.
 */
#include "core/interchange/channel_plans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <system_error>

#include "core/base/csv_text.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/codec/memory_map.h"
#include "core/editing/options/option_catalogue.h"
#include "core/files/data_file.h"
#include "core/files/document_ranges.h"
#include "core/files/file_io.h"
#include "core/model/bands.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

// Slot 1 holds the Chinese text and slot 0 the English; any other language reads slot 0.
std::size_t slotOf(int language) { return language == kChinese ? 1 : 0; }

// Falls back to the English slot when the language's slot is empty, so a plan without "Name.zh"
// shows its English name in Chinese too.
const std::string& inLanguage(const std::string (&text)[2], int language) {
    const std::string& chosen = text[slotOf(language)];
    return chosen.empty() ? text[0] : chosen;
}

// Both messages are built before one is chosen; the other is dropped.
std::string say(int language, std::string english, std::string chinese) {
    return language == kChinese ? std::move(chinese) : std::move(english);
}

// "# Key: value" lines at the head of a plan file. Returns how many lines they took.
int readHeadLines(std::string_view& text, ChannelPlan& plan, std::string& txOffset) {
    // Only '#' lines at the very start count: the first line not starting with '#' ends the head,
    // and `text` is left at that line for ReadCsv.
    int lines = 0;
    while (!text.empty() && text.front() == '#') {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last head line with no newline consumes the rest of the text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lines;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line.remove_prefix(1);
        const std::size_t colon = line.find(':');
        // A '#' line without a colon is counted, so line numbers stay right, but it sets nothing.
        if (colon == std::string_view::npos) continue;
        const std::string key = TrimBlanks(std::string(line.substr(0, colon)));
        const std::string value = TrimBlanks(std::string(line.substr(colon + 1)));
        // A key ending in ".zh" in any case fills the Chinese slot: "Name.zh: …" sets name[1]. The
        // size check keeps a bare ".zh" key as an English key.
        const bool zh = key.size() > 3 && SameIgnoringCase(std::string_view(key).substr(key.size() - 3), ".zh");
        const std::string_view base = zh ? std::string_view(key).substr(0, key.size() - 3) : std::string_view(key);
        const std::size_t slot = zh ? 1 : 0;
        if (SameIgnoringCase(base, "Name")) plan.name[slot] = value;
        else if (SameIgnoringCase(base, "Region")) plan.region[slot] = value;
        else if (SameIgnoringCase(base, "Follows")) plan.follows[slot] = value;
        else if (SameIgnoringCase(base, "Note")) plan.note[slot] = value;
        else if (!zh && SameIgnoringCase(base, "TxOffset")) txOffset = value;
    }
    // Callers add this count to ReadCsv's line numbers, so messages name lines of the whole file.
    return lines;
}

// Returns the index of the first header cell equal to `name` once blanks are trimmed, compared
// case-blind; -1 when there is none.
int columnNamed(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (SameIgnoringCase(TrimBlanks(header[i]), name)) return static_cast<int>(i);
    }
    return -1;
}

// Tx Offset as the options window takes it: MHz with at most four decimals, 0.0001 to 5.
std::optional<int32_t> offsetOf(const std::string& text) {
    const auto mhz = ParseNumber(text);
    if (!mhz || *mhz < 0.0001 || *mhz > 5.0) return std::nullopt;
    // Stored in units of 0.0001 MHz: "0.6" gives 6000, while "0.60005" gives 6000.5 and is refused
    // as having a fifth decimal.
    const double stored = *mhz * 10000.0;
    if (std::abs(stored - std::round(stored)) > 1e-6) return std::nullopt;
    return static_cast<int32_t>(std::llround(stored));
}

// Gives "HF A" for a group in range and the bank name alone otherwise; `bank` must index
// kBankNames.
std::string groupText(int bank, int group) {
    const auto names = GroupNames(bank);
    if (group < 1 || static_cast<std::size_t>(group) > names.size()) return std::string(kBankNames[bank]);
    return std::string(kBankNames[bank]) + ' ' + std::string(names[static_cast<std::size_t>(group - 1)]);
}

}  // namespace

const std::string& ChannelPlan::nameIn(int language) const { return inLanguage(name, language); }
const std::string& ChannelPlan::regionIn(int language) const { return inLanguage(region, language); }
const std::string& ChannelPlan::followsIn(int language) const { return inLanguage(follows, language); }
const std::string& ChannelPlan::noteIn(int language) const { return inLanguage(note, language); }

// Empty when the plan sets no offset; 6000 shows as the label followed by "0.6000 MHz".
std::string ChannelPlan::settingsIn(int language) const {
    if (!txOffset) return {};
    return std::string(kTxOffsetLabel[language == kChinese ? kChinese : kEnglish]) + ' ' +
           FormatFixed(*txOffset / 10000.0, 4) + " MHz";
}

std::optional<ChannelPlan> ReadChannelPlan(std::string_view bytes, const std::filesystem::path& file, int language,
                                           std::string* why) {
    // Writes the reason only when the caller passed `why`; the plan is refused either way.
    const auto refuse = [&](std::string reason) -> std::optional<ChannelPlan> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    ChannelPlan plan;
    plan.file = file;
    // The id is the file stem, so the same stem in both folders gives two plans with one id.
    plan.id = file.stem().string();
    std::string_view text = bytes;
    // The UTF-8 byte order mark is skipped first, so the '#' test sees the file's first real
    // character.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string txOffset;
    const int headLines = readHeadLines(text, plan, txOffset);
    if (plan.name[0].empty()) plan.name[0] = plan.id;
    // A TxOffset head line that cannot be read refuses the whole plan rather than being ignored.
    if (!txOffset.empty()) {
        plan.txOffset = offsetOf(txOffset);
        if (!plan.txOffset) {
            return refuse(say(language, "TxOffset: \"" + txOffset + "\" is no offset in MHz (0.0001 to 5.0000).",
                              "TxOffset：“" + txOffset + "”不是以 MHz 为单位的偏移（0.0001 至 5.0000）。"));
        }
    }

    // ReadCsv sees only what follows the head lines, so its line numbers are shifted by headLines.
    const CsvTable table = ReadCsv(text);
    if (table.unclosedQuoteLine != 0) {
        return refuse(
            say(language,
                "A quoted value on line " + std::to_string(table.unclosedQuoteLine + headLines) + " is never closed.",
                "第 " + std::to_string(table.unclosedQuoteLine + headLines) + " 行的引号值未结束。"));
    }
    // A header row and at least one channel row are needed.
    if (table.records.size() < 2) return refuse(say(language, "It holds no channels.", "其中没有信道。"));
    const std::vector<std::string>& header = table.records[0].fields;
    const int channel = columnNamed(header, CsvColumnName(CsvColumn::Channel));
    // Channel is the only column required here; the other values are checked when the plan is
    // applied, by the import.
    if (channel < 0) return refuse(say(language, "It has no Channel column.", "缺少 Channel 列。"));
    const int ukColumn = columnNamed(header, CsvColumnName(CsvColumn::UkEnable));
    const int bankColumn = columnNamed(header, CsvColumnName(CsvColumn::Bank));
    const int groupColumn = columnNamed(header, CsvColumnName(CsvColumn::Group));

    // The Bank and Group columns of an exported file say which group the channels came
    // from; a plan is the channels of one group, put wherever the user chooses.
    std::set<std::string> groups;
    // Gives an empty string for a missing column or a row shorter than the header.
    const auto cell = [](const CsvRecord& r, int column) {
        return column >= 0 && static_cast<std::size_t>(column) < r.fields.size()
                   ? TrimBlanks(r.fields[static_cast<std::size_t>(column)])
                   : std::string();
    };
    const auto keep = [&](std::size_t column) {
        return static_cast<int>(column) != bankColumn && static_cast<int>(column) != groupColumn;
    };
    // Rejoins the kept fields with the file's own separator, quoting each cell again through
    // CsvCell.
    const auto row = [&](const std::vector<std::string>& fields) {
        std::string out;
        bool first = true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!keep(i)) continue;
            if (!first) out += table.separator;
            out += CsvCell(fields[i], table.separator);
            first = false;
        }
        return out + "\r\n";
    };
    plan.separator = table.separator;
    // Without a Public column the channels are not public: a public channel would transmit
    // the options' public mode, not the plan's.
    const bool addPublic = columnNamed(header, CsvColumnName(CsvColumn::Public)) < 0;
    // Appends only when the file lacks Public: the header gets "Public" and every row gets "Off".
    const auto withPublic = [&](std::vector<std::string> fields, std::string_view value) {
        if (addPublic) fields.emplace_back(value);
        return fields;
    };
    plan.table = row(withPublic(header, CsvColumnName(CsvColumn::Public)));
    std::set<int> seen;
    std::string twice;
    for (std::size_t i = 1; i < table.records.size(); ++i) {
        const CsvRecord& record = table.records[i];
        const int line = record.line + headLines;
        // Groups are collected only when a Bank or Group column exists; a missing one counts as an
        // empty cell, so a file with Bank alone gives keys like "HF ".
        if (bankColumn >= 0 || groupColumn >= 0)
            groups.insert(cell(record, bankColumn) + ' ' + cell(record, groupColumn));
        // Zero, negative and unreadable numbers are refused here; a number too high for the group
        // is only refused by ApplyChannelPlan, which knows the group.
        const auto slot = ParseInt16(cell(record, channel));
        if (!slot || *slot < 1) {
            return refuse(say(
                language, "Line " + std::to_string(line) + ": \"" + cell(record, channel) + "\" is no channel number.",
                "第 " + std::to_string(line) + " 行：“" + cell(record, channel) + "”不是信道号。"));
        }
        // Told after the loop: in a file of several groups the numbers repeat, and that the
        // groups are several is what to say then.
        if (!seen.insert(*slot).second && twice.empty()) {
            twice = say(language,
                        "Line " + std::to_string(line) + ": channel " + std::to_string(*slot) + " is given twice.",
                        "第 " + std::to_string(line) + " 行：信道 " + std::to_string(*slot) + " 重复。");
        }
        // One row with UkEnable "On" marks the whole plan as UK channels.
        if (SameIgnoringCase(cell(record, ukColumn), "On")) plan.uk = true;
        plan.channels.push_back(*slot);
        // The file line of each channel, head lines included, in the same order as `channels`.
        plan.lines.push_back(line);
        plan.table += row(withPublic(record.fields, "Off"));
    }
    // Several groups are refused before a repeated channel, since a repeat is expected then.
    if (groups.size() > 1) {
        std::string list;
        for (const std::string& g : groups) list += (list.empty() ? "" : ", ") + g;
        return refuse(say(language, "It holds the channels of more than one group (" + list + ").",
                          "其中包含多个组的信道（" + list + "）。"));
    }
    if (!twice.empty()) return refuse(twice);
    return plan;
}

// The shipped folder is read before the own folder, each folder's files in sorted path order; a
// file that cannot be read or is refused is skipped without a message.
std::vector<ChannelPlan> LoadChannelPlans(const std::filesystem::path& shipped, const std::filesystem::path& own,
                                          int language) {
    std::vector<ChannelPlan> plans;
    for (const auto& [folder, isOwn] : {std::pair{shipped, false}, std::pair{own, true}}) {
        if (folder.empty()) continue;
        std::error_code error;
        std::vector<std::filesystem::path> files;
        // Listing stops at the first error, keeping the files found up to then.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
            // ".csv" is matched in any case, so "PLAN.CSV" is read too.
            if (SameIgnoringCase(path.extension().string(), ".csv")) files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            // A plan file is small: a few hundred channels at the most.
            const auto bytes = ReadFileBytes(path, 1 << 20);
            if (!bytes) continue;
            auto plan = ReadChannelPlan(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                        path, language);
            if (!plan) continue;
            plan->own = isOwn;
            plans.push_back(std::move(*plan));
        }
    }
    return plans;
}

// Returns the first plan with that id, so a shipped plan is found before an own plan of the same
// stem; the pointer is into `plans` and lasts only as long as that vector is unchanged.
const ChannelPlan* FindChannelPlan(const std::vector<ChannelPlan>& plans, std::string_view id) {
    for (const ChannelPlan& plan : plans) {
        if (plan.id == id) return &plan;
    }
    return nullptr;
}

namespace {

// Refusals whose reasons differ only in the refused value are grouped; when one reason covers
// every channel of the plan (two or more), it is said once with the range of values, otherwise
// once per channel by its plan channel number.
std::vector<std::string> PlanRefusalLines(const ChannelPlan& plan, const CsvTable& rows,
                                          const std::vector<CsvRefusal>& refusals, int language) {
    // Line 1 of the import is the header row; row k of the plan stands on line k + 1.
    const auto& header = rows.records[0].fields;
    struct Told {
        std::string column;
        std::string value;                               // the first channel's value, as the plan gives it
        std::string last;                                // the last channel's
        std::vector<std::pair<int, std::string>> slots;  // each channel and its reason
    };
    std::vector<Told> told;
    std::map<std::string, std::size_t> byReason;  // the reason with the value taken out
    std::vector<std::string> lines;
    for (const CsvRefusal& refusal : refusals) {
        const std::size_t row = refusal.line >= 2 ? static_cast<std::size_t>(refusal.line - 2) : plan.channels.size();
        if (row >= plan.channels.size()) {
            lines.push_back(RefusalLine(refusal, language));
            continue;
        }
        // The column is looked up in the plan's own header, which lacks Bank and Group, so a
        // refusal of those columns finds no value.
        const int column = columnNamed(header, refusal.column);
        const auto& fields = rows.records[row + 1].fields;
        const std::string value = column >= 0 && static_cast<std::size_t>(column) < fields.size()
                                      ? TrimBlanks(fields[static_cast<std::size_t>(column)])
                                      : std::string();
        // The value is cut out of the reason after the column name: "27.1 is outside…" and "27.2
        // is outside…" give one key.
        std::string key = refusal.column + '\n' + refusal.reason;
        if (!value.empty()) {
            if (const auto at = key.find(value, refusal.column.size()); at != std::string::npos)
                key.erase(at, value.size());
        }
        // The map only points into `told`, which keeps the reasons in the order they first appear.
        auto [it, added] = byReason.try_emplace(key, told.size());
        if (added) told.push_back(Told{refusal.column, value, value, {}});
        told[it->second].slots.emplace_back(plan.channels[row], refusal.reason);
        // Overwritten on each refusal, so it ends as the value of the last refused channel.
        told[it->second].last = value;
    }
    const std::string name = plan.nameIn(language);
    for (const Told& t : told) {
        const std::string where = t.column.empty() ? "" : (language == kChinese ? "，" : ", ") + t.column;
        if (t.slots.size() > 1 && t.slots.size() == plan.channels.size()) {
            // Every channel for the same reason: said once, with the values it spans.
            std::string reason = t.slots.front().second;
            // With differing first and last values, "31.0000 is outside…" becomes "31.0000 -
            // 31.3900 is outside…"; when the reason does not hold the value text it stays as it
            // is.
            if (!t.value.empty() && t.value != t.last) {
                if (const auto at = reason.find(t.value); at != std::string::npos) {
                    reason.replace(at, t.value.size(), t.value + " - " + t.last);
                }
            }
            lines.push_back(say(language, name + ", all " + std::to_string(t.slots.size()) + " channels" + where + ": ",
                                name + "，全部 " + std::to_string(t.slots.size()) + " 个信道" + where + "：") +
                            reason);
            continue;
        }
        for (const auto& [slot, reason] : t.slots) {
            lines.push_back(say(language, name + " channel " + std::to_string(slot) + where + ": ",
                                name + " 信道 " + std::to_string(slot) + where + "：") +
                            reason);
        }
    }
    return lines;
}

}  // namespace

std::string PlanGroupText(int bank, int group) { return groupText(bank, group); }

// Names the plan in the language and the target group as "HF A".
std::string PlanRefusedHeading(const ChannelPlan& plan, int bank, int group, int language) {
    return MessageText(Msg::PlanRefused, language, {plan.nameIn(language), groupText(bank, group)});
}

PlanApplied ApplyChannelPlan(const ChannelPlan& plan, Document& doc, int bank, int group, bool keep, int language) {
    PlanApplied out;
    // A bank out of range is given no rows, so it is refused as no such group.
    const int rows = bank >= 0 && bank < kBankCount ? GridRows(bank, group) : 0;
    if (rows == 0) {
        out.refusals.push_back(say(language, "There is no such group.", "没有这个组。"));
        return out;
    }
    // Plan slots are at least 1, so only the highest one has to be checked against the group's
    // rows.
    const int highest = plan.channels.empty() ? 0 : *std::max_element(plan.channels.begin(), plan.channels.end());
    if (highest > rows) {
        out.refusals.push_back(say(language,
                                   "The plan fills channels up to " + std::to_string(highest) + "; " +
                                       groupText(bank, group) + " has " + std::to_string(rows) + ".",
                                   "该方案用到第 " + std::to_string(highest) + " 个信道；" + groupText(bank, group) +
                                       " 只有 " + std::to_string(rows) + " 个。"));
        return out;
    }

    // A UK plan only goes into the HF bank's UK group or its memory group.
    if (plan.uk && !(bank == kHfBank && (group == UkGroup(kHfBank) || group == MemoryGroup(kHfBank)))) {
        out.refusals.push_back(
            say(language,
                "Its channels are UK channels: they go into the UK group (or MEM) of the HF bank, "
                "not " +
                    groupText(bank, group) + ".",
                "其信道为 UK 信道：应放入 HF 的 UK 组（或 MEM 组），而不是 " + groupText(bank, group) + "。"));
        return out;
    }

    // The plan's rows as an import of that group: the same rules as typing them in. The UK
    // flag is a choice of the memory group's channels alone (the window greys it elsewhere):
    // elsewhere a channel keeps what typing it in gives.
    const char separator = plan.separator;
    const CsvTable planRows = ReadCsv(plan.table);
    // A stored table that parses to nothing returns without refusals and without touching `doc`.
    if (planRows.records.empty()) return out;
    const bool ukChoice = bank == kHfBank && group == MemoryGroup(kHfBank);
    // Outside the memory group the UkEnable column is left out, so the import takes the factory
    // value for it; in the memory group it stays.
    const int ukColumn = ukChoice ? -1 : columnNamed(planRows.records[0].fields, CsvColumnName(CsvColumn::UkEnable));
    // Every row gets the target bank and group in front, which makes the import replace exactly
    // that group.
    const std::string bankCell = CsvCell(std::string(kBankNames[bank]), separator);
    const std::string groupCell =
        CsvCell(std::string(GroupNames(bank)[static_cast<std::size_t>(group - 1)]), separator);
    std::string csv;
    for (std::size_t r = 0; r < planRows.records.size(); ++r) {
        const auto& fields = planRows.records[r].fields;
        // The header row gets the Bank and Group column names in place of values.
        csv += r == 0 ? std::string(CsvColumnName(CsvColumn::Bank)) + separator +
                            std::string(CsvColumnName(CsvColumn::Group))
                      : bankCell + separator + groupCell;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (static_cast<int>(c) != ukColumn) csv += separator + CsvCell(fields[c], separator);
        }
        csv += "\r\n";
    }
    // Everything is done on a copy, so a refused import leaves `doc` as it was.
    Document trial = doc;
    const CsvImport result = ImportChannelsCsv(csv, trial, language);
    if (!result.ok()) {
        out.refusals = PlanRefusalLines(plan, planRows, result.refusals, language);
        return out;
    }
    // The import replaced the whole group; with `keep` each slot the plan does not fill gets the
    // document's channel back, and the channel counts are worked out again.
    if (keep) {
        const std::set<int> used(plan.channels.begin(), plan.channels.end());
        // GroupSize can differ from GridRows, as for the UK group, whose window shows 40 of its 60
        // slots.
        for (int slot = 1; slot <= GroupSize(bank, group); ++slot) {
            if (!used.contains(slot)) trial.Store(bank, group, slot) = doc.Store(bank, group, slot);
        }
        RecountChannels(trial);
    }
    // GroupValid is set only for groups within kGroupValidGroups; higher groups have no flag
    // there.
    if (group <= memmap::kGroupValidGroups) trial.Settings.Options.GroupValid[bank][group] = 1;
    if (plan.txOffset) {
        // The plan's offset replaces the document's, and the user is told the value that now
        // applies.
        trial.Settings.TxOffset = *plan.txOffset;
        out.notices.push_back(
            say(language, "Tx Offset set to " + ShownTxOffset(trial.Settings) + " MHz, as its repeater channels need.",
                "Tx Offset 已设为 " + ShownTxOffset(trial.Settings) + " MHz，供其中继信道使用。"));
    } else if (std::ranges::any_of(plan.channels,
                                   [&](int slot) { return trial.Store(bank, group, slot).RepOn != 0; })) {
        // A repeater channel transmits Tx Offset away from what it receives: whatever the
        // document holds, the user hears of it.
        out.notices.push_back(say(language,
                                  "Its repeater channels (REP) transmit " + ShownTxOffset(trial.Settings) +
                                      " MHz (Tx Offset, in Option Features) away from what they receive.",
                                  "其中继信道（REP）的发射频率与接收频率相差 " + ShownTxOffset(trial.Settings) +
                                      " MHz（Tx Offset，见可选功能）。"));
    }
    // Values are brought into range before the comparison, so `changed` reflects the document as
    // it will be stored.
    BringIntoRange(trial);
    out.changed = !(trial == doc);
    doc = std::move(trial);
    return out;
}

}  // namespace rv38
