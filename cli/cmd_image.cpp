// rv38-cli encode IN.dat OUT.img: the radio image a write would send for IN.dat ("-": on
// stdout).
// rv38-cli decode IN.img BASE.dat OUT.dat: BASE.dat updated with a radio image as a read
// from the radio would, saved as OUT.dat.

#include "cli_support.h"
#include "core/codec/channel_codec.h"
#include "core/files/backups.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"

namespace rv38::cli {

int CommandEncode(const Invocation& call) {
    const Args& args = call.operands;
    CliSession session;
    AppContext& app = *session.app;
    if (OpenDataFile(app, args[0]) != OpenResult::Loaded) return kExitRefused;
    RadioImage image;
    image.Prepare();
    EncodeAll(app.Live, image);
    return WriteOutputFile(app, args[1], image.bytes) ? kExitOk : kExitFailed;
}

int CommandDecode(const Invocation& call) {
    const Args& args = call.operands;
    if (RefuseStandardOutputForDocument(call.command, args[2])) return kExitRefused;
    // The same check, and the same words, as a backup written back with write --image.
    FileFailure failure;
    const auto image = ReadBackupImage(args[0], &failure);
    if (!image) return RefuseInputFile(failure);
    CliSession session;
    AppContext& app = *session.app;
    if (OpenDataFile(app, args[1]) != OpenResult::Loaded) return kExitRefused;
    DecodeAll(app, *image);
    app.CurrentFileName = args[2];
    return SaveDataFile(app) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
