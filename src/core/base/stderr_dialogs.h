#pragma once
// Dialogs without a screen, for the command-line programs: every message goes to stderr
// and every question is declined.

#include "core/base/dialogs.h"

namespace rv38 {

// Prints each message (and its detail) on stderr. OK is answered OK, Yes/No questions No,
// OK/Cancel and Retry/Cancel questions Cancel; file dialogs are cancelled.
class StderrDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override;
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;

protected:
    static void print(const MessageRequest& request);
    static Answer decline(Buttons buttons);
};

}  // namespace rv38
