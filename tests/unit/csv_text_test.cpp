/*
 * Tests the CSV reader and cell writer against what spreadsheet programs write. ReadCsv takes raw
 * bytes and handles a UTF-8 byte order mark or UTF-16 in either byte order. It picks the separator
 * from the header line and returns records with their source line numbers, plus the encoding, the
 * first non-blank line as UTF-8, and the line of any quote left open. CsvCell quotes a value only
 * when it holds the separator, a quote or a line break. The two helpers reduce a table to plain
 * vectors of fields and of line numbers so whole cases compare in one check.
 */
#include "core/base/csv_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv38 {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> fieldsOf(const CsvTable& table) {
    std::vector<Fields> out;
    for (const auto& r : table.records) out.push_back(r.fields);
    return out;
}

std::vector<int> linesOf(const CsvTable& table) {
    std::vector<int> out;
    for (const auto& r : table.records) out.push_back(r.line);
    return out;
}

// UTF-16 of an ASCII text, with its byte order mark.
std::string utf16(std::string_view ascii, bool bigEndian) {
    // The mark comes first, then each ASCII byte paired with a zero byte: the zero goes before it
    // for big-endian and after it for little-endian.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

TEST(CsvText, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Fields> records;
        std::vector<int> lines;
        char separator;
    };
    const Case cases[] = {
        {"quotes, doubled quotes, a line end inside quotes, a byte order mark",
         "\xEF\xBB\xBF"
         "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n1,\"two\nlines\",3\n4",
         {{"a", "b,c", "say \"hi\""}, {"1", "two\nlines", "3"}, {"4"}},
         {1, 3, 5},
         ','},
        {"a quote inside an unquoted value is a character",
         "Bank,Notes\nHF,5\" whip\nHAM,x\"\"y\n",
         {{"Bank", "Notes"}, {"HF", "5\" whip"}, {"HAM", "x\"\"y"}},
         {1, 2, 3},
         ','},
        {"text after a closing quote stays in the value", "a,\"b\"c,d\n", {{"a", "bc", "d"}}, {1}, ','},
        {"CR alone ends a line", "a,b\r1,2\r3,4\r", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}, ','},
        {"blank rows and lines are no records", "a,b\n,\n\n  , \r\n1,2\n,,,,\n", {{"a", "b"}, {"1", "2"}}, {1, 5}, ','},
        {"semicolons with decimal commas",
         "a;b;c\n26,965;\"x;y\";3\n",
         {{"a", "b", "c"}, {"26,965", "x;y", "3"}},
         {1, 2},
         ';'},
        {"tabs", "a\tb\n1,5\t2\n", {{"a", "b"}, {"1,5", "2"}}, {1, 2}, '\t'},
        {"a separator inside quotes of the header does not count", "\"a;b\",c\n", {{"a;b", "c"}}, {1}, ','},
        {"UTF-16LE", utf16("a;b\r\n1;2\r\n", false), {{"a", "b"}, {"1", "2"}}, {1, 2}, ';'},
        {"UTF-16BE", utf16("a\tb\n1\t2\n", true), {{"a", "b"}, {"1", "2"}}, {1, 2}, '\t'},
        {"nothing", "", {}, {}, ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = ReadCsv(c.bytes);
        EXPECT_EQ(fieldsOf(table), c.records);
        EXPECT_EQ(linesOf(table), c.lines);
        EXPECT_EQ(table.separator, c.separator);
        // None of these inputs leaves a quote open, so the reported line stays 0.
        EXPECT_EQ(table.unclosedQuoteLine, 0);
    }
}

TEST(CsvText, AQuoteNeverClosedIsToldWithItsLine) {
    const CsvTable table = ReadCsv("a,b\n1,2\n3,\"open\n4,5\n6,7\n");
    EXPECT_EQ(table.unclosedQuoteLine, 3);
    EXPECT_EQ(table.records.size(), 2u);  // the rows before it
}

TEST(CsvText, TellsTheEncodingAndTheFirstLine) {
    EXPECT_EQ(CsvEncodingName(ReadCsv("a\n").encoding), "UTF-8");
    EXPECT_EQ(CsvEncodingName(ReadCsv("\xEF\xBB\xBFx").encoding), "UTF-8 with BOM");
    // The two leading blank lines are skipped, so firstLine is the first line that holds text.
    const CsvTable le = ReadCsv(utf16("\n\nBank;\xC3", false));  // a lone byte above ASCII: one character
    EXPECT_EQ(CsvEncodingName(le.encoding), "UTF-16LE");
    EXPECT_EQ(le.firstLine, "Bank;\xC3\x83");
    // A lone surrogate and an odd last byte come out as U+FFFD, never as broken UTF-8.
    EXPECT_EQ(ReadCsv(std::string("\xFF\xFE\x00\xD8x", 5)).firstLine, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CsvText, CellsAreQuotedOnlyWhereNeeded) {
    EXPECT_EQ(CsvCell("27.1850"), "27.1850");
    EXPECT_EQ(CsvCell("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvCell("5\" whip"), "\"5\"\" whip\"");
    EXPECT_EQ(CsvCell("two\nlines"), "\"two\nlines\"");
    // The default separator is a comma, so "a;b" is quoted only when ';' is passed.
    EXPECT_EQ(CsvCell("a;b", ';'), "\"a;b\"");
    EXPECT_EQ(CsvCell("a;b"), "a;b");
    // Round trip: each written cell, followed by a second cell, reads back as the same value,
    // including a lone quote and a CR LF inside the value.
    for (const std::string value : {"a,b", "5\" whip", "\"", "x\r\ny"}) {
        EXPECT_EQ(ReadCsv(CsvCell(value) + ",z\n").records.at(0).fields, (Fields{value, "z"})) << value;
    }
}

}  // namespace
}  // namespace rv38
