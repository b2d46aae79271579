// rv38-cli new OUT.dat: writes the start-up document as OUT.dat and its channel file.

#include "cli_support.h"
#include "core/files/document_files.h"

namespace rv38::cli {

int CommandNew(const Invocation& call) {
    if (RefuseStandardOutputForDocument(call.command, call.operands[0])) return kExitRefused;
    CliSession session;
    AppContext& app = *session.app;
    app.CurrentFileName = call.operands[0];
    return SaveDataFile(app) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
