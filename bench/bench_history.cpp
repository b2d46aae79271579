// The edit history on the largest document there can be: what one step costs in time and in
// memory, for the smallest step (one channel field), a settings step, and the largest (a
// change to every channel, as a Public flag copied into a whole bank can be).

#include <benchmark/benchmark.h>

#include "common/full_document.h"
#include "core/app/undo_history.h"
#include "core/model/document.h"

namespace {

enum class Kind { OneChannel, Settings, EveryChannel };

void change(rv38::Document& doc, Kind kind) {
    switch (kind) {
        case Kind::OneChannel: doc.Store(0, 1, 7).Scan ^= 1; break;
        case Kind::Settings: doc.Settings.Options.Tot ^= 1; break;
        case Kind::EveryChannel:
            for (rv38::ChannelData& ch : doc.Store.AllSlots()) ch.Public ^= 1;
            break;
    }
}

// One step: the change committed (compare and record), as after every user action.
void BM_CommitStep(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    rv38::Document doc = rv38::bench::FullDocument();
    rv38::UndoHistory history;
    history.Reset(doc);
    for (auto _ : state) {
        change(doc, kind);
        benchmark::DoNotOptimize(history.Commit(doc, {"step", ""}));
    }
    state.counters["bytes_per_step"] = static_cast<double>(history.Bytes()) / static_cast<double>(history.UndoCount());
    state.counters["steps_kept"] = static_cast<double>(history.UndoCount());
}
BENCHMARK(BM_CommitStep)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"kind"});

// A commit after an action that changed nothing (a click on a list without choosing).
void BM_CommitNothing(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    rv38::UndoHistory history;
    history.Reset(doc);
    for (auto _ : state) benchmark::DoNotOptimize(history.Commit(doc, {"step", ""}));
}
BENCHMARK(BM_CommitNothing);

// Undo then redo of one step.
void BM_UndoRedo(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    rv38::Document doc = rv38::bench::FullDocument();
    rv38::UndoHistory history;
    history.Reset(doc);
    change(doc, kind);
    history.Commit(doc, {"step", ""});
    for (auto _ : state) {
        history.Undo(doc);
        history.Redo(doc);
    }
}
BENCHMARK(BM_UndoRedo)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"kind"});

}  // namespace
