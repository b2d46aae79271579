/*
 * Builds the two-language names of edit-history steps by joining label texts with single blanks.
 * Each part first loses its trailing blanks and colons, and a middle part such as a channel number
 * or group letter is shared by both languages.
 */
#include "core/editing/step_names.h"

#include <string>

namespace rv38 {

namespace {

// A label as a part of a name: without the blanks and the colon it may end with.
std::string part(std::string_view label) {
    std::string text(label);
    // Strips blanks, ASCII colons and full-width colons in any mix until none is left at the end,
    // so "Valid ： " and "Valid: :" both end as "Valid".
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
            text.pop_back();
        } else if (text.ends_with("：")) {
            text.resize(text.size() - std::string_view("：").size());
        } else {
            return text;
        }
    }
}

std::string join(std::string_view a, std::string_view b) {
    std::string text = part(a);
    const std::string second = part(b);
    // The blank goes in only between two non-empty parts, so an empty middle or suffix adds
    // nothing: GroupStep without a suffix returns the group name unchanged.
    if (!text.empty() && !second.empty()) text.push_back(' ');
    text += second;
    return text;
}

StepName both(const LabelTable& first, std::string_view middle, const LabelTable& last) {
    return {join(join(first[kEnglish], middle), last[kEnglish]), join(join(first[kChinese], middle), last[kChinese])};
}

}  // namespace

StepName LabelStep(const LabelTable& what) { return {part(what[kEnglish]), part(what[kChinese])}; }

StepName ChannelStep(int channel, const LabelTable& what) { return both(kStepChannel, std::to_string(channel), what); }

StepName GroupStep(std::string_view group, const LabelTable& what, std::string_view suffix) {
    StepName name = both(kStepGroup, group, what);
    // Joining again runs the name through part once more, so a colon left at its end is dropped as
    // well.
    name.english = join(name.english, suffix);
    name.chinese = join(name.chinese, suffix);
    return name;
}

StepName OptionStep(std::string_view english, std::string_view chinese) {
    return {join(kStepOption[kEnglish], english), join(kStepOption[kChinese], chinese)};
}

StepName NumberedStep(const LabelTable& what, int number) {
    return {join(what[kEnglish], std::to_string(number)), join(what[kChinese], std::to_string(number))};
}

StepName ToneStep(int sequence, const LabelTable& what, int step) {
    // The sequence name is already joined, and each language then takes two more joins: the tone
    // or length label, then the step number.
    const StepName sequenceName = NumberedStep(kStepRogerBeep, sequence);
    return {join(join(sequenceName.english, what[kEnglish]), std::to_string(step)),
            join(join(sequenceName.chinese, what[kChinese]), std::to_string(step))};
}

}  // namespace rv38
