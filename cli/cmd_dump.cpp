// rv38-cli dump IN.dat: opens IN.dat with the checks of the Open command and prints the
// whole document as JSON.

#include <iostream>

#include "cli_support.h"
#include "core/files/document_files.h"
#include "core/files/document_json.h"

namespace rv38::cli {

int CommandDump(const Invocation& call) {
    CliSession session;
    AppContext& app = *session.app;
    if (OpenDataFile(app, call.operands[0]) != OpenResult::Loaded) return kExitRefused;
    std::cout << DocumentToJson(app.Live);
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
