// A fully programmed document into a radio image (before a write) and the image back into
// the live document (after a read), each on its own and both in turn.

#include <benchmark/benchmark.h>

#include <string>

#include "common/full_document.h"
#include "common/no_dialogs.h"
#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"

namespace {

// The built-in document with every slot of every group programmed and every weather
// channel in use: the most work an image can be.
class FullDocument {
public:
    FullDocument() : app(dialogs, rv38::AppPaths{}) {
        rv38::ApplyBuiltInDefaults(app, "20260101");
        rv38::bench::ProgramEverySlot(app.Live);
        for (int i = 1; i <= rv38::kBroadcastEntries; ++i) app.Live.Settings.Broadcast[i] = {1, 162.55, 0, 1, 1};
        app.Live.Settings.Options.PowerOnText = "7171M";
        doc = app.Live;
        image.Prepare();
        rv38::EncodeAll(doc, image);
    }

    rv38::bench::NoDialogs dialogs;
    rv38::AppContext app;
    rv38::Document doc;
    rv38::RadioImage image;  // the document's image
};

// Encoding includes preparing the image, as every write does.
void encode(const rv38::Document& doc, rv38::RadioImage& image) {
    image.Prepare();
    rv38::EncodeAll(doc, image);
    benchmark::DoNotOptimize(image.bytes.data());
    benchmark::ClobberMemory();
}

void decode(rv38::AppContext& app, const rv38::RadioImage& image) {
    rv38::DecodeAll(app, image);
    benchmark::DoNotOptimize(&app.Live);
    benchmark::ClobberMemory();
}

void BM_EncodeAll(benchmark::State& state) {
    FullDocument full;
    rv38::RadioImage image;
    for (auto _ : state) encode(full.doc, image);
}
BENCHMARK(BM_EncodeAll);

void BM_DecodeAll(benchmark::State& state) {
    FullDocument full;
    for (auto _ : state) decode(full.app, full.image);
}
BENCHMARK(BM_DecodeAll);

void BM_EncodeAndDecodeAll(benchmark::State& state) {
    FullDocument full;
    rv38::RadioImage image;
    for (auto _ : state) {
        encode(full.doc, image);
        decode(full.app, image);
    }
}
BENCHMARK(BM_EncodeAndDecodeAll);

}  // namespace
