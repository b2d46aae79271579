// rv38-cli print [--page a4|letter] IN.dat OUT.pdf: opens IN.dat with the checks of the
// Open command and writes its channel sheet as a PDF file, on A4 paper unless told.

#include <QDate>

#include "cli_support.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_sheet.h"
#include "platform/sheet_painter.h"

namespace rv38::cli {

namespace {

constexpr const char* kPrintUsage = "rv38-cli print [--page a4|letter] IN.dat OUT.pdf";

struct PrintArgs {
    QPageSize::PageSizeId page = QPageSize::A4;
    std::vector<std::string> files;
};

std::optional<PrintArgs> parse(const Args& args) {
    PrintArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--page" && i + 1 < args.size()) {
            const std::string& page = args[++i];
            if (page == "a4") out.page = QPageSize::A4;
            else if (page == "letter") out.page = QPageSize::Letter;
            else return std::nullopt;
        } else if (!args[i].empty() && args[i][0] != '-') {
            out.files.push_back(args[i]);
        } else {
            return std::nullopt;
        }
    }
    if (out.files.size() != 2) return std::nullopt;
    return out;
}

}  // namespace

int CommandPrint(const Args& args) {
    const auto parsed = parse(args);
    if (!parsed) return Usage(kPrintUsage);
    CliSession session;
    AppContext& app = *session.app;
    app.CurrentFileName = parsed->files[0];
    if (OpenDataFile(app) != OpenResult::Loaded) return kExitRefused;
    const ChannelSheet sheet =
        MakeChannelSheet(app.Live, FileTitleOf(app.CurrentFileName),
                         QDate::currentDate().toString(Qt::ISODate).toStdString(), app.UiLanguage);
    FileFailure failure;
    if (!WriteSheetPdf(sheet, parsed->files[1], QPageSize(parsed->page), &failure)) {
        app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace rv38::cli
