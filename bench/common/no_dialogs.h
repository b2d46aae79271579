#pragma once
// A Dialogs for the benchmarks of the core: every message box is answered OK and every file
// dialog is cancelled. An application context needs a Dialogs, and a benchmark has nobody to
// answer one, so whatever the code measured asks must never wait.

#include <optional>
#include <string>

#include "core/base/dialogs.h"

namespace rv38::bench {

class NoDialogs : public Dialogs {
public:
    Answer message(const MessageRequest&) override { return Answer::OK; }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

}  // namespace rv38::bench
