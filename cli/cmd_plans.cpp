// rv38-cli plans: the channel plans, one a line: id, name, region, channels and the settings
//   it makes ("Tx Offset 0.1000 MHz", "-" for none) (tab-separated).
// rv38-cli plan ID BANK GROUP IN.dat OUT.dat [--keep]: IN.dat with group GROUP of bank BANK
//   filled from plan ID, saved as OUT.dat; when the plan does not fit, the reasons on stderr,
//   exit status 2 and nothing written.

#include <iostream>

#include "cli_support.h"
#include "core/base/text_util.h"
#include "core/files/document_files.h"
#include "core/interchange/channel_plans.h"
#include "core/model/bands.h"
#include "core/model/channel_store.h"
#include "platform/program_paths.h"

namespace rv38::cli {

namespace {

std::vector<ChannelPlan> plansOf(const AppContext& app) {
    return LoadChannelPlans(ShippedPlanFolder(app.paths), ProgramPlanFolder(), app.UiLanguage);
}

// Tabs and line breaks inside a text would break its line into columns.
std::string oneColumn(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int CommandPlans(const Invocation&) {
    CliSession session;
    const AppContext& app = *session.app;
    for (const ChannelPlan& plan : plansOf(app)) {
        std::cout << plan.id << '\t' << oneColumn(plan.nameIn(app.UiLanguage)) << '\t'
                  << oneColumn(plan.regionIn(app.UiLanguage)) << '\t' << plan.channels.size() << '\t'
                  << (plan.txOffset ? plan.settingsIn(app.UiLanguage) : "-") << '\n';
    }
    std::cout.flush();
    return kExitOk;
}

int CommandPlan(const Invocation& call) {
    const Args& args = call.operands;
    if (RefuseStandardOutputForDocument(call.command, args[4])) return kExitRefused;
    CliSession session;
    AppContext& app = *session.app;
    const std::vector<ChannelPlan> plans = plansOf(app);
    const ChannelPlan* plan = FindChannelPlan(plans, args[0]);
    if (!plan) return UsageError(call.command, "no plan '" + args[0] + "' (rv38-cli plans lists them)");
    int bank = -1;
    for (int b = 0; b < kBankCount; ++b) {
        if (SameIgnoringCase(args[1], kBankNames[static_cast<std::size_t>(b)])) bank = b;
    }
    if (bank < 0) return UsageError(call.command, "no bank '" + args[1] + "' (HF or HAM)");
    int group = 0;
    const auto names = GroupNames(bank);
    for (std::size_t g = 0; g < names.size(); ++g) {
        if (SameIgnoringCase(args[2], names[g])) group = static_cast<int>(g) + 1;
    }
    if (group == 0) return UsageError(call.command, "no group '" + args[2] + "' in bank " + args[1]);
    if (OpenDataFile(app, args[3]) != OpenResult::Loaded) return kExitRefused;
    const PlanApplied result = ApplyChannelPlan(*plan, app.Live, bank, group, call.has("--keep"), app.UiLanguage);
    if (!result.ok()) {
        std::cerr << PlanRefusedHeading(*plan, bank, group, app.UiLanguage) << '\n';
        for (const std::string& line : result.refusals) std::cerr << line << '\n';
        std::cerr.flush();
        return kExitRefused;
    }
    // What else the plan did, or what its repeater channels take from the document.
    for (const std::string& line : result.notices) std::cerr << line << '\n';
    std::cerr.flush();
    app.CurrentFileName = args[4];
    return SaveDataFile(app) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
