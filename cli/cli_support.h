#pragma once
// What every rv38-cli command shares: messages on stderr, questions answered "no", and a
// started-up application context.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/stderr_dialogs.h"
#include "core/files/file_io.h"
#include "core/link/exchange.h"
#include "platform/ini_file.h"
#include "platform/process_launcher_qt.h"

namespace rv38::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the command was valid but could not finish
inline constexpr int kExitRefused = 2;  // usage error, or an input file was refused

// The progress of a transfer on stderr. On a terminal a bar is redrawn in place; in a log or
// a pipe, where a redrawn bar would pile up a hundred lines, one line tells that the
// transfer starts and one how far it came when it ends.
class ProgressReport {
public:
    explicit ProgressReport(bool terminal, int language) : terminal_(terminal), language_(language) {}
    // The transfer starts: what it does (read or write) and over which port.
    void start(LinkOp operation, const std::string& port);
    // The write is done and the radio is read back: the first phase's end line, then the
    // second phase's start.
    void startVerify(const std::string& port);
    void show(int percent);
    void end();
    // A message is about to be printed: the bar's line is ended first, so that the message
    // starts a line of its own and the bar goes on below it.
    void breakLine();

private:
    bool terminal_;
    int language_;
    bool barOnLine_ = false;  // the cursor stands at the end of a drawn bar
    bool running_ = false;
    int percent_ = 0;
};

// The companion's dialogs: messages on stderr and every question declined (StderrDialogs).
// For the radio commands the confirmations are answered OK, and "Check Connection" is
// answered Retry (or OK) while retries are left.
class CliDialogs : public StderrDialogs {
public:
    Answer message(const MessageRequest& request) override;
    void confirmRadioCommands(int retries, ProgressReport& progress) {
        confirm_ = true;
        retries_ = retries;
        progress_ = &progress;
    }
    using Dialogs::message;

private:
    bool confirm_ = false;
    int retries_ = 0;
    ProgressReport* progress_ = nullptr;
};

// The application as after start-up, against the installation the program runs from. Its
// words (the output of a worded command and every message) are in the interface language
// of the user's settings (CurrentLanguage), as the program would start, unless `language`
// (kEnglish or kChinese, from --language) says otherwise; 0 keeps the interface language.
struct CliSession {
    CliDialogs dialogs;
    QtProcessLauncher launcher;
    std::unique_ptr<AppContext> app;

    explicit CliSession(int language = 0);
};

struct CommandRow;

// How a command reports a file it could not use; every file failure goes through one of
// these two. An input refused before any document is opened: its name and the reason on
// stderr, and kExitRefused to return.
int RefuseInputFile(const FileFailure& failure);
// An output that could not be written: as every save reports it, "file error." (or
// "write-protected", "not a regular file") with the name and the reason below.
void ReportOutputFailure(AppContext& app, const FileFailure& failure);

// An output file of a command: "-" writes to standard output, a character device or a pipe
// (/dev/null, /dev/stdout) is written directly, any other name is replaced atomically like
// every save. False, with the message printed, when it could not be written.
bool WriteOutputFile(AppContext& app, const std::string& name, std::span<const uint8_t> bytes);
// A document is a pair of files, which standard output cannot take: "-" as its name is a
// usage error (true here, with the usage printed).
bool RefuseStandardOutputForDocument(const CommandRow& command, const std::string& name);

// A fault nothing else caught (cli/main.cpp): "An unexpected error occurred." in the
// user's language with what was thrown below it, on stderr. Returns kExitFailed.
int ReportUnexpectedError(const std::string& what);

// ---- The command line ---------------------------------------------------------------

struct Invocation;

// An option of a command: "--port" with its value's name ("DEVICE"), or a switch (no value).
struct OptionRow {
    std::string_view name;
    std::string_view value;  // empty for a switch
    std::string_view help;
    bool repeatable = false;  // may be given more than once (each value is kept)
};

// `--language en|zh` of the commands whose output is worded.
inline constexpr OptionRow kLanguageOption = {"--language", "en|zh",
                                              "the language of the output and the messages: English or Chinese "
                                              "(default: the interface language of your settings)"};

// A command as the user sees it. The usage line is "rv38-cli NAME ARGUMENTS"; the parser
// takes only the options listed, and between minOperands and maxOperands other arguments.
struct CommandRow {
    std::string_view name;
    std::string_view summary;
    std::string_view arguments;
    std::vector<OptionRow> options;
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    int (*run)(const Invocation&) = nullptr;
    // Lays out text with fonts, which takes the GUI side of Qt (without a display).
    bool paints = false;
};

// Every command, in the order of the help (command_table.cpp).
const std::vector<CommandRow>& Commands();
const CommandRow* FindCommand(std::string_view name);

// A command line taken apart: the options given, with their values ("" for a switch), and
// the other arguments in their order.
struct Invocation {
    const CommandRow& command;
    std::multimap<std::string, std::string, std::less<>> options;
    std::vector<std::string> operands;

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    // The option's value; "" when it was not given.
    std::string value(std::string_view option) const;
    // Every value of an option that may be repeated, in the order given.
    std::vector<std::string> values(std::string_view option) const;
};

// On stderr: "rv38-cli NAME: WHAT" when there is a what, then the command's usage line.
// Returns kExitRefused.
int UsageError(const CommandRow& command, const std::string& what = {});

// The language `--language` asks for, for CliSession: kEnglish or kChinese, 0 when the
// option is not given. Any other value is a usage error: printed, and `valid` false.
struct LanguageChoice {
    bool valid = true;
    int language = 0;
};
LanguageChoice ReadLanguageOption(const Invocation& call);

// The list of commands ("" for command) or one command's usage and options, on stdout.
int PrintHelp(std::string_view command);

// Runs the command line after the program's name: a command with its arguments, "help",
// "--help" or "--version".
using Args = std::vector<std::string>;
int RunCommandLine(const Args& args);

int CommandNew(const Invocation& call);
int CommandDump(const Invocation& call);
int CommandEncode(const Invocation& call);
int CommandDecode(const Invocation& call);
int CommandRead(const Invocation& call);
int CommandWrite(const Invocation& call);
int CommandBackups(const Invocation& call);
int CommandExportCsv(const Invocation& call);
int CommandImportCsv(const Invocation& call);
int CommandDiff(const Invocation& call);
int CommandPrint(const Invocation& call);
int CommandPorts(const Invocation& call);
int CommandPlans(const Invocation& call);
int CommandPlan(const Invocation& call);

}  // namespace rv38::cli
