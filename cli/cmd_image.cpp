// rv38-cli encode IN.dat OUT.img: the radio image a write would send for IN.dat.
// rv38-cli decode IN.img BASE.dat OUT.dat: BASE.dat updated with a radio image as a read
// from the radio would, saved as OUT.dat.

#include <iostream>

#include "cli_support.h"
#include "core/codec/channel_codec.h"
#include "core/codec/memory_map.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"

namespace rv38::cli {

int CommandEncode(const Invocation& call) {
    const Args& args = call.operands;
    CliSession session;
    AppContext& app = *session.app;
    app.CurrentFileName = args[0];
    if (OpenDataFile(app) != OpenResult::Loaded) return kExitRefused;
    RadioImage image;
    image.Prepare();
    EncodeAll(app.Live, image);
    const FileWrite out[] = {{args[1], image.bytes}};
    FileFailure failure;
    if (!WriteFilesAtomically(out, &failure)) {
        std::cerr << app.message(Msg::FileError) << "\n" << FailureDetail(failure) << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}

int CommandDecode(const Invocation& call) {
    const Args& args = call.operands;
    FileFailure failure;
    const auto bytes = ReadFileBytes(args[0], memmap::kImageSize + 1, &failure);
    if (!bytes) {
        std::cerr << FailureDetail(failure) << std::endl;
        return kExitRefused;
    }
    if (bytes->size() != memmap::kImageSize) {
        std::cerr << args[0] << ": not a radio image (it must be exactly " << memmap::kImageSize << " bytes)"
                  << std::endl;
        return kExitRefused;
    }
    CliSession session;
    AppContext& app = *session.app;
    app.CurrentFileName = args[1];
    if (OpenDataFile(app) != OpenResult::Loaded) return kExitRefused;
    RadioImage image;
    std::copy(bytes->begin(), bytes->end(), image.bytes.begin());
    DecodeAll(app, image);
    app.CurrentFileName = args[2];
    return SaveDataFile(app) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
