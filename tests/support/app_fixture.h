#pragma once
// An application context on a temporary installation: <tmp>/base/V300 as the program
// folder, with a scripted Dialogs and a launcher that only records.

#include <memory>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/process_launcher.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

namespace rv38::test {

class RecordingLauncher : public ProcessLauncher {
public:
    bool startDetached(const std::string& programFile) override {
        started.push_back(programFile);
        return canStart;
    }
    void exitNow(int code) override { exitCodes.push_back(code); }

    bool canStart = true;
    std::vector<std::string> started;
    std::vector<int> exitCodes;
};

struct AppFixture {
    TempDir dir;
    FakeDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<AppContext> app;

    AppFixture() {
        AppPaths paths;
        paths.ProgramFolder = dir.path() / "base" / "V300";
        paths.ProgramFileName = "rv38";
        std::filesystem::create_directories(paths.ProgramFolder);
        app = std::make_unique<AppContext>(dialogs, paths);
        app->launcher = &launcher;
    }

    std::string file(const std::string& name) const { return (dir.path() / name).string(); }
};

}  // namespace rv38::test
