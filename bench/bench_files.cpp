// Encoding and decoding a full document's two files.

#include <benchmark/benchmark.h>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/files/data_file.h"
#include "core/files/file_commands.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"

namespace {

class NoDialogs : public rv38::Dialogs {
public:
    rv38::Answer message(const rv38::MessageRequest&) override { return rv38::Answer::OK; }
    std::optional<std::string> openFileName(const std::string&) override { return {}; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&) override { return {}; }
};

// Every slot of every group programmed: the largest document there can be.
rv38::Document fullDocument() {
    NoDialogs dialogs;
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

void BM_EncodeFiles(benchmark::State& state) {
    const rv38::Document doc = fullDocument();
    for (auto _ : state) {
        auto data = rv38::EncodeDataFile(doc);
        auto channels = rv38::EncodeChannelFile(doc);
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(channels);
    }
}
BENCHMARK(BM_EncodeFiles);

void BM_DecodeFiles(benchmark::State& state) {
    const rv38::Document doc = fullDocument();
    const auto data = rv38::EncodeDataFile(doc);
    const auto channels = rv38::EncodeChannelFile(doc);
    for (auto _ : state) {
        rv38::Document out;
        out.Settings = *rv38::DecodeSettingsRecord(data);
        rv38::DecodeChannelFile(channels, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DecodeFiles);

// The modified check asked before closing, New and Open: an unmodified full document is
// its slowest case, as everything a save writes is compared.
void BM_IsModified(benchmark::State& state) {
    NoDialogs dialogs;
    rv38::AppContext app(dialogs, rv38::AppPaths{});
    app.Live = fullDocument();
    app.Snapshot = app.Live;
    for (auto _ : state) {
        bool modified = rv38::IsModified(app);
        benchmark::DoNotOptimize(modified);
    }
}
BENCHMARK(BM_IsModified);

}  // namespace
