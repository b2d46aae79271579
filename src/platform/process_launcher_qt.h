#pragma once

#include "core/base/process_launcher.h"

namespace rv38 {

// Starts sibling versions with QProcess and ends this program at once.
class QtProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const std::string& programFile) override;
    void exitNow(int code) override;
};

}  // namespace rv38
