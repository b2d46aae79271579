// rv38-cli diff [--radio] [--language en|zh] A.dat B.dat: opens both with the checks of the
// Open command and prints the differences, one a line, in the words of the windows (see
// core/interchange/document_diff.h), in the interface language unless --language says
// otherwise. --radio compares only what a write sends, as the radio holds it. Exit status 0
// when the documents are equal, 1 when they differ, 2 for a usage error, a refused file or
// output that could not be written (so that 1 always means "they differ").

#include <iostream>

#include "cli_support.h"
#include "core/files/document_files.h"
#include "core/interchange/document_diff.h"

namespace rv38::cli {

int CommandDiff(const Invocation& call) {
    const LanguageChoice language = ReadLanguageOption(call);
    if (!language.valid) return kExitRefused;
    const CompareScope scope = call.has("--radio") ? CompareScope::Radio : CompareScope::Document;

    const Args& args = call.operands;
    CliSession session(language.language);
    AppContext& app = *session.app;
    if (OpenDataFile(app, args[0]) != OpenResult::Loaded) return kExitRefused;
    const Document first = app.Live;
    if (OpenDataFile(app, args[1]) != OpenResult::Loaded) return kExitRefused;

    const std::vector<Difference> differences = CompareDocuments(first, app.Live, app.UiLanguage, scope);
    for (const Difference& d : differences) std::cout << DifferenceLine(d, app.UiLanguage) << '\n';
    std::cout.flush();
    if (!std::cout) return kExitRefused;
    return differences.empty() ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
