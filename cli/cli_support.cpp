#include "cli_support.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "core/base/label_tables.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "core/link/link_texts.h"
#include "core/startup/startup.h"
#include "platform/program_paths.h"

namespace rv38::cli {

void ProgressReport::start(LinkOp operation, const std::string& port) {
    running_ = true;
    percent_ = 0;
    if (terminal_) {
        show(0);
        return;
    }
    const LabelTable& caption = operation == LinkOp::Write ? kProgressCaptionWrite : kProgressCaptionRead;
    std::cerr << caption[language_] << ": " << port << std::endl;
}

void ProgressReport::startVerify(const std::string& port) {
    end();
    running_ = true;
    percent_ = 0;
    // Said on a terminal too: the second bar would look like the first one again.
    std::cerr << kProgressCaptionVerify[language_] << ": " << port << std::endl;
    if (terminal_) show(0);
}

void ProgressReport::show(int percent) {
    percent_ = percent;
    if (!terminal_) return;
    const int filled = percent / 5;
    std::fprintf(stderr, "\r[%-20s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(), percent);
    std::fflush(stderr);
    barOnLine_ = true;
}

void ProgressReport::end() {
    if (!std::exchange(running_, false)) return;
    if (terminal_) {
        breakLine();
        return;
    }
    std::cerr << kProgressLabel[language_] << " " << percent_ << "%" << std::endl;
}

void ProgressReport::breakLine() {
    if (std::exchange(barOnLine_, false)) std::cerr << std::endl;
}

Answer CliDialogs::message(const MessageRequest& request) {
    // Questions are told apart by what they are, whatever the language of their text.
    if (confirm_ && (request.id == Msg::ReadConfirm || request.id == Msg::WriteConfirm)) return Answer::OK;
    if (progress_) progress_->breakLine();
    print(request);
    if (confirm_ && request.id == Msg::CheckConnection && retries_ > 0) {
        --retries_;
        return request.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::OK;
    }
    return decline(request.buttons);
}

int RefuseInputFile(const FileFailure& failure) {
    std::cerr << FailureDetail(failure) << std::endl;
    return kExitRefused;
}

void ReportOutputFailure(AppContext& app, const FileFailure& failure) { ReportWriteFailure(app, failure); }

bool WriteOutputFile(AppContext& app, const std::string& name, std::span<const uint8_t> bytes) {
    if (name == "-") {
        std::cout.flush();
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
        ReportOutputFailure(app, FileFailure{"-", "standard output could not be written"});
        return false;
    }
    const FileWrite out{name, bytes};
    FileFailure failure;
    if (WriteFilesAtomically(std::span(&out, 1), &failure, WriteOptions{.devices = true})) return true;
    ReportOutputFailure(app, failure);
    return false;
}

bool RefuseStandardOutputForDocument(const CommandRow& command, const std::string& name) {
    if (name != "-") return false;
    UsageError(command, "a document is two files (.dat and .fre) and cannot be written to standard output");
    return true;
}

int ReportUnexpectedError(const std::string& what) {
    try {
        CliSession session;
        session.app->ask(Msg::UnexpectedError, Buttons::OK, Icon::Critical, what);
    } catch (...) {
        // The session itself could not be set up: the message still goes out, in English.
        StderrDialogs plain;
        plain.message(Msg::UnexpectedError, MessageText(Msg::UnexpectedError, kEnglish), Buttons::OK, Icon::Critical,
                      what);
    }
    return kExitFailed;
}

CliSession::CliSession(int language) {
    app = std::make_unique<AppContext>(dialogs, RunningProgramPaths());
    app->launcher = &launcher;
    IniFile versionTable(QString::fromStdString(app->paths.VersionFile().string()));
    IniFile settings(QString::fromStdString(ProgramSettingsFile(app->paths).string()));
    Startup(*app, StartupFiles{versionTable, settings, /*writeSettings=*/false});
    app->BackupFolder = ProgramBackupFolder();
    if (language == kEnglish || language == kChinese) {
        app->UiLanguage = static_cast<int16_t>(language);
        app->ShownLanguage = app->UiLanguage;
    }
}

}  // namespace rv38::cli
