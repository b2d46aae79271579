// Encoding a full document into a radio image and decoding it back.

#include <benchmark/benchmark.h>

#include "core/codec/channel_codec.h"
#include "core/model/default_document.h"
#include "core/model/document.h"

namespace {

// Every slot of every group programmed: the most work an image can be.
rv38::Document fullDocument() {
    rv38::Document doc;
    for (int bank = 0; bank < rv38::kBankCount; ++bank) {
        for (int group = 1; group <= rv38::GroupCount(bank); ++group) {
            for (int ch = 1; ch <= rv38::GroupSize(bank, group); ++ch) {
                rv38::MakeChannel(doc, bank, group, ch, "28.015000");
            }
        }
    }
    for (int i = 1; i <= rv38::kBroadcastEntries; ++i) doc.Settings.Broadcast[i] = {1, 162.55, 0, 1, 1};
    doc.Settings.Options.PowerOnText = "7171M";
    return doc;
}

void BM_EncodeAll(benchmark::State& state) {
    const rv38::Document doc = fullDocument();
    rv38::RadioImage image;
    for (auto _ : state) {
        image.Prepare();
        rv38::EncodeAll(doc, image);
        benchmark::DoNotOptimize(image.bytes.data());
    }
}
BENCHMARK(BM_EncodeAll);

void BM_DecodeAll(benchmark::State& state) {
    const rv38::Document doc = fullDocument();
    rv38::RadioImage image;
    image.Prepare();
    rv38::EncodeAll(doc, image);
    rv38::Document out = doc;
    for (auto _ : state) {
        rv38::DecodeDocument(image, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DecodeAll);

}  // namespace
