// The edit history on the largest document there can be: what one step costs in time and in
// memory, for the smallest step (one channel field), a settings step, and the largest (a
// change to every channel, as a Public flag copied into a whole bank can be).

#include <benchmark/benchmark.h>

#include "common/no_dialogs.h"
#include "core/app/app_context.h"
#include "core/app/undo_history.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"

namespace {

rv38::Document fullDocument() {
    rv38::bench::NoDialogs dialogs;
    rv38::AppContext app(dialogs, rv38::AppPaths{});
    rv38::ApplyBuiltInDefaults(app, "20260101");
    for (int bank = 0; bank < rv38::kBankCount; ++bank) {
        for (int group = 1; group <= rv38::GroupCount(bank); ++group) {
            for (int ch = 1; ch <= rv38::GroupSize(bank, group); ++ch) {
                rv38::MakeChannel(app.Live, bank, group, ch, "28.015000");
            }
        }
    }
    return app.Live;
}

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
    rv38::Document doc = fullDocument();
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
    const rv38::Document doc = fullDocument();
    rv38::UndoHistory history;
    history.Reset(doc);
    for (auto _ : state) benchmark::DoNotOptimize(history.Commit(doc, {"step", ""}));
}
BENCHMARK(BM_CommitNothing);

// Undo then redo of one step.
void BM_UndoRedo(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    rv38::Document doc = fullDocument();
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
