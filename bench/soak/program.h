#pragma once
// The program a soak runs: put together as main() does on a temporary copy of an
// installation, with the soak's answers to its questions, and the record of what went wrong
// that decides the run's exit status.

#include <QAction>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/dialogs.h"
#include "support/installed_program.h"
#include "ui/shell/frm_main.h"

namespace rv38::soak {

inline void settle() { test::InstalledProgram::Settle(); }

// Answers every message box as a user running the soak would: confirmations OK, "Check
// Connection" Retry (or OK) while the exchange's retries last, then Cancel. A question nobody
// expects is answered Cancel and counted.
class SoakDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override {
        if (request.id) seen.push_back(*request.id);
        switch (request.buttons) {
            case Buttons::OK: return Answer::OK;
            case Buttons::RetryCancel:
                if (request.id == Msg::CheckConnection) return retry() ? Answer::Retry : Answer::Cancel;
                break;
            case Buttons::OKCancel:
                if (request.id == Msg::CheckConnection) return retry() ? Answer::OK : Answer::Cancel;
                if (request.id == Msg::ReadConfirm || request.id == Msg::WriteConfirm ||
                    request.id == Msg::OverwriteFile)
                    return Answer::OK;
                break;
            case Buttons::YesNoCancel:
                // Before a read, and when leaving at the end of the run: the document is not
                // saved (every read leaves its backup).
                if (request.id == Msg::SaveModified) return Answer::No;
                break;
            case Buttons::YesNo:
                // Save As onto the soak's own file of an earlier round.
                if (request.id == Msg::ReplaceExisting) return Answer::Yes;
                break;
            default: break;
        }
        unexpected.push_back(request.text);
        return request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel ? Answer::No
                                                                                            : Answer::Cancel;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return nextFile(); }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return nextFile();
    }

    // A new exchange: what it shows is recorded afresh, and "Check Connection" may be
    // answered Retry this many times.
    void beginExchange(int retries) {
        seen.clear();
        retriesLeft_ = retries;
    }
    bool saw(Msg id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

    std::vector<Msg> seen;
    std::vector<std::string> unexpected;
    std::optional<std::string> file;  // the name the next file dialog gives, once

private:
    bool retry() { return retriesLeft_-- > 0; }
    std::optional<std::string> nextFile() {
        if (!file) unexpected.emplace_back("a file dialog");
        return std::exchange(file, std::nullopt);
    }
    int retriesLeft_ = 0;
};

// The program as main() puts it together, on a temporary copy of an installation, with the
// soak's answers to its questions.
struct SoakAnswers {
    SoakDialogs dialogs;
};

struct Program : SoakAnswers, test::InstalledProgram {
    int faults = 0;
    std::vector<std::string> failures;

    Program(const std::filesystem::path& scratch, const std::filesystem::path& stage)
        : test::InstalledProgram(scratch, stage, dialogs) {}

    template <typename W>
    W* editor(ChildKind kind) {
        if (!window->childWindow(kind)) {
            static const std::map<ChildKind, const char*> entries = {{ChildKind::Channel, "mnuChannelInfo"},
                                                                     {ChildKind::Options, "mnuOptFeature"},
                                                                     {ChildKind::Tones, "mnuToneTips"},
                                                                     {ChildKind::Weather, "mnuTVChannel"}};
            entry(entries.at(kind))->trigger();
            settle();
        }
        return qobject_cast<W*>(window->childWindow(kind));
    }
    // A check that failed, told at once and counted.
    void fail(const std::string& what) {
        std::printf("  FAILED: %s\n", what.c_str());
        std::fflush(stdout);
        failures.push_back(what);
    }
    // Faults caught at the event boundary and questions nobody expected since the last look.
    void checkQuiet(const std::string& where) {
        for (const auto& text : std::exchange(dialogs.unexpected, {})) {
            std::string what = where;
            what.append(": unexpected question \"").append(text).append("\"");
            fail(what);
        }
    }
};

}  // namespace rv38::soak
