#include "gui/monkey/shrinker.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace rv38::monkey {

Shrunk Shrink(std::vector<Action> failing, const Failure& failure, Options options, double budgetSeconds) {
    Shrunk out;
    out.failure = failure;
    QElapsedTimer clock;
    clock.start();
    const auto seconds = [&clock] { return static_cast<double>(clock.elapsed()) / 1000.0; };
    // Only the check that failed is made: the runs are shorter, and a run that fails
    // another check does not count.
    options.onlyCheck = failure.check;
    // Saved and read back after every action: dropping actions moves the failing one.
    if (failure.check == "round trip") options.roundTripEvery = 1;
    std::FILE* log = std::exchange(options.log, nullptr);

    // Whether `candidate` still fails the check; if so it becomes the list, as performed
    // (cut after the failing action, with the answers given this time).
    const auto fails = [&](std::vector<Action> candidate) {
        ++out.tries;
        Outcome run = Run(std::move(candidate), options);
        if (!run.failure || run.failure->check != failure.check) return false;
        out.actions = std::move(run.performed);
        out.failure = *run.failure;
        if (log) {
            std::fprintf(log, "  cut down to %zu actions (%.0f s)\n", out.actions.size(), seconds());
            std::fflush(log);
        }
        return true;
    };

    if (failure.action >= 0 && static_cast<std::size_t>(failure.action) + 1 < failing.size())
        failing.resize(static_cast<std::size_t>(failure.action) + 1);
    out.reproduced = fails(failing);
    if (!out.reproduced) {
        out.actions = std::move(failing);
        out.seconds = seconds();
        return out;
    }

    std::size_t parts = 2;
    while (out.actions.size() >= 2 && seconds() < budgetSeconds) {
        const std::size_t size = out.actions.size();
        const std::size_t chunk = (size + parts - 1) / parts;
        bool cut = false;
        for (std::size_t start = 0; start < size && seconds() < budgetSeconds; start += chunk) {
            std::vector<Action> candidate(out.actions.begin(),
                                          out.actions.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(),
                             out.actions.begin() + static_cast<std::ptrdiff_t>(std::min(size, start + chunk)),
                             out.actions.end());
            if (candidate.empty()) continue;
            if (fails(std::move(candidate))) {
                parts = std::max<std::size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (cut) continue;
        if (parts >= size) {
            out.minimal = seconds() < budgetSeconds;
            break;
        }
        parts = std::min(size, parts * 2);
    }
    if (out.actions.size() == 1) out.minimal = true;
    out.seconds = seconds();
    return out;
}

}  // namespace rv38::monkey
