#pragma once
// The content of a printed channel sheet, the list people keep in the car: a header (file,
// model, date), then a table of the programmed channels of every group that has any, the
// weather channels in use and the main options. Every cell is the text the editor windows
// show for it; for a public channel, the settings it takes from the public channel (mode,
// roger beep and four switches), which its own lists show greyed. How the sheet is laid
// out on paper is the painter's business.

#include <string>
#include <string_view>
#include <vector>

namespace rv38 {

struct Document;

struct SheetField {
    std::string label;
    std::string value;
};

struct SheetTable {
    std::string title;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;  // each row as many cells as headers
};

struct ChannelSheet {
    int language = 1;                // the sheet's own texts: 1 English, 2 Chinese
    std::string title;               // "Channel Sheet"
    std::vector<SheetField> header;  // file, model, date
    std::vector<SheetTable> tables;  // HF groups, HAM groups, weather channels, options
};

// The sheet of a document. fileTitle is the document's file name without its folder
// ("new.dat" when untitled), date the day it is printed, as it is to be shown.
ChannelSheet MakeChannelSheet(const Document& doc, std::string fileTitle, std::string date, int language);

// The columns of a group's table, in order.
enum SheetChannelColumn {
    kSheetChannel,
    kSheetRx,
    kSheetTx,
    kSheetMode,
    kSheetRxTone,
    kSheetTxTone,
    kSheetScan,
    kSheetFlags,
    kSheetChannelColumns
};

// "Page 2 of 3" in the sheet's language.
std::string SheetPageText(int language, int page, int pages);
// The title of a table carried on to another page: "HF · Group A (continued)".
std::string SheetContinuedTitle(std::string_view title, int language);
// The export dialog's filter: "PDF File (*.pdf)".
std::string PdfFileFilter(int language);
// The name the export dialog offers for a document file: its ".dat" (in any letter case)
// becomes ".pdf", any other name gets ".pdf" appended.
std::string PdfNameOf(std::string_view documentFile);

}  // namespace rv38
