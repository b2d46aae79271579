// rv38-cli print [--page a4|letter] [--language en|zh] IN.dat OUT.pdf: opens IN.dat with
// the checks of the Open command and writes its channel sheet as a PDF file ("-": on
// stdout), on A4 paper unless told, in the interface language unless told.

#include <QDate>

#include "cli_support.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_sheet.h"
#include "platform/sheet_painter.h"

namespace rv38::cli {

namespace {

// The paper asked for; none when the option names no paper the sheet is laid out for.
std::optional<QPageSize::PageSizeId> paperOf(const Invocation& call) {
    if (!call.has("--page")) return QPageSize::A4;
    const std::string page = call.value("--page");
    if (page == "a4") return QPageSize::A4;
    if (page == "letter") return QPageSize::Letter;
    return std::nullopt;
}

}  // namespace

int CommandPrint(const Invocation& call) {
    const auto paper = paperOf(call);
    if (!paper) {
        return UsageError(call.command,
                          std::string("--page takes a4 or letter, not '").append(call.value("--page")).append("'"));
    }
    const LanguageChoice language = ReadLanguageOption(call);
    if (!language.valid) return kExitRefused;
    CliSession session(language.language);
    AppContext& app = *session.app;
    if (OpenDataFile(app, call.operands[0]) != OpenResult::Loaded) return kExitRefused;
    const ChannelSheet sheet =
        MakeChannelSheet(app.Live, FileTitleOf(app.CurrentFileName),
                         QDate::currentDate().toString(Qt::ISODate).toStdString(), app.UiLanguage);
    const auto pdf = SheetPdf(sheet, QPageSize(*paper));
    if (!pdf) {
        ReportOutputFailure(app, FileFailure{call.operands[1], "the sheet could not be laid out on the page"});
        return kExitFailed;
    }
    const std::span bytes(reinterpret_cast<const uint8_t*>(pdf->constData()), static_cast<std::size_t>(pdf->size()));
    return WriteOutputFile(app, call.operands[1], bytes) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
