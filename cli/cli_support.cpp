#include "cli_support.h"

#include <cstdio>
#include <iostream>

#include "core/startup/startup.h"
#include "platform/program_paths.h"

namespace rv38::cli {

Answer CliDialogs::message(const MessageRequest& request) {
    // Questions are told apart by what they are, whatever the language of their text.
    if (confirm_ && (request.id == Msg::ReadConfirm || request.id == Msg::WriteConfirm)) return Answer::OK;
    if (confirm_) std::cerr << "\n";  // below the progress bar
    print(request);
    if (confirm_ && request.id == Msg::CheckConnection && retries_ > 0) {
        --retries_;
        return request.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::OK;
    }
    return decline(request.buttons);
}

CliSession::CliSession() {
    app = std::make_unique<AppContext>(dialogs, RunningProgramPaths());
    app->launcher = &launcher;
    IniFile versionTable(QString::fromStdString(app->paths.VersionFile().string()));
    IniFile settings(QString::fromStdString(ProgramSettingsFile(app->paths).string()));
    Startup(*app, StartupFiles{versionTable, settings, /*writeSettings=*/false});
    app->BackupFolder = ProgramBackupFolder();
}

}  // namespace rv38::cli
