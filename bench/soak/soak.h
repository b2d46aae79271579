#pragma once
// The two endurance runs main() chooses between. Each prints its figures every `every`
// cycles or edits and returns the exit status: 1 when a check failed or a fault was caught
// at the event boundary; with `strict` also when the descriptors grew after the first report.

#include <string>

#include "program.h"

namespace rv38::soak {

// Reads from and writes to a radio simulator started from `simulator`, `cycles` times.
int runLinkSoak(Program& p, const std::string& simulator, int cycles, unsigned seed, bool strict, int every);

// Random edits through the editor windows, `edits` of them, saved and reopened now and then.
int runEditorSoak(Program& p, int edits, unsigned seed, bool strict, int every);

}  // namespace rv38::soak
