// rv38-cli new OUT.dat: writes the start-up document as OUT.dat and its channel file.

#include "cli_support.h"
#include "core/files/document_files.h"

namespace rv38::cli {

int CommandNew(const Args& args) {
    if (args.size() != 1) return Usage("rv38-cli new OUT.dat");
    CliSession session;
    AppContext& app = *session.app;
    app.CurrentFileName = args[0];
    return SaveDataFile(app) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
