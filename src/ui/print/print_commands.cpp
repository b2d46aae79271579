#include "ui/print/print_commands.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/app/app_context.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_sheet.h"
#include "platform/sheet_painter.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// The sheet of the live document as it is now, edits still being typed included.
ChannelSheet currentSheet(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    return MakeChannelSheet(app.Live, FileTitleOf(app.CurrentFileName),
                            QDate::currentDate().toString(Qt::ISODate).toStdString(), app.UiLanguage);
}

}  // namespace

void PrintCommand(AppContext& app, ShellHost& host, QWidget* parent) {
    const ChannelSheet sheet = currentSheet(app, host);
    // The paper is the printer's; the preview's page setup can change it and the margins.
    QPrinter printer(QPrinter::HighResolution);
    UseSheetMargins(printer);
    printer.setDocName(qs(FileTitleOf(app.CurrentFileName)));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle(qs(sheet.title) + " - " + qs(FileTitleOf(app.CurrentFileName)));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheet](QPrinter* target) { PaintSheet(sheet, *target); });
    preview.exec();
}

void ExportPdfCommand(AppContext& app, ShellHost& host, QWidget*) {
    const ChannelSheet sheet = currentSheet(app, host);
    const auto chosen = ChooseSaveName(
        app, SaveNameRequest{PdfFileFilter(app.UiLanguage), DialogTitle("mnuFileExportPdf", app.UiLanguage),
                             PdfNameOf(app.CurrentFileName), ".pdf"});
    if (!chosen) return;
    FileFailure failure;
    if (!WriteSheetPdf(sheet, *chosen, DefaultSheetPageSize(), &failure)) ReportWriteFailure(app, failure);
}

}  // namespace rv38
