#pragma once
// The edit history of the live document. Every change the user commits in an editor is one
// step; undo puts the document back as it was before the step, redo applies it again, and
// a new step after an undo drops what could have been redone.
//
// A step keeps only what it changed: the settings when they changed, and the channel slots
// that differ, each once, so no step holds more than one document. The fields that only follow the windows (the current
// positions, the shown band and the data version) are never part of a step, and undo and
// redo leave them as the windows have them.
//
// The history is bounded: at most kHistorySteps steps and kHistoryBytes bytes of them,
// whichever comes first; the oldest steps go first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"

namespace rv38 {

inline constexpr std::size_t kHistorySteps = 500;
inline constexpr std::size_t kHistoryBytes = 64u << 20;

// What a step did, in both interface languages ("Channel 7 frequency", "信道 7 频率").
struct StepName {
    std::string english;
    std::string chinese;

    std::string_view in(int language) const;
    bool empty() const { return english.empty() && chinese.empty(); }
};

struct HistoryLimits {
    std::size_t steps = kHistorySteps;
    std::size_t bytes = kHistoryBytes;
};

class UndoHistory {
public:
    explicit UndoHistory(HistoryLimits limits = {}) : limits_(limits) {}

    // Forgets every step; the next step is measured from `doc`.
    void Reset(const Document& doc);
    // Records what changed from the state after the last step (or reset) to `doc` as one
    // step. Nothing is recorded, and false returned, when nothing but the window fields
    // changed.
    bool Commit(const Document& doc, StepName name);
    // Puts `doc` back to the state before the last step, or forward to the state after the
    // next one, keeping its window fields. False when there is no such step. Changes in
    // `doc` not yet committed are lost: commit first.
    bool Undo(Document& doc);
    bool Redo(Document& doc);

    // Takes `doc` as the state the next step is measured from, keeping every step: for the
    // values a window settles when it opens again after an undo, which are no step.
    void Absorb(const Document& doc) { state_ = doc; }
    // Takes the model information a save writes into the document (no editor changes it) as
    // it is now: saving is no step.
    void AdoptModel(const ModelInfo& model) { state_.Settings.Model = model; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The name of the step Undo or Redo would take back or apply; nullptr when none.
    const StepName* UndoName() const { return undo_.empty() ? nullptr : &undo_.back().name; }
    const StepName* RedoName() const { return redo_.empty() ? nullptr : &redo_.back().name; }
    // Where the step Undo or Redo would take back or apply lies, for the channel window to
    // turn to: its first channel slot (an index of ChannelStore::AllSlots) when it is an
    // edit of one group's channels. None for a step that changed settings of its own (an
    // option, a roger sequence, a weather entry), even where channels followed them, for one
    // that changed channels of several groups, and when there is no step.
    std::optional<std::size_t> UndoSlot() const;
    std::optional<std::size_t> RedoSlot() const;
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    // Memory held by the steps (not by the state they are measured from).
    std::size_t Bytes() const { return bytes_; }

private:
    // A step holds the side of each change that the document does not show: the values
    // before it while it is done, after it while it is undone. Undo and redo swap them.
    struct SlotChange {
        uint32_t slot;
        ChannelData other;
    };
    struct Step {
        StepName name;
        std::unique_ptr<RadioSettings> settings;  // only when the settings changed
        std::vector<SlotChange> changes;
        std::optional<uint32_t> place;  // see UndoSlot
        std::size_t bytes() const;
    };

    // Swaps a step's side with the state's and copies the state into `doc`.
    void swap(Step& step, Document& doc);
    void trim();

    HistoryLimits limits_;
    Document state_;  // the document as of the last step, undo or redo
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    std::size_t bytes_ = 0;
};

// The Edit menu's entries: "&Undo Channel 7 frequency", "撤销 信道 7 频率(&U)"; without a
// step just "&Undo" or "撤销(&U)". The same for redo.
std::string UndoEntryText(const StepName* step, int language);
std::string RedoEntryText(const StepName* step, int language);
// What the status bar says after an undo or redo: "Undone: Channel 7 frequency",
// "已撤销：信道 7 频率"; "Undone" alone for a step without a name.
std::string UndoneText(const StepName& step, int language);
std::string RedoneText(const StepName& step, int language);

}  // namespace rv38
