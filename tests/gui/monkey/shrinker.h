#pragma once
// Cuts a failing list of actions down to one that still fails the same check, by dropping
// actions and running what is left on a fresh program each time (delta debugging: halves,
// then quarters, down to single actions).

#include <vector>

#include "gui/monkey/actions.h"
#include "gui/monkey/monkey_driver.h"

namespace rv38::monkey {

struct Shrunk {
    std::vector<Action> actions;  // the shortest list found that fails the check
    Failure failure;              // what it gives
    int tries = 0;                // runs made
    double seconds = 0;
    bool reproduced = false;  // the list failed again at all
    bool minimal = false;     // no single action can go (false when the time ran out first)
};

// `failing` gave `failure` under `options`; each run checks only the failing check. Stops
// after about `budgetSeconds`.
Shrunk Shrink(std::vector<Action> failing, const Failure& failure, Options options, double budgetSeconds);

}  // namespace rv38::monkey
