#include "core/app/app_context.h"

#include <utility>

#include "core/base/text_util.h"

namespace rv38 {

std::filesystem::path AppPaths::BaseFolder() const {
    std::string folder = ProgramFolder.string();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return std::filesystem::path(ParentFolder(folder));
}
std::filesystem::path AppPaths::SettingsFile() const { return BaseFolder() / "language" / "mysetup.ini"; }
std::filesystem::path AppPaths::VersionFile() const { return BaseFolder() / "Version.ini"; }
std::filesystem::path AppPaths::DefaultDataFile() const { return ProgramFolder / "Init" / "ZB7171M_New.dat"; }
std::filesystem::path AppPaths::PictureFolder() const { return ProgramFolder / "PIC"; }

AppContext::AppContext(Dialogs& dialogs_, AppPaths paths_) : dialogs(dialogs_) {
    paths = std::move(paths_);
    History.Reset(Live);
}

AppContext::AppContext(Dialogs& dialogs_, const AppState& from) : AppState(from), dialogs(dialogs_) {
    launcher = nullptr;
    captionChanged = nullptr;
    documentSaved = nullptr;
    historyChanged = nullptr;
    beforeHandOver = nullptr;
    MessageQueue = {};
    History.Reset(Live);
}

bool AppContext::CommitStep() {
    StepName name = std::exchange(PendingStep, StepName{});
    if (name.empty()) name = StepName{"Edit", "编辑"};
    const bool recorded = History.Commit(Live, std::move(name));
    if (recorded && historyChanged) historyChanged();
    return recorded;
}

void AppContext::ResetHistory() {
    History.Reset(Live);
    PendingStep = {};
    if (historyChanged) historyChanged();
}

bool AppContext::UndoStep() {
    const bool done = History.Undo(Live);
    if (done && historyChanged) historyChanged();
    return done;
}

bool AppContext::RedoStep() {
    const bool done = History.Redo(Live);
    if (done && historyChanged) historyChanged();
    return done;
}

std::string BandTextOf(int workBand) { return std::string(workBand == 0 ? kHfBandText : kHamBandText); }

BandLimits ParseBandLimits(std::string_view bandText) {
    BandLimits limits{100.0, 500.0};
    const std::size_t p = bandText.find(" - ");
    if (p == std::string_view::npos) return limits;
    limits.low = ParseNumber(bandText.substr(0, p)).value_or(100.0);
    const std::size_t q = bandText.find(" MHz", p);
    const std::size_t start = p + 3;
    const std::string_view high =
        q == std::string_view::npos || q < start ? bandText.substr(start) : bandText.substr(start, q - start);
    limits.high = ParseNumber(high).value_or(500.0);
    return limits;
}

void ReadBandLimits(AppContext& app) {
    const BandLimits limits = ParseBandLimits(app.BandText);
    app.BandLowMHz = limits.low;
    app.BandHighMHz = limits.high;
}

}  // namespace rv38
