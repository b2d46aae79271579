#pragma once

#include "core/app/app_context.h"

namespace rv38 {

// The running program's folder and file name. The environment variable
// RV38_PROGRAM_FOLDER, when set, names another program folder (used by tests to run the
// programs against a temporary installation).
AppPaths RunningProgramPaths();

}  // namespace rv38
