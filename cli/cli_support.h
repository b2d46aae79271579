#pragma once
// What every rv38-cli command shares: messages on stderr, questions answered "no", and a
// started-up application context.

#include <memory>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/stderr_dialogs.h"
#include "platform/ini_file.h"
#include "platform/process_launcher_qt.h"

namespace rv38::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the command was valid but could not finish
inline constexpr int kExitRefused = 2;  // usage error, or an input file was refused

// The companion's dialogs: messages on stderr and every question declined (StderrDialogs).
// For the radio commands the confirmations are answered OK, and "Check Connection" is
// answered Retry (or OK) while retries are left.
class CliDialogs : public StderrDialogs {
public:
    Answer message(const MessageRequest& request) override;
    void confirmRadioCommands(int retries) {
        confirm_ = true;
        retries_ = retries;
    }
    using Dialogs::message;

private:
    bool confirm_ = false;
    int retries_ = 0;
};

// The application as after start-up, against the installation the program runs from.
struct CliSession {
    CliDialogs dialogs;
    QtProcessLauncher launcher;
    std::unique_ptr<AppContext> app;

    CliSession();
};

int Usage(const std::string& text);

using Args = std::vector<std::string>;
int CommandNew(const Args& args);
int CommandDump(const Args& args);
int CommandEncode(const Args& args);
int CommandDecode(const Args& args);
int CommandRead(const Args& args);
int CommandWrite(const Args& args);
int CommandBackups(const Args& args);
int CommandExportCsv(const Args& args);
int CommandImportCsv(const Args& args);
int CommandDiff(const Args& args);
int CommandPrint(const Args& args);

}  // namespace rv38::cli
