#include "core/interchange/plan_commands.h"

#include "core/app/app_context.h"
#include "core/files/file_commands.h"
#include "core/model/document.h"

namespace rv38 {

StepName PlanStepName(const ChannelPlan& plan) {
    return StepName{"Channel Plan " + plan.nameIn(kEnglish), "频道方案 " + plan.nameIn(kChinese)};
}

bool FillGroupFromPlan(AppContext& app, ShellHost& host, const ChannelPlan& plan, int bank, int group, bool keep) {
    host.StoreOpenEdits();
    app.CommitStep();  // an edit still open is a step of its own
    Document checked = app.Live;
    const PlanApplied result = ApplyChannelPlan(plan, checked, bank, group, keep, app.UiLanguage);
    if (!result.ok()) {
        std::string detail;
        for (const std::string& line : result.refusals) detail += line + '\n';
        if (!detail.empty()) detail.pop_back();
        app.dialogs.message(Msg::PlanRefused, PlanRefusedHeading(plan, bank, group, app.UiLanguage), Buttons::OK,
                            Icon::Critical, detail);
        return false;
    }
    app.NameStep(PlanStepName(plan));
    const Document before = app.Live;
    host.ShowDocumentAfresh([&] {
        // Applied to the document as the editors left it, the windows' own fields kept; should
        // showing it afresh have moved more, the plan goes in again with the same result.
        if (SameEdits(before, app.Live)) {
            TakeWindowFields(checked.Settings, app.Live.Settings);
            app.Live = std::move(checked);
        } else {
            ApplyChannelPlan(plan, app.Live, bank, group, keep, app.UiLanguage);
        }
        // The channel window turns to the group filled.
        app.Live.Settings.WorkBand = static_cast<int16_t>(bank);
        app.Live.Settings.CurrentPos[bank][0] = static_cast<int16_t>(group);
    });
    const bool changed = app.CommitStep();
    // A setting the plan made, or repeater channels that use the document's Tx Offset.
    if (!result.notices.empty()) {
        std::string detail;
        for (const std::string& line : result.notices) detail += (detail.empty() ? "" : "\n") + line;
        app.ask(Msg::PlanNotices, {plan.nameIn(app.UiLanguage), PlanGroupText(bank, group)}, Buttons::OK,
                Icon::Information, detail);
    }
    return changed;
}

}  // namespace rv38
