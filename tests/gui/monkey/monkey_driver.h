#pragma once
// The random-action test's driver: the real program, put together as main() does on a
// temporary installation, used through its own widgets by a list of actions (actions.h),
// with the invariants checked after every action (invariants.h) and at the end:
//
//  - the program is alive and nothing was caught at the event boundary;
//  - no modal window was left open and no stored frequency turned out to be no number;
//  - every open editor shows what the document holds, and the document's counts and
//    references are in the range a document opened from a file is brought into;
//  - reads give the radio's memory, writes leave the document in the radio, and neither
//    changes the document when it does not complete;
//  - a middle or right click pastes nothing, and moving the focus (a click, Tab) stores
//    nothing but an edit that was typed;
//  - every step an action makes carries a name of its own (the Edit menu's "Undo ...");
//  - every `roundTripEvery` actions, saving and reading back gives the same document;
//  - at the end, with the editors closed, undo all the way gives the document the history
//    started from (after the last New, Open or read), redo all the way the newest one, and
//    undo back to where the run ended that document;
//  - objects, widgets and descriptors did not grow between the census after the warm-up
//    and one at the end.
//
// Menu entries are chosen inside an input of the window system, as a click on the menu
// runs them (see Driver::carry), so that the edit history sees what a user's click makes.
//
// Needs a running GuardedApplication (its fault reporter is taken over while a run lasts).

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/monkey/actions.h"

namespace rv38::monkey {

struct Options {
    std::filesystem::path stage;  // the build's installation folder (stage/)
    std::string simulator;        // the radio simulator
    int roundTripEvery = 25;      // 1: after every action; 0: never
    // Growth allowed between the two censuses.
    long objectGrowth = 25;
    long widgetGrowth = 10;
    long descriptorGrowth = 0;
    // While a run is cut down only this check (and the event boundary) is made; "" for all.
    std::string onlyCheck;
    // Each action as it starts, and what the run found, go here when set.
    std::FILE* log = nullptr;
};

struct Failure {
    std::string check;  // "channel window", "round trip", "undo all", "exception", ...
    std::string what;
    int action = -1;  // the index of the action after which it was found; -1 at the end
};

struct Outcome {
    std::optional<Failure> failure;
    // The actions as performed, with the answers given; cut after a failing action.
    std::vector<Action> performed;
    double seconds = 0;
    int changed = 0;  // actions that changed the document
    int readsCompleted = 0, readsFailed = 0, writesCompleted = 0, writesFailed = 0;
    std::string figures;  // the census's figures, when one was taken
};

// Runs the actions on a fresh program, in a temporary folder of its own.
Outcome Run(std::vector<Action> actions, const Options& options);

// The index of the action running now (-1 between runs), for a report when the process
// dies in the middle of one.
int CurrentAction();

// The failure a list of actions gives; nothing when everything held.
std::optional<Failure> Replay(std::vector<Action> actions, const Options& options);

}  // namespace rv38::monkey
