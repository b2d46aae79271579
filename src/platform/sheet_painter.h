#pragma once
// Lays a channel sheet out on pages and paints it, for the printer, the print preview and
// PDF files alike: the header on the first page, each table with its title and heading row,
// a table that runs over a page carried on with both repeated, and "Page n of N" at the
// foot of every page. The page size and margins come from the device.

#include <QByteArray>
#include <QPageSize>
#include <filesystem>
#include <optional>

#include "core/files/file_io.h"
#include "core/interchange/channel_sheet.h"

class QPagedPaintDevice;

namespace rv38 {

// The margins a sheet is printed with unless the user chose others.
void UseSheetMargins(QPagedPaintDevice& device);

// Paints the whole sheet onto the device, starting on its current page; the number of
// pages painted, 0 when painting could not start.
int PaintSheet(const ChannelSheet& sheet, QPagedPaintDevice& device);

// The paper of an export without a printer: Letter where the locale measures in US units,
// A4 everywhere else.
QPageSize DefaultSheetPageSize();

// The sheet as a PDF document of the given paper, with the sheet's margins; nothing when
// the sheet could not be laid out.
std::optional<QByteArray> SheetPdf(const ChannelSheet& sheet, const QPageSize& pageSize);

// Writes the sheet as a PDF file; the file is replaced only once the whole PDF is written
// (see WriteFilesAtomically). False (and, when asked, the file and the reason) when it
// cannot be written.
bool WriteSheetPdf(const ChannelSheet& sheet, const std::filesystem::path& path, const QPageSize& pageSize,
                   FileFailure* failure = nullptr);

}  // namespace rv38
