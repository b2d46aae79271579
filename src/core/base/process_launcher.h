#pragma once
// Starting a sibling version of the program and ending this one.

#include <string>

namespace rv38 {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program file as a new, independent process; false when it could not.
    virtual bool startDetached(const std::string& programFile) = 0;
    // Ends this program at once with the exit code; does not return in the real program.
    virtual void exitNow(int code) = 0;
};

}  // namespace rv38
