// Encoding and decoding a full document's two files, and the backup folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/full_document.h"
#include "common/no_dialogs.h"
#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/files/backups.h"
#include "core/files/data_file.h"
#include "core/files/file_commands.h"
#include "core/interchange/channel_csv.h"

namespace {

// The two files of a document, as a save makes them.
void encode(const rv38::Document& doc) {
    auto data = rv38::EncodeDataFile(doc);
    auto channels = rv38::EncodeChannelFile(doc);
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(channels.data());
    benchmark::ClobberMemory();
}

// A document from its two files, as an open reads them. The document is made once: the
// channel file's decoder clears every slot of the store it is given.
void decode(const rv38::Bytes& data, const rv38::Bytes& channels, rv38::Document& out) {
    out.Settings = *rv38::DecodeSettingsRecord(data);
    rv38::DecodeChannelFile(channels, out);
    benchmark::DoNotOptimize(&out);
    benchmark::ClobberMemory();
}

void BM_EncodeFiles(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    for (auto _ : state) encode(doc);
}
BENCHMARK(BM_EncodeFiles);

void BM_DecodeFiles(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    const auto data = rv38::EncodeDataFile(doc);
    const auto channels = rv38::EncodeChannelFile(doc);
    rv38::Document out;
    for (auto _ : state) decode(data, channels, out);
}
BENCHMARK(BM_DecodeFiles);

void BM_EncodeAndDecodeFiles(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    const auto data = rv38::EncodeDataFile(doc);
    const auto channels = rv38::EncodeChannelFile(doc);
    rv38::Document out;
    for (auto _ : state) {
        encode(doc);
        decode(data, channels, out);
    }
}
BENCHMARK(BM_EncodeAndDecodeFiles);

// The modified check asked before closing, New and Open: an unmodified full document is
// its slowest case, as everything a save writes is compared.
void BM_IsModified(benchmark::State& state) {
    rv38::bench::NoDialogs dialogs;
    rv38::AppContext app(dialogs, rv38::AppPaths{});
    app.Live = rv38::bench::FullDocument();
    app.Snapshot = app.Live;
    for (auto _ : state) {
        bool modified = rv38::IsModified(app);
        benchmark::DoNotOptimize(modified);
    }
}
BENCHMARK(BM_IsModified);

// The channels of the largest document as CSV, and that file taken back in.
void BM_ExportChannelsCsv(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    for (auto _ : state) {
        auto text = rv38::ExportChannelsCsv(doc);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ExportChannelsCsv)->Unit(benchmark::kMillisecond);

void BM_ImportChannelsCsv(benchmark::State& state) {
    const rv38::Document doc = rv38::bench::FullDocument();
    const std::string text = rv38::ExportChannelsCsv(doc);
    for (auto _ : state) {
        rv38::Document into = doc;
        const auto result = rv38::ImportChannelsCsv(text, into, rv38::kEnglish);
        if (!result.ok()) state.SkipWithError("the export did not import");
        benchmark::DoNotOptimize(&into);
    }
}
BENCHMARK(BM_ImportChannelsCsv)->Unit(benchmark::kMillisecond);

// A backup folder full of backups of the largest document, removed afterwards.
class FullBackupFolder {
public:
    FullBackupFolder() {
        path_ = std::filesystem::temp_directory_path() / ("rv38-bench-" + std::to_string(std::random_device{}()));
        rv38::RadioImage image;
        image.Prepare();
        rv38::EncodeAll(document, image);
        for (std::size_t i = 0; i < rv38::kBackupsKept; ++i) store(image);
    }
    ~FullBackupFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FullBackupFolder(const FullBackupFolder&) = delete;
    FullBackupFolder& operator=(const FullBackupFolder&) = delete;

    // One more backup, a second after the last.
    void store(const rv38::RadioImage& image) {
        rv38::StoreBackup(path_, rv38::BackupKind::Read, image, document, "ZB7171K", when_);
        when_ += std::chrono::seconds(1);
    }
    const std::filesystem::path& path() const { return path_; }

    const rv38::Document document = rv38::bench::FullDocument();

private:
    std::filesystem::path path_;
    std::chrono::system_clock::time_point when_ = std::chrono::system_clock::now();
};

// The list a restore window shows: every backup with its channel count.
void BM_ListBackups(benchmark::State& state) {
    const FullBackupFolder folder;
    for (auto _ : state) {
        auto entries = rv38::ListBackups(folder.path());
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ListBackups)->Unit(benchmark::kMillisecond);

// A backup into a full folder, with the pruning of the oldest.
void BM_StoreBackupIntoAFullFolder(benchmark::State& state) {
    FullBackupFolder folder;
    rv38::RadioImage image;
    image.Prepare();
    rv38::EncodeAll(folder.document, image);
    for (auto _ : state) folder.store(image);
}
BENCHMARK(BM_StoreBackupIntoAFullFolder)->Unit(benchmark::kMillisecond);

}  // namespace
