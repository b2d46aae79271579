#pragma once
// Edit > Fill Group from Channel Plan, once its window has the user's choice.

#include "core/app/undo_history.h"
#include "core/interchange/channel_plans.h"

namespace rv38 {

struct AppContext;
class ShellHost;

// The plan into (bank, group) of the live document as one step of the edit history
// ("Channel Plan CEPT 40 FM"); the open editors show the document again, the channel window
// turned to the group. A plan that does not fit says why ("The plan … does not fit …:" with
// the reasons below) and changes nothing. True when the document changed.
bool FillGroupFromPlan(AppContext& app, ShellHost& host, const ChannelPlan& plan, int bank, int group, bool keep);

// The name of the step, in both languages.
StepName PlanStepName(const ChannelPlan& plan);

}  // namespace rv38
