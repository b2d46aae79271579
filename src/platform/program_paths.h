#pragma once

#include <filesystem>

#include "core/app/app_context.h"

namespace rv38 {

// The running program's folder and file name. The environment variable
// RV38_PROGRAM_FOLDER, when set, names another program folder (used by tests to run the
// programs against a temporary installation).
AppPaths RunningProgramPaths();

// The folder where every read and write leaves its backup, one for the program and the
// companion: "backups" in the application data folder (~/.local/share/RV38/RV38/backups, or
// under $XDG_DATA_HOME), which both find once they named themselves organization "RV38",
// application "RV38". Empty when the system has no such folder.
std::filesystem::path ProgramBackupFolder();

}  // namespace rv38
