#include "core/app/undo_history.h"

#include <algorithm>
#include <utility>

#include "core/base/label_tables.h"

namespace rv38 {

namespace {

std::string entryText(std::string_view english, std::string_view chinese, char key, const StepName* step,
                      int language) {
    const bool inChinese = language == kChinese;
    std::string text(inChinese ? chinese : english);
    if (step) {
        text.push_back(' ');
        text.append(step->in(language));
    }
    if (inChinese) {
        text.append("(&");
        text.push_back(key);
        text.push_back(')');
    }
    return text;
}

// True when `after` differs from `before` only in what an edit of channels keeps up with:
// the window fields, the channel counts and the groups' switches and channel choices.
bool onlyChannelBookkeeping(const RadioSettings& before, const RadioSettings& after) {
    RadioSettings s = after;
    TakeWindowFields(s, before);
    s.ChCount = before.ChCount;
    for (auto field : {&RadioOptions::GroupValid, &RadioOptions::EmgCh1, &RadioOptions::EmgCh2, &RadioOptions::GroupCh,
                       &RadioOptions::DwCh1, &RadioOptions::DwCh2}) {
        s.Options.*field = before.Options.*field;
    }
    return s == before;
}

}  // namespace

std::string_view StepName::in(int language) const {
    if (language == kChinese && !chinese.empty()) return chinese;
    return english;
}

std::size_t UndoHistory::Step::bytes() const {
    return sizeof(Step) + name.english.capacity() + name.chinese.capacity() + (settings ? sizeof(RadioSettings) : 0) +
           changes.capacity() * sizeof(SlotChange);
}

void UndoHistory::Reset(const Document& doc) {
    state_ = doc;
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

bool UndoHistory::Commit(const Document& doc, StepName name) {
    Step step;
    RadioSettings settings = doc.Settings;
    TakeWindowFields(settings, state_.Settings);
    if (!(settings == state_.Settings)) step.settings = std::make_unique<RadioSettings>(state_.Settings);
    const auto now = doc.Store.AllSlots();
    const auto stored = state_.Store.AllSlots();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == stored[i]) continue;
        step.changes.push_back({static_cast<uint32_t>(i), stored[i]});
        stored[i] = now[i];
    }
    // The state moves on to the document as committed; the window fields always follow it.
    if (step.settings) state_.Settings = doc.Settings;
    TakeWindowFields(state_.Settings, doc.Settings);
    if (!step.settings && step.changes.empty()) return false;
    step.changes.shrink_to_fit();
    if (!step.changes.empty() && (!step.settings || onlyChannelBookkeeping(*step.settings, doc.Settings))) {
        const auto first = ChannelStore::PlaceOf(step.changes.front().slot);
        const bool oneGroup = std::all_of(step.changes.begin(), step.changes.end(), [&](const SlotChange& c) {
            const auto place = ChannelStore::PlaceOf(c.slot);
            return place.bank == first.bank && place.group == first.group;
        });
        if (oneGroup) step.place = step.changes.front().slot;
    }
    step.name = std::move(name);

    for (const Step& dropped : redo_) bytes_ -= dropped.bytes();
    redo_.clear();
    bytes_ += step.bytes();
    undo_.push_back(std::move(step));
    trim();
    return true;
}

void UndoHistory::swap(Step& step, Document& doc) {
    if (step.settings) std::swap(state_.Settings, *step.settings);
    TakeWindowFields(state_.Settings, doc.Settings);
    const auto stored = state_.Store.AllSlots();
    for (SlotChange& change : step.changes) std::swap(stored[change.slot], change.other);
    doc = state_;
}

std::optional<std::size_t> UndoHistory::UndoSlot() const {
    if (undo_.empty() || !undo_.back().place) return std::nullopt;
    return *undo_.back().place;
}

std::optional<std::size_t> UndoHistory::RedoSlot() const {
    if (redo_.empty() || !redo_.back().place) return std::nullopt;
    return *redo_.back().place;
}

bool UndoHistory::Undo(Document& doc) {
    if (undo_.empty()) return false;
    swap(undo_.back(), doc);
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return true;
}

bool UndoHistory::Redo(Document& doc) {
    if (redo_.empty()) return false;
    swap(redo_.back(), doc);
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return true;
}

void UndoHistory::trim() {
    while (!undo_.empty() && (undo_.size() + redo_.size() > limits_.steps || bytes_ > limits_.bytes)) {
        bytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
}

std::string UndoEntryText(const StepName* step, int language) {
    return entryText("&Undo", "撤销", 'U', step, language);
}
std::string RedoEntryText(const StepName* step, int language) {
    // R belongs to Roger Beep in the same menu.
    return entryText("Re&do", "重做", 'D', step, language);
}

namespace {
std::string doneText(std::string_view english, std::string_view chinese, const StepName& step, int language) {
    const bool inChinese = language == kChinese;
    std::string text(inChinese ? chinese : english);
    if (step.empty()) return text;
    text.append(inChinese ? "：" : ": ");
    text.append(step.in(language));
    return text;
}
}  // namespace

std::string UndoneText(const StepName& step, int language) { return doneText("Undone", "已撤销", step, language); }
std::string RedoneText(const StepName& step, int language) { return doneText("Redone", "已重做", step, language); }

}  // namespace rv38
