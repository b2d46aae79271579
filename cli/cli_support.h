#pragma once
// What every rv38-cli command shares: messages on stderr, questions answered "no", and a
// started-up application context.

#include <memory>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/process_launcher_qt.h"
#include "core/app/app_context.h"
#include "core/base/dialogs.h"

namespace rv38::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the command was valid but could not finish
inline constexpr int kExitRefused = 2;  // usage error, or an input file was refused

// Prints each message on stderr and declines every question: Yes/No is answered No,
// OK/Cancel and Retry/Cancel are answered Cancel; file dialogs are cancelled. For the radio
// commands the confirmations are answered OK, and "Check Connection" is answered Retry (or
// OK) while retries are left.
class StderrDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override;
    void confirmRadioCommands(int retries) {
        confirm_ = true;
        retries_ = retries;
    }
    std::optional<std::string> openFileName(const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;

private:
    bool confirm_ = false;
    int retries_ = 0;
};

// The application as after start-up, against the installation the program runs from.
struct CliSession {
    StderrDialogs dialogs;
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

}  // namespace rv38::cli
