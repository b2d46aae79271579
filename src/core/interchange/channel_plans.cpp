#include "core/interchange/channel_plans.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "core/base/csv_text.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/codec/memory_map.h"
#include "core/files/data_file.h"
#include "core/files/document_ranges.h"
#include "core/files/file_io.h"
#include "core/model/bands.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

std::size_t slotOf(int language) { return language == kChinese ? 1 : 0; }

const std::string& inLanguage(const std::string (&text)[2], int language) {
    const std::string& chosen = text[slotOf(language)];
    return chosen.empty() ? text[0] : chosen;
}

std::string say(int language, std::string english, std::string chinese) {
    return language == kChinese ? std::move(chinese) : std::move(english);
}

// "# Key: value" lines at the head of a plan file. Returns how many lines they took.
int readHeadLines(std::string_view& text, ChannelPlan& plan) {
    int lines = 0;
    while (!text.empty() && text.front() == '#') {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lines;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line.remove_prefix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string key = TrimBlanks(std::string(line.substr(0, colon)));
        const std::string value = TrimBlanks(std::string(line.substr(colon + 1)));
        const bool zh = key.size() > 3 && SameIgnoringCase(std::string_view(key).substr(key.size() - 3), ".zh");
        const std::string_view base = zh ? std::string_view(key).substr(0, key.size() - 3) : std::string_view(key);
        const std::size_t slot = zh ? 1 : 0;
        if (SameIgnoringCase(base, "Name")) plan.name[slot] = value;
        else if (SameIgnoringCase(base, "Region")) plan.region[slot] = value;
        else if (SameIgnoringCase(base, "Follows")) plan.follows[slot] = value;
        else if (SameIgnoringCase(base, "Note")) plan.note[slot] = value;
    }
    return lines;
}

int columnNamed(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (SameIgnoringCase(TrimBlanks(header[i]), name)) return static_cast<int>(i);
    }
    return -1;
}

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

std::optional<ChannelPlan> ReadChannelPlan(std::string_view bytes, const std::filesystem::path& file, int language,
                                           std::string* why) {
    const auto refuse = [&](std::string reason) -> std::optional<ChannelPlan> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    ChannelPlan plan;
    plan.file = file;
    plan.id = file.stem().string();
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const int headLines = readHeadLines(text, plan);
    if (plan.name[0].empty()) plan.name[0] = plan.id;

    const CsvTable table = ReadCsv(text);
    if (table.unclosedQuoteLine != 0) {
        return refuse(
            say(language,
                "A quoted value on line " + std::to_string(table.unclosedQuoteLine + headLines) + " is never closed.",
                "第 " + std::to_string(table.unclosedQuoteLine + headLines) + " 行的引号值未结束。"));
    }
    if (table.records.size() < 2) return refuse(say(language, "It holds no channels.", "其中没有信道。"));
    const std::vector<std::string>& header = table.records[0].fields;
    const int channel = columnNamed(header, CsvColumnName(CsvColumn::Channel));
    if (channel < 0) return refuse(say(language, "It has no Channel column.", "缺少 Channel 列。"));
    const int ukColumn = columnNamed(header, CsvColumnName(CsvColumn::UkEnable));
    const int bankColumn = columnNamed(header, CsvColumnName(CsvColumn::Bank));
    const int groupColumn = columnNamed(header, CsvColumnName(CsvColumn::Group));

    // The Bank and Group columns of an exported file say which group the channels came
    // from; a plan is the channels of one group, put wherever the user chooses.
    std::set<std::string> groups;
    const auto cell = [](const CsvRecord& r, int column) {
        return column >= 0 && static_cast<std::size_t>(column) < r.fields.size()
                   ? TrimBlanks(r.fields[static_cast<std::size_t>(column)])
                   : std::string();
    };
    const auto keep = [&](std::size_t column) {
        return static_cast<int>(column) != bankColumn && static_cast<int>(column) != groupColumn;
    };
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
    plan.table = row(header);
    std::set<int> seen;
    std::string twice;
    for (std::size_t i = 1; i < table.records.size(); ++i) {
        const CsvRecord& record = table.records[i];
        const int line = record.line + headLines;
        if (bankColumn >= 0 || groupColumn >= 0)
            groups.insert(cell(record, bankColumn) + ' ' + cell(record, groupColumn));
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
        if (SameIgnoringCase(cell(record, ukColumn), "On")) plan.uk = true;
        plan.channels.push_back(*slot);
        plan.lines.push_back(line);
        plan.table += row(record.fields);
    }
    if (groups.size() > 1) {
        std::string list;
        for (const std::string& g : groups) list += (list.empty() ? "" : ", ") + g;
        return refuse(say(language, "It holds the channels of more than one group (" + list + ").",
                          "其中包含多个组的信道（" + list + "）。"));
    }
    if (!twice.empty()) return refuse(twice);
    return plan;
}

std::vector<ChannelPlan> LoadChannelPlans(const std::filesystem::path& shipped, const std::filesystem::path& own,
                                          int language) {
    std::vector<ChannelPlan> plans;
    for (const auto& [folder, isOwn] : {std::pair{shipped, false}, std::pair{own, true}}) {
        if (folder.empty()) continue;
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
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

const ChannelPlan* FindChannelPlan(const std::vector<ChannelPlan>& plans, std::string_view id) {
    for (const ChannelPlan& plan : plans) {
        if (plan.id == id) return &plan;
    }
    return nullptr;
}

std::string PlanRefusedHeading(const ChannelPlan& plan, int bank, int group, int language) {
    return MessageText(Msg::PlanRefused, language, {plan.nameIn(language), groupText(bank, group)});
}

PlanApplied ApplyChannelPlan(const ChannelPlan& plan, Document& doc, int bank, int group, bool keep, int language) {
    PlanApplied out;
    const int rows = bank >= 0 && bank < kBankCount ? GridRows(bank, group) : 0;
    if (rows == 0) {
        out.refusals.push_back(say(language, "There is no such group.", "没有这个组。"));
        return out;
    }
    const int highest = plan.channels.empty() ? 0 : *std::max_element(plan.channels.begin(), plan.channels.end());
    if (highest > rows) {
        out.refusals.push_back(say(language,
                                   "The plan fills channels up to " + std::to_string(highest) + "; " +
                                       groupText(bank, group) + " has " + std::to_string(rows) + ".",
                                   "该方案用到第 " + std::to_string(highest) + " 个信道；" + groupText(bank, group) +
                                       " 只有 " + std::to_string(rows) + " 个。"));
        return out;
    }

    if (plan.uk && !(bank == kHfBank && (group == UkGroup(kHfBank) || group == MemoryGroup(kHfBank)))) {
        out.refusals.push_back(
            say(language,
                "Its channels are UK channels: they go into the UK group (or MEM) of the HF bank, "
                "not " +
                    groupText(bank, group) + ".",
                "其信道为 UK 信道：应放入 HF 的 UK 组（或 MEM 组），而不是 " + groupText(bank, group) + "。"));
        return out;
    }

    // The plan's rows as an import of that group: the same rules as typing them in.
    const char separator = plan.separator;
    const std::string prefix = CsvCell(std::string(kBankNames[bank]), separator) + separator +
                               CsvCell(std::string(GroupNames(bank)[static_cast<std::size_t>(group - 1)]), separator) +
                               separator;
    std::string csv;
    bool header = true;
    for (std::size_t at = 0; at < plan.table.size();) {
        const std::size_t end = plan.table.find("\r\n", at);
        const std::string line = plan.table.substr(at, end - at);
        csv += (header ? std::string(CsvColumnName(CsvColumn::Bank)) + separator +
                             std::string(CsvColumnName(CsvColumn::Group)) + separator
                       : prefix) +
               line + "\r\n";
        header = false;
        at = end == std::string::npos ? plan.table.size() : end + 2;
    }
    Document trial = doc;
    const CsvImport result = ImportChannelsCsv(csv, trial, language);
    if (!result.ok()) {
        for (CsvRefusal refusal : result.refusals) {
            // Line 1 is the header row; row k of the plan stands on line k + 1.
            const std::size_t row = refusal.line >= 2 ? static_cast<std::size_t>(refusal.line - 2) : 0;
            if (row < plan.lines.size()) refusal.line = plan.lines[row];
            out.refusals.push_back(RefusalLine(refusal, language));
        }
        return out;
    }
    if (keep) {
        const std::set<int> used(plan.channels.begin(), plan.channels.end());
        for (int slot = 1; slot <= GroupSize(bank, group); ++slot) {
            if (!used.contains(slot)) trial.Store(bank, group, slot) = doc.Store(bank, group, slot);
        }
        RecountChannels(trial);
    }
    if (group <= memmap::kGroupValidGroups) trial.Settings.Options.GroupValid[bank][group] = 1;
    BringIntoRange(trial);
    out.changed = !(trial == doc);
    doc = std::move(trial);
    return out;
}

}  // namespace rv38
