// Opening a document from an arbitrary data file and channel file, through the same calls
// as File > Open and as the quiet load of the factory file.
//
// Input: two header bytes, then the data file's bytes followed by the channel file's. The
// low 15 bits of the header give the length of the data file (modulo what is there); the
// top bit set means there is no channel file at all.

#include <cstdint>
#include <fstream>

#include "core/base/text_util.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

void writeFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CHECK(out.good());
}

// A freshly started program, made once: what every refused load must leave behind.
struct StartState {
    FuzzDialogs dialogs;
    AppContext app{dialogs, ScratchPaths()};
    StartState() { StartUp(app); }
};
const AppContext& startState() {
    static const StartState state;
    return state.app;
}

void checkUntouched(const AppContext& app) {
    const AppContext& start = startState();
    CHECK(SameDocument(app.Live, start.Live));
    CHECK(SameDocument(app.Snapshot, start.Snapshot));
    CHECK(app.RadioModelName == start.RadioModelName);
    CHECK(app.BandText == start.BandText);
    CHECK(app.Untitled == start.Untitled);
}

// A loaded document: in range, and the live document is the snapshot with the model rules
// of loading (an empty model name becomes the default model).
void checkLoaded(const AppContext& app) {
    CHECK(IsInRange(app.Live));
    CHECK(CountsAgree(app.Live));
    CHECK(app.Live.Store == app.Snapshot.Store);
    RadioSettings expected = app.Snapshot.Settings;
    if (TrimAtNul(expected.Model.ModelName.str()).empty()) expected.Model.ModelName = "ZB7171K";
    CHECK(SameSettings(app.Live.Settings, expected));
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
    const OpenResult result = OpenDataFile(app, dat.string());
    CHECK(app.CurrentFileName == dat.string());
    if (result == OpenResult::Loaded) {
        CHECK(dialogs.messages == 0);
        CHECK(!app.Untitled);
        CHECK(app.Live.Settings.DataVersion.str() == "V300");
        checkLoaded(app);
    } else {
        // Every refusal says why, once, and touches nothing.
        CHECK(dialogs.messages == 1);
        checkUntouched(app);
    }

    // The quiet load of the factory file, on the same files.
    FuzzDialogs quietDialogs;
    AppContext quiet(quietDialogs, ScratchPaths());
    StartUp(quiet);
    const bool loaded = LoadDataFileQuiet(quiet, dat);
    CHECK(quietDialogs.messages == 0);
    if (loaded) {
        checkLoaded(quiet);
    } else {
        checkUntouched(quiet);
    }
    // What the checked open accepts, the quiet load reads the same way (only the data
    // version is set by the open).
    if (result == OpenResult::Loaded) {
        CHECK(loaded);
        CHECK(quiet.Live.Store == app.Live.Store);
        RadioSettings same = quiet.Live.Settings;
        same.DataVersion = app.Live.Settings.DataVersion;
        CHECK(SameSettings(same, app.Live.Settings));
        CheckSavedAndReopened(app, dialogs);
    }
    return 0;
}
