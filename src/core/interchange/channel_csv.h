#pragma once
// The channels of a document as CSV: one row per programmed channel under a header row,
// UTF-8, comma separated, quoted where needed (RFC 4180), "." as the decimal point.
//
//   Bank,Group,Channel,RxMHz,TxMHz,Mode,RxTone,TxTone,Scan,Busy,Rep,RepShift,Roger,Public,...
//   HF,A,1,27.1235,27.1235,FM,88.5,D023N,Add,Off,Off,+,Off,On,...
//
// Values are written as the channel window shows them. An import reads the file as
// spreadsheets write it (core/base/csv_text.h) and values as people type them: blanks and
// tabs around a value or a column name do not count, a decimal comma is taken ("26,965",
// quoted where commas separate the values), a frequency may carry its unit ("26.965 MHz")
// and a DCS code its short form ("D023"). An empty cell of an optional column is what a
// missing column is: the factory value of a new channel. It replaces the channels of every (bank, group) that
// appears in the file and leaves other groups alone; each row passes the rules of typing
// into the grid and choosing in the details lists, and when any row is refused nothing
// changes. A value equal to what the document already shows for that channel, as a value
// ("27.185" equals "27.1850"), leaves the channel's field as it is, so exporting and
// importing again changes nothing, whatever a spreadsheet did to the number formats.
//
// As in the windows: a frequency has at most four decimals of MHz; the VFO's first
// frequency is only taken when the document's VFO has none; the UK group takes the 40
// channels its window shows, and its slots 41 to 60 stay as they are.
//
// A column the import does not know is ignored and named in the summary, unless its name is
// close to a column the file lacks: then it is most likely that column misnamed, whose
// values would silently become factory values, and the file is refused ("Roger Beep: no
// such column; did you mean Roger?"). Names are compared by their letters and digits
// alone, case-blind ("Rx_MHz" is "rxmhz"); a name is close to a missing column's when
// - both are equal so, or
// - one starts with the other, the shorter having two letters or more ("Roger Beep",
//   "Rx"), or holds the other, the shorter having four or more ("Tone" in "RxTone"), or
// - they differ by one letter (typed, left out, doubled or two swapped) with four or five
//   letters in the shorter, by two with six or more ("Rogr", "Pubilc", "UkEnabel").
// "Notes" beside a full header, "Channel Name" beside Channel or "Note" beside Mode are
// ignored. A header cell left empty (a trailing tab or comma) is no column.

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

// The channels a replaced group had that the file does not hold, so the import deleted.
struct CsvRemoved {
    std::string group;  // "HF A"
    int channels = 0;
};

struct CsvImport {
    std::vector<CsvRefusal> refusals;  // empty when the import was made
    int channels = 0;                  // rows imported
    std::vector<std::string> groups;   // the groups replaced, "HF A", in the order of the banks
    bool changed = false;              // the document differs from what it was
    std::vector<CsvRemoved> removed;   // the replaced groups that lost channels, in that order
    std::vector<std::string> ignored;  // the file's unknown columns, as its header names them
    std::vector<std::string> missing;  // the optional columns it lacks: factory values taken
    bool ok() const { return refusals.empty(); }
};

// Imports `text` (the bytes of a file) into `doc`; when anything is refused `doc` is left
// exactly as it was.
CsvImport ImportChannelsCsv(std::string_view text, Document& doc, int language);

// "Line 4, TxMHz: 31.0000 is outside the band 24.7150 - 30.1050 MHz." in the language.
std::string RefusalLine(const CsvRefusal& refusal, int language);

// The refusals as lines to show, at most `most` of them and then "... and 1234 more (1284 in
// all)." when there are more: a file refused in every row must not make a message box
// taller than the screen.
inline constexpr std::size_t kRefusalsShown = 50;
std::vector<std::string> RefusalLines(const std::vector<CsvRefusal>& refusals, int language,
                                      std::size_t most = kRefusalsShown);
std::vector<std::string> RefusalLines(const CsvImport& result, int language, std::size_t most = kRefusalsShown);

// What an accepted import did, in the language: "52 channels imported into 3 groups (HF A,
// HF B, HAM A)." or, when the document already held it all, that nothing changed; then
// the channels it removed from the groups it replaced, the columns it ignored and the
// optional columns the file lacks ("40 channels imported into 1 group (HF A). 20 channels
// of HF A removed. Unknown columns ignored: Notes.").
std::string ImportSummary(const CsvImport& result, int language);

}  // namespace rv38
