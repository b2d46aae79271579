#pragma once
// Tables of text as spreadsheets write them: comma-, semicolon- or tab-separated values
// (RFC 4180 and its common variants), UTF-8 with or without a byte order mark, or UTF-16
// with one, lines ended by CRLF, LF or CR alone.
//
// Reading follows what spreadsheets do with the same bytes: a quote opens a quoted field
// only at the start of a field, and anywhere else it is an ordinary character ("5" whip"
// is the text 5" whip); inside quotes "" stands for a quote and line ends are kept. A row
// with nothing in it (an empty line, or ",,,," for a blank spreadsheet row) is no record.

#include <string>
#include <string_view>
#include <vector>

namespace rv38 {

enum class CsvEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be };

// "UTF-8", "UTF-8 with BOM", "UTF-16LE", "UTF-16BE".
std::string_view CsvEncodingName(CsvEncoding encoding);
// "comma", "semicolon", "tab"; in Chinese "逗号", "分号", "制表符".
std::string_view CsvSeparatorName(char separator, int language);

struct CsvRecord {
    int line = 0;  // the line of the text it starts on, from 1
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRecord> records;  // the first is the header row
    CsvEncoding encoding = CsvEncoding::Utf8;
    char separator = ',';  // ',', ';' or '\t', whichever the first row uses most
    // The line of a quoted field that is still open at the end of the text; its record is
    // not among `records`. 0 when every quote was closed.
    int unclosedQuoteLine = 0;
    std::string firstLine;  // the first line with anything on it, as UTF-8, for messages
};

// The table of a file's bytes.
CsvTable ReadCsv(std::string_view bytes);

// One value as a cell of a row: as it stands, or quoted (quotes doubled) when it holds the
// separator, a quote, a line end or blanks at either end that a reader would trim.
std::string CsvCell(std::string_view value, char separator = ',');

}  // namespace rv38
