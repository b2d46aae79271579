// rv38-cli encode IN.dat OUT.img: the radio image a write would send for IN.dat ("-": on
// stdout).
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
    return WriteOutputFile(app, args[1], image.bytes) ? kExitOk : kExitFailed;
}

int CommandDecode(const Invocation& call) {
    const Args& args = call.operands;
    if (RefuseStandardOutputForDocument(call.command, args[2])) return kExitRefused;
    FileFailure failure;
    const auto bytes = ReadFileBytes(args[0], memmap::kImageSize, &failure);
    if (!bytes && failure.problem != FileProblem::TooLarge) {
        std::cerr << FailureDetail(failure) << std::endl;
        return kExitRefused;
    }
    if (!bytes || bytes->size() != memmap::kImageSize) {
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
