#pragma once
// The channels of a document as CSV: one row per programmed channel under a header row,
// UTF-8, comma separated, quoted where needed (RFC 4180), "." as the decimal point.
//
//   Bank,Group,Channel,RxMHz,TxMHz,Mode,RxTone,TxTone,Scan,Busy,Rep,RepShift,Roger,Public,...
//   HF,A,1,27.1235,27.1235,FM,88.5,D023N,Add,Off,Off,+,Off,On,...
//
// Values are written as the channel window shows them. An import reads the file as
// spreadsheets write it (core/base/csv_text.h); with ";" or a tab between the values a
// decimal comma is accepted too. It replaces the channels of every (bank, group) that
// appears in the file and leaves other groups alone; each row passes the rules of typing
// into the grid and choosing in the details lists, and when any row is refused nothing
// changes. A value equal to what the document already shows for that channel, as a value
// ("27.185" equals "27.1850"), leaves the channel's field as it is, so exporting and
// importing again changes nothing, whatever a spreadsheet did to the number formats.
//
// As in the windows: a frequency has at most four decimals of MHz; the VFO's first
// frequency is only taken when the document's VFO has none; the UK group takes the 40
// channels its window shows, and its slots 41 to 60 stay as they are.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rv38 {

struct Document;

// The columns of a channel list, in the order the export writes them.
// clang-format off
enum class CsvColumn {
    Bank, Group, Channel, RxMHz, TxMHz, Mode, RxTone, TxTone, Scan, Busy,
    Rep, RepShift, Roger, Public, HiCut, NbAnl, Echo, Add10K, UkEnable,
};
// clang-format on
inline constexpr std::size_t kCsvColumnCount = 19;
// Its name in the header row ("RxMHz"); the import finds a column by it in any case.
std::string_view CsvColumnName(CsvColumn column);

std::string ExportChannelsCsv(const Document& doc);

// One refused value: the line of the file it stands on (the header is line 1), the column
// by name ("" for the whole row) and why, in the interface language.
struct CsvRefusal {
    int line = 0;
    std::string column;
    std::string reason;
};

struct CsvImport {
    std::vector<CsvRefusal> refusals;  // empty when the import was made
    int channels = 0;                  // rows imported
    std::vector<std::string> groups;   // the groups replaced, "HF A", in the order of the banks
    bool changed = false;              // the document differs from what it was
    bool ok() const { return refusals.empty(); }
};

// Imports `text` (the bytes of a file) into `doc`; when anything is refused `doc` is left
// exactly as it was.
CsvImport ImportChannelsCsv(std::string_view text, Document& doc, int language);

// "Line 4, TxMHz: 31.0000 is outside the band 24.7150 - 30.1050 MHz." in the language.
std::string RefusalLine(const CsvRefusal& refusal, int language);

// What an accepted import did, in the language: "52 channels imported into 3 groups (HF A,
// HF B, HAM A)." or, when the document already held it all, that nothing changed.
std::string ImportSummary(const CsvImport& result, int language);

}  // namespace rv38
