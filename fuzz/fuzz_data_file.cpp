// Opening a document from an arbitrary data file and channel file, through the same calls
// as File > Open and as the quiet load of the factory file.
//
// Input: two header bytes, then the data file's bytes followed by the channel file's. The
// low 15 bits of the header give the length of the data file (modulo what is there); the
// top bit set means there is no channel file at all.

#include <cstdint>
#include <fstream>

#include "files/document_files.h"
#include "files/document_ranges.h"
#include "fuzz_support.h"
#include "shell/text_util.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

void writeFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CHECK(out.good());
}

// The live document a loaded snapshot gives: the snapshot with the model rules of loading.
Document liveOf(const Document& snapshot) {
    FuzzDialogs dialogs;
    AppContext scratch(dialogs, ScratchPaths());
    scratch.Live = snapshot;
    ApplyModelLoadRules(scratch);
    return scratch.Live;
}

void checkLoaded(const AppContext& app) {
    CHECK(IsInRange(app.Live));
    CHECK(CountsAgree(app.Live));
    CHECK(SameDocument(app.Live, liveOf(app.Snapshot)));
    CHECK(app.BandText == BandTextOf(app.Live.Settings.WorkBand));
    CHECK(app.RadioModelName != "ZB7171M");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool noChannelFile = (data[0] & 0x80) != 0;
    const std::size_t header = static_cast<std::size_t>((data[0] & 0x7F) << 8 | data[1]);
    const uint8_t* body = data + 2;
    const std::size_t bodySize = size - 2;
    const std::size_t split = header % (bodySize + 1);

    const std::filesystem::path dat = ScratchFolder() / "x.dat";
    const std::filesystem::path fre = ScratchFolder() / "x.fre";
    writeFile(dat, body, split);
    if (noChannelFile) {
        std::error_code ignored;
        std::filesystem::remove(fre, ignored);
    } else {
        writeFile(fre, body + split, bodySize - split);
    }

    // File > Open on a freshly started program.
    FuzzDialogs dialogs;
    AppContext app(dialogs, ScratchPaths());
    StartUp(app);
    app.CurrentFileName = dat.string();
    app.Untitled = true;
    const Document liveBefore = app.Live;
    const Document snapshotBefore = app.Snapshot;
    const std::string modelBefore = app.RadioModelName;
    const std::string bandBefore = app.BandText;

    const OpenResult result = OpenDataFile(app);
    CHECK(app.CurrentFileName == dat.string());
    if (result == OpenResult::Loaded) {
        CHECK(dialogs.messages == 0);
        CHECK(!app.Untitled);
        CHECK(app.Live.Settings.DataVersion.str() == "V300");
        checkLoaded(app);
    } else {
        // Every refusal says why, once, and touches nothing.
        CHECK(dialogs.messages == 1);
        CHECK(app.Untitled);
        CHECK(SameDocument(app.Live, liveBefore));
        CHECK(SameDocument(app.Snapshot, snapshotBefore));
        CHECK(app.RadioModelName == modelBefore);
        CHECK(app.BandText == bandBefore);
    }

    // The quiet load of the factory file, on the same files.
    FuzzDialogs quietDialogs;
    AppContext quiet(quietDialogs, ScratchPaths());
    StartUp(quiet);
    const Document quietBefore = quiet.Live;
    const bool loaded = LoadDataFileQuiet(quiet, dat);
    CHECK(quietDialogs.messages == 0);
    if (loaded) {
        checkLoaded(quiet);
    } else {
        CHECK(SameDocument(quiet.Live, quietBefore));
        CHECK(SameDocument(quiet.Snapshot, quiet.Live));
    }
    // What the checked open accepts, the quiet load reads the same way.
    if (result == OpenResult::Loaded) {
        CHECK(loaded);
        Document same = quiet.Live;
        same.Settings.DataVersion = app.Live.Settings.DataVersion;
        CHECK(SameDocument(same, app.Live));
    }
    return 0;
}
