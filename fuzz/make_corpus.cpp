// Seed inputs for the fuzz targets, made by the program's own code: documents saved as
// their two files, images as a write would send them, exchanges that complete, and typical
// typed texts. Usage: rv38-fuzz-make-corpus CORPUS_FOLDER (one sub-folder per target).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/codec/channel_codec.h"
#include "core/files/data_file.h"
#include "core/interchange/channel_csv.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

fs::path gRoot;

void put(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = gRoot / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
}

// ---- data files ------------------------------------------------------------------------

// The data file target's input: the header (data file length, top bit for "no channel
// file"), then both files.
Bytes dataFileInput(const Bytes& dat, const Bytes& fre, bool withChannelFile = true) {
    Bytes out = {static_cast<uint8_t>(((dat.size() >> 8) & 0x7F) | (withChannelFile ? 0 : 0x80)),
                 static_cast<uint8_t>(dat.size() & 0xFF)};
    out.insert(out.end(), dat.begin(), dat.end());
    if (withChannelFile) out.insert(out.end(), fre.begin(), fre.end());
    return out;
}

// A document as File > Save writes it.
void putDocument(const std::string& name, AppContext& app) {
    PackSnapshot(app);
    const Bytes dat = EncodeDataFile(app.Snapshot);
    const Bytes fre = EncodeChannelFile(app.Snapshot);
    put("fuzz_data_file", name, dataFileInput(dat, fre));
}

void makeDataFileSeeds() {
    FuzzDialogs dialogs;
    AppContext app(dialogs, ScratchPaths());
    StartUp(app);
    putDocument("startup", app);
    const Bytes dat = EncodeDataFile(app.Snapshot);
    const Bytes fre = EncodeChannelFile(app.Snapshot);

    // Deleted channels leave gaps; the file keeps every slot up to the highest one.
    for (int bank = 0; bank < kBankCount; ++bank) {
        app.Live.Store(bank, 1, 42).Valid = 0;
        app.Live.Store(bank, 1, 44).Valid = 0;
        MakeChannel(app.Live, bank, 2, 58, "27.5550");
        app.Live.Store(bank, 3, 41).Valid = 0;
    }
    RecountChannels(app.Live);
    putDocument("gaps", app);

    // Channels in the memory groups (first, middle, last slot), the UK group and the VFOs.
    StartUp(app);
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int channel : {1, 50, 99}) MakeChannel(app.Live, bank, MemoryGroup(bank), channel, "27.1250");
        MakeChannel(app.Live, bank, VfoGroup(bank), 1, "28.4000");
    }
    MakeChannel(app.Live, 0, 13, 1, "27.6012");
    MakeChannel(app.Live, 0, 13, 40, "27.9912");
    putDocument("mem-vfo", app);

    // Cut short: no channel file, a channel file cut inside a record, a data file one byte
    // short, a data file of another version, and one that is no data file at all.
    put("fuzz_data_file", "no-channel-file", dataFileInput(dat, fre, false));
    put("fuzz_data_file", "channel-file-cut",
        dataFileInput(dat, Bytes(fre.begin(), fre.begin() + static_cast<std::ptrdiff_t>(fre.size() / 2 + 7))));
    put("fuzz_data_file", "data-file-short", dataFileInput(Bytes(dat.begin(), dat.end() - 1), fre));
    Bytes other = dat;
    other[1] = '2';
    put("fuzz_data_file", "other-version", dataFileInput(other, fre));
    put("fuzz_data_file", "not-a-data-file", dataFileInput(Bytes{'a', 'b', 'c', 'd'}, {}));
}

// ---- radio images ----------------------------------------------------------------------

Bytes imageOf(const Document& doc) {
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    return Bytes(image.bytes.begin(), image.bytes.end());
}

void makeImageSeeds() {
    FuzzDialogs dialogs;
    AppContext app(dialogs, ScratchPaths());
    StartUp(app);
    put("fuzz_decode_all", "startup", imageOf(app.Live));

    // Every slot of the radio programmed, every weather channel in use.
    const char* frequencies[] = {"27.0150", "28.3050", "29.6990", "26.9650"};
    int n = 0;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int channel = 1; channel <= GroupSize(bank, group); ++channel) {
                MakeChannel(app.Live, bank, group, channel, frequencies[n++ % 4]);
                ChannelData& ch = app.Live.Store(bank, group, channel);
                ch.ToneOn = 1;
                ch.RxTone = static_cast<int16_t>(n % 143);
                ch.TxTone = static_cast<int16_t>((n * 7) % 143);
                ch.Mode = static_cast<int16_t>(n % 6);
            }
        }
    }
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        BroadcastCh& e = app.Live.Settings.Broadcast[i];
        e.Used = 1;
        e.Freq = 162.4 + 0.025 * i;
        e.Bandwidth = static_cast<int16_t>(i % 2);
        e.ScanAdd = 1;
    }
    put("fuzz_decode_all", "every-slot", imageOf(app.Live));
}

// ---- exchange programs -----------------------------------------------------------------

// Ops of the exchange target: 2 n = n + 1 proper replies, 1 = time-out.
Bytes properReplies(int count) {
    Bytes out;
    while (count > 0) {
        const int n = std::min(count, 64);
        out.push_back(2);
        out.push_back(static_cast<uint8_t>(n - 1));
        count -= n;
    }
    return out;
}

void makeExchangeSeeds() {
    // Programming, identification, 1692 blocks and the end: 1695 replies.
    constexpr int kWholeExchange = 3 + static_cast<int>(memmap::kTransferEnd / memmap::kBlockSize);
    for (const auto& [name, setup] : {std::pair{"read", 0x00}, std::pair{"write", 0x01}, std::pair{"read-echo", 0x10},
                                      std::pair{"write-echo", 0x11}}) {
        Bytes program = {static_cast<uint8_t>(setup)};
        const Bytes all = properReplies(kWholeExchange);
        program.insert(program.end(), all.begin(), all.end());
        put("fuzz_exchange", name, program);

        // Halfway a reply goes missing twice; the block is asked for again and the exchange
        // completes.
        Bytes restarted = {static_cast<uint8_t>(setup)};
        const Bytes half = properReplies(800);
        restarted.insert(restarted.end(), half.begin(), half.end());
        restarted.push_back(1);  // time-out
        restarted.push_back(1);  // OK to start again
        restarted.insert(restarted.end(), all.begin(), all.end());
        put("fuzz_exchange", std::string(name) + "-restarted", restarted);

        // Halfway the user closes the progress window: a read stops, a write asks (Yes).
        Bytes stopped = {static_cast<uint8_t>(setup)};
        stopped.insert(stopped.end(), half.begin(), half.end());
        stopped.push_back(7);  // the window closed
        stopped.push_back(1);  // Yes, when asked
        put("fuzz_exchange", std::string(name) + "-stopped", stopped);
    }
    // A radio of another model, and one whose version another software handles (Yes).
    put("fuzz_exchange", "wrong-model", Bytes{0x0A, 2, 8});
    put("fuzz_exchange", "other-version", Bytes{0x0C, 2, 8, 1});
    // The programming reply typed in by hand, then silence with a retry.
    put("fuzz_exchange", "raw-reply", Bytes{0x00, 0, 3, 0x5A, 0x42, 0x06, 1, 1, 1, 1});
}

// ---- typed texts -----------------------------------------------------------------------

void makeTextSeeds() {
    const char* texts[] = {"27.1250", "162.55", "", "abc", "1e5", "-0", "28.01505", " 7 ", "4.95", "a\nb\n-\n9\nO"};
    int n = 0;
    for (const char* text : texts) {
        for (const uint8_t switches : {uint8_t{0x00}, uint8_t{0x07}}) {
            Bytes input = {switches};
            input.insert(input.end(), text, text + std::char_traits<char>::length(text));
            put("fuzz_text", "text-" + std::to_string(n++), input);
        }
    }
}

// ---- channel lists ---------------------------------------------------------------------
// The files spreadsheets write from these are kept in tests/data/spreadsheet-csv, which
// scripts/lib/fuzz.sh adds to this target's corpus.

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

void makeCsvSeeds() {
    FuzzDialogs dialogs;
    AppContext app(dialogs, ScratchPaths());
    StartUp(app);
    put("fuzz_csv", "startup", bytesOf(ExportChannelsCsv(app.Live)));
    put("fuzz_csv", "one-group",
        bytesOf("Bank,Group,Channel,RxMHz,TxMHz,Mode,RxTone,TxTone,Roger\r\n"
                "HF,B,1,27.185,27.185,AM,88.5,D023N,1\r\nHF,B,45,27.2,27.21,FM,Off,Off,Off\r\n"
                "HAM,MEM,3,28.5,28.5,USB,Off,Off,Off\r\n"));
    put("fuzz_csv", "semicolons", bytesOf("Bank;Group;Channel;RxMHz;TxMHz\nHF;A;1;26,965;26,965\n;;;;\n"));
    put("fuzz_csv", "quotes",
        bytesOf("Bank,Group,Channel,RxMHz,TxMHz,Notes\rHF,A,2,27.0,27.0,5\" whip\r"
                "HF,A,3,27.1,27.1,\"a \"\"b\"\", c\"\r"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    for (const char* target : {"fuzz_data_file", "fuzz_decode_all", "fuzz_exchange", "fuzz_text", "fuzz_csv"}) {
        std::error_code ignored;
        fs::remove_all(gRoot / target, ignored);
    }
    makeDataFileSeeds();
    makeImageSeeds();
    makeExchangeSeeds();
    makeTextSeeds();
    makeCsvSeeds();
    return 0;
}
