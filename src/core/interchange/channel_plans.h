#pragma once
// Channel plans: the channels of a country's or a band plan's channel list, kept as files
// in the program's channel CSV format, and put into a group of a document in one step.
//
// A plan file starts with a few lines of its own, each "# Key: value" ("Name", "Region",
// "Follows", "Note", each also as "Name.zh" and so on for Chinese), followed by the
// channel columns of the CSV export: a header row and one row per channel, "Channel" being
// the slot in the group it fills. A file the CSV export wrote (with Bank and Group columns)
// is a plan too when it holds the channels of one group; it is named after its file.
//
// A plan's channels transmit the plan's own mode: a file without a Public column makes
// channels with Public Off (a public channel would take the options' public mode instead).
// A plan may carry radio-wide settings its channels need, as head lines too:
// "# TxOffset: 0.1000" (MHz) for repeater channels whose inputs are that far from their
// outputs. Putting the plan into a group sets them in the same step.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/interchange/channel_csv.h"

namespace rv38 {

struct Document;

struct ChannelPlan {
    std::string id;  // the file's name without ".csv": "cept-40"
    std::filesystem::path file;
    bool own = false;  // the user's, from the per-user plan folder
    // Texts in English and Chinese (a Chinese text left out is the English one).
    std::string name[2], region[2], follows[2], note[2];
    std::vector<int> channels;        // the slots the plan fills, in its order
    std::string table;                // the channel columns: the header row and the rows, as CSV
    char separator = ',';             // the file's, kept so that a decimal comma stays one
    bool uk = false;                  // it sets the UK flag of its channels (UkEnable On)
    std::vector<int> lines;           // the file's line of each row, for messages
    std::optional<int32_t> txOffset;  // Tx Offset it sets, MHz x 10000, when it says

    // The radio-wide settings it makes, in the language ("Tx Offset 0.1000 MHz"); empty when
    // none.
    std::string settingsIn(int language) const;

    const std::string& nameIn(int language) const;
    const std::string& regionIn(int language) const;
    const std::string& followsIn(int language) const;
    const std::string& noteIn(int language) const;
};

// Reads a plan from the bytes of its file; nothing, with the reason in `why` (in the
// language), for a file that is no plan: no channel rows, no Channel column, a slot that is
// no number or given twice, or the channels of more than one group.
std::optional<ChannelPlan> ReadChannelPlan(std::string_view bytes, const std::filesystem::path& file, int language,
                                           std::string* why = nullptr);

// The plans of the folders, in file-name order: the shipped ones first, then the user's
// own (`own` set). Files that are no plan are left out. A user's plan with the id of a
// shipped one is listed after it.
std::vector<ChannelPlan> LoadChannelPlans(const std::filesystem::path& shipped, const std::filesystem::path& own,
                                          int language);

// The plan of that id among `plans`; nothing when there is none.
const ChannelPlan* FindChannelPlan(const std::vector<ChannelPlan>& plans, std::string_view id);

struct PlanApplied {
    std::vector<std::string> refusals;  // why the plan does not fit, one a line; empty when applied
    // What else the user must know once it is in: a setting it made, repeater channels that
    // use the document's Tx Offset. One a line, in the language.
    std::vector<std::string> notices;
    bool changed = false;
    bool ok() const { return refusals.empty(); }
};

// Puts the plan's channels into (bank, group) of `doc` as typing them in would: every
// channel passes the same rules (band limits and raster, the UK rule, the modes enabled),
// and a plan whose slots go past the rows the group shows is refused, as is a plan of UK
// channels anywhere but the HF bank's UK and MEM groups, where UK channels belong. Without `keep` the
// group holds the plan's channels alone; with it the channels whose slots the plan does not
// use stay. The group is switched on, and its references are brought into range. A refused
// plan leaves `doc` exactly as it was.
PlanApplied ApplyChannelPlan(const ChannelPlan& plan, Document& doc, int bank, int group, bool keep, int language);

// "The plan CEPT / EU 40 FM does not fit HAM A:" in the language, for the head of a
// refusal.
std::string PlanRefusedHeading(const ChannelPlan& plan, int bank, int group, int language);

// "HF A": a group as plans name it.
std::string PlanGroupText(int bank, int group);

}  // namespace rv38
