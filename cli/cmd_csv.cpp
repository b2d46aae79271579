// rv38-cli export-csv IN.dat OUT.csv: the channels of IN.dat as CSV ("-": on stdout).
// rv38-cli import-csv [--language en|zh] IN.csv BASE.dat OUT.dat: BASE.dat with the
//   channels of IN.csv, saved as OUT.dat; every refused value on stderr and nothing written
//   when any is refused, or what was imported on stderr, in the interface language unless
//   told.

#include <iostream>

#include "cli_support.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_csv.h"

namespace rv38::cli {

namespace {

constexpr std::size_t kLargestCsv = 4u << 20;

}  // namespace

int CommandExportCsv(const Invocation& call) {
    const Args& args = call.operands;
    CliSession session;
    AppContext& app = *session.app;
    if (OpenDataFile(app, args[0]) != OpenResult::Loaded) return kExitRefused;
    const std::string text = ExportChannelsCsv(app.Live);
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return WriteOutputFile(app, args[1], bytes) ? kExitOk : kExitFailed;
}

int CommandImportCsv(const Invocation& call) {
    const Args& args = call.operands;
    const LanguageChoice language = ReadLanguageOption(call);
    if (!language.valid) return kExitRefused;
    if (RefuseStandardOutputForDocument(call.command, args[2])) return kExitRefused;
    FileFailure failure;
    const auto bytes = ReadFileBytes(args[0], kLargestCsv, &failure);
    if (!bytes) {
        if (failure.problem == FileProblem::TooLarge) failure.reason = "larger than any channel list";
        return RefuseInputFile(failure);
    }
    CliSession session(language.language);
    AppContext& app = *session.app;
    if (OpenDataFile(app, args[1]) != OpenResult::Loaded) return kExitRefused;
    const CsvImport result = ImportChannelsCsv(std::string(bytes->begin(), bytes->end()), app.Live, app.UiLanguage);
    if (!result.ok()) {
        std::cerr << app.message(Msg::CsvRefused) << "\n";
        // As the program lists them: thousands of refused values are counted, not all listed.
        for (const std::string& line : RefusalLines(result, app.UiLanguage)) std::cerr << line << "\n";
        std::cerr.flush();
        return kExitRefused;
    }
    app.CurrentFileName = args[2];
    if (!SaveDataFile(app)) return kExitFailed;
    std::cerr << ImportSummary(result, app.UiLanguage) << std::endl;
    return kExitOk;
}

}  // namespace rv38::cli
