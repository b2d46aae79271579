/*
 * Exercises the channel CSV interchange. ExportChannelsCsv writes a document's channels, and
 * ImportChannelsCsv reads text back into a document and returns a CsvImport holding refusals, a
 * channel count, a changed flag and the ignored and missing column names. The helpers build
 * documents with known channels, find a data row, rewrite one cell, and imitate how a spreadsheet
 * saves the file again. With them the tests check round trips, that any refusal leaves the
 * document untouched, the wording of refusals and summaries in both languages, and how header
 * names are matched. The ImportChannels command also runs through a ShellHost that alters the
 * document as its editors close.
 */
#include "core/interchange/channel_csv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/csv_text.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/codec/channel_codec.h"
#include "core/codec/radio_image.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/csv_commands.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

// Applies the built-in defaults in a throwaway fixture and returns a copy of its live document, so
// every call starts from the same state.
Document factoryDocument() {
    test::AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260101");
    return f.app->Live;
}

// A factory document with a few channels of known values.
Document knownDocument() {
    Document doc = factoryDocument();
    // HF group 1 (A) slot 7 and slot 3 of the HAM memory group; the tests find their rows with
    // rowOf(..., "HF", "A", 7) and rowOf(..., "HAM", "MEM", 3).
    MakeChannel(doc, kHfBank, 1, 7, "27.123500");
    MakeChannel(doc, kHamBank, MemoryGroup(kHamBank), 3, "28.500000");
    return doc;
}

// Cells joined with commas, as they stand.
std::string joinCells(const std::vector<std::string>& cells) {
    // No quoting is added, so a cell holding a quote goes out as a spreadsheet that left it
    // unquoted would write it.
    std::string line;
    for (const auto& c : cells) {
        if (!line.empty()) line.push_back(',');
        line.append(c);
    }
    return line;
}

// The exported file with one cell of one data row replaced.
std::string withCell(const std::string& csv, int row, std::string_view column, const std::string& value) {
    // row counts records from 0 with the header at 0, as rowOf returns it; a refusal reports the
    // same row as line row + 1.
    auto records = ReadCsv(csv).records;
    // The column's index is found by walking the CsvColumn names in order, which assumes the
    // export writes its columns in that order.
    std::size_t at = 0;
    while (CsvColumnName(static_cast<CsvColumn>(at)) != column) ++at;
    records[static_cast<std::size_t>(row)].fields[at] = value;
    std::string out;
    for (const auto& r : records) out += joinCells(r.fields) + "\n";
    return out;
}

// The document of a radio that holds no channel: its VFOs have no frequency.
Document blankRadio() {
    test::AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260101");
    // Defaults are applied first. A freshly prepared image is then decoded over them and brought
    // into range, which gives the document of a radio read while holding no channel.
    RadioImage image;
    image.Prepare();
    DecodeAll(*f.app, image);
    BringIntoRange(f.app->Live);
    return f.app->Live;
}

// How one spreadsheet program saves: its separator, its line end, whether it writes UTF-16, and
// whether it adds blank rows.
struct SpreadsheetFormat {
    const char* name;
    char separator;
    const char* lineEnd;
    bool utf16 = false;
    bool blankRows = false;
};

// The exported file as a spreadsheet saves it again: numbers without their trailing zeros
// ("27.1850" -> "27.185", "28.0000" -> "28", "100.0" -> "100"), with a decimal comma where
// the separator is not a comma, blank rows where asked, in UTF-16 where asked.
std::string asSpreadsheetSaves(const std::string& csv, const SpreadsheetFormat& format) {
    std::string out;
    for (const auto& record : ReadCsv(csv).records) {
        std::string line;
        for (std::string cell : record.fields) {
            // Only numeric cells with a point are trimmed, so channel numbers stay as they are.
            // "27.1850" loses its zeros to "27.185", and "28.0000" becomes "28." and then "28".
            if (IsNumeric(cell) && cell.find('.') != std::string::npos) {
                cell.erase(cell.find_last_not_of('0') + 1);
                if (cell.ends_with('.')) cell.pop_back();
                // Any separator other than a comma gets a decimal comma, so "27.185" becomes
                // "27,185".
                if (format.separator != ',' && cell.find('.') != std::string::npos) cell[cell.find('.')] = ',';
            }
            if (!line.empty()) line += format.separator;
            line += CsvCell(cell, format.separator);
        }
        out += line + format.lineEnd;
        // Each blank row is five separators followed by an empty line.
        if (format.blankRows) out += std::string(5, format.separator) + format.lineEnd + format.lineEnd;
    }
    if (!format.utf16) return out;
    // UTF-16 little-endian with its byte order mark: each byte is followed by a zero byte, the
    // UTF-16 form of a single-byte character.
    std::string wide = "\xFF\xFE";
    for (const char c : out) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// The tab format sets no flag for decimal commas; asSpreadsheetSaves gives it them because its
// separator is not a comma.
const SpreadsheetFormat kSpreadsheetFormats[] = {
    {"commas, LF", ',', "\n"},
    {"semicolons, decimal commas, CRLF, blank rows", ';', "\r\n", false, true},
    {"tabs, decimal commas, CR alone", '\t', "\r"},
    {"UTF-16 with semicolons", ';', "\r\n", true},
};

// Returns the record index of the data row whose first three fields are the bank, the group name
// and the channel number, or -1. The tests assert a positive row before using it.
int rowOf(const std::string& csv, std::string_view bank, std::string_view group, int channel) {
    const auto records = ReadCsv(csv).records;
    // Starts at 1 to skip the header.
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (records[i].fields[0] == bank && records[i].fields[1] == group &&
            records[i].fields[2] == std::to_string(channel))
            return static_cast<int>(i);
    }
    return -1;
}

TEST(ChannelCsv, ExportThenImportLeavesTheDocumentEqual) {
    for (unsigned seed : {1u, 2u, 3u, 17u}) {
        SCOPED_TRACE(seed);
        // Each seed builds a different random document; export then import must reproduce it field
        // for field under operator==.
        Document doc = test::RandomDocument(seed);
        const Document before = doc;
        const std::string csv = ExportChannelsCsv(doc);
        const CsvImport result = ImportChannelsCsv(csv, doc, kEnglish);
        // On failure the first refusal is printed in English.
        ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
        EXPECT_TRUE(doc == before);
    }
}

// Editors that move their window fields on closing - and, in the second round, an edit as
// well, which no editor does today.
class ClosingEditors : public ShellHost {
public:
    // editOnClosing decides whether the closing editors also change a setting rather than only
    // moving window fields.
    explicit ClosingEditors(AppContext& app, bool editOnClosing) : app_(app), editOnClosing_(editOnClosing) {}
    void CloseChildWindows() override {}
    void LoadNewDoc() override {}
    void DocumentOpened() override {}
    // Alters the live document before running the change, as closing editors do. The import must
    // therefore apply to the document as they left it; applying it to an earlier copy would lose
    // these alterations.
    void ShowDocumentAfresh(const std::function<void()>& change) override {
        app_.Live.Settings.CurrentPos[0][1] += 3;
        if (editOnClosing_) app_.Live.Settings.AsqLevel += 1;
        change();
    }

private:
    AppContext& app_;
    bool editOnClosing_;
};

TEST(ChannelCsv, TheImportCommandLandsOnTheDocumentAsTheEditorsLeaveIt) {
    for (bool editOnClosing : {false, true}) {
        SCOPED_TRACE(editOnClosing);
        test::AppFixture f;
        f.app->Live = knownDocument();
        const std::string csv = f.file("channels.csv");
        const std::string text = ExportChannelsCsv(f.app->Live);
        // The file on disk is the export with RxMHz of HF A 7 set to 27.2000.
        std::ofstream(csv, std::ios::binary) << withCell(text, rowOf(text, "HF", "A", 7), "RxMHz", "27.2000");
        // Gives the fixture's dialogs the path to answer with when the import asks for a file.
        f.dialogs.file(csv);
        ClosingEditors host(*f.app, editOnClosing);
        // The expectation repeats what ShowDocumentAfresh does and then adds the imported
        // frequency, stored as its digits without the point and padded to eight characters.
        Document expected = f.app->Live;
        expected.Settings.CurrentPos[0][1] += 3;
        if (editOnClosing) expected.Settings.AsqLevel += 1;
        expected.Store(kHfBank, 1, 7).RxFreq = "272000  ";

        // The live document must hold both the closing edits and the imported frequency.
        ASSERT_TRUE(ImportChannels(*f.app, host));
        EXPECT_TRUE(f.app->Live == expected);
    }
}

TEST(ChannelCsv, ASpreadsheetsReorderedColumnsAndCrlfImport) {
    Document doc = knownDocument();
    const Document before = doc;
    // Columns reversed, an unknown column, CRLF line ends, quoted cells.
    const auto records = ReadCsv(ExportChannelsCsv(doc)).records;
    // The header gets Notes in front and each data row a quoted "free, text" cell, followed by the
    // known fields in reverse, all quoted, with CRLF ends. Columns are matched by header name, so
    // the unknown column is ignored and their order does not matter.
    std::string csv;
    for (const auto& r : records) {
        std::string line = r.line == 1 ? "Notes" : "\"free, text\"";
        for (auto f = r.fields.rbegin(); f != r.fields.rend(); ++f) line += ",\"" + *f + "\"";
        csv += line + "\r\n";
    }
    const CsvImport result = ImportChannelsCsv(csv, doc, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    EXPECT_TRUE(doc == before);
    // channels counts every data row, the header excluded.
    EXPECT_EQ(result.channels, static_cast<int>(records.size()) - 1);
}

TEST(ChannelCsv, EditedValuesGoThroughTheChannelWindowsRules) {
    const Document base = knownDocument();
    const std::string csv = ExportChannelsCsv(base);
    const int row = rowOf(csv, "HF", "A", 7);
    ASSERT_GT(row, 0);
    struct Case {
        std::string_view column;
        std::string value;
        std::function<bool(const ChannelData&)> stored;
    };
    // Each case changes one cell of HF A 7 and checks the stored result. Frequencies lose the
    // point and go into the fixed field ("26.965" to "269650  "), and a trailing zero past four
    // decimals is accepted. Mode names match regardless of case, an RxTone turns tones on with
    // kind 1 and leaves TxTone at 0, and a D code gives kind 2. Scan "Del" stores 0 and RepShift
    // "-" stores 2.
    const Case cases[] = {
        {"TxMHz", "26.965", [](const ChannelData& c) { return c.TxFreq.str() == "269650  "; }},
        {"RxMHz", "27.01500", [](const ChannelData& c) { return c.RxFreq.str() == "270150  "; }},
        {"Mode", "usb", [](const ChannelData& c) { return c.Mode == kModeUSB; }},
        {"RxTone", "88.5",
         [](const ChannelData& c) { return c.ToneOn == 1 && c.RxToneKind == 1 && c.RxTone > 0 && c.TxTone == 0; }},
        {"TxTone", "D023N", [](const ChannelData& c) { return c.ToneOn == 1 && c.TxToneKind == 2; }},
        {"Scan", "Del", [](const ChannelData& c) { return c.Scan == 0; }},
        {"Busy", "On", [](const ChannelData& c) { return c.Busy == 1; }},
        {"Rep", "1", [](const ChannelData& c) { return c.RepOn == 1; }},
        {"RepShift", "-", [](const ChannelData& c) { return c.RepShift == 2; }},
        {"Roger", "1", [](const ChannelData& c) { return c.RogerOn == 1 && c.Roger == 1; }},
        {"Public", "Off", [](const ChannelData& c) { return c.Public == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        Document doc = base;
        // Each case starts from base, so one case's import cannot affect the next.
        const CsvImport result = ImportChannelsCsv(withCell(csv, row, c.column, c.value), doc, kEnglish);
        ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
        EXPECT_TRUE(c.stored(doc.Store(kHfBank, 1, 7)));
    }
}

TEST(ChannelCsv, AnyRefusedRowChangesNothingAndEveryRefusalIsTold) {
    const Document base = knownDocument();
    const std::string csv = ExportChannelsCsv(base);
    const int hf = rowOf(csv, "HF", "A", 7);
    const int mem = rowOf(csv, "HAM", "MEM", 3);
    ASSERT_GT(hf, 0);
    ASSERT_GT(mem, 0);
    struct Case {
        int row;
        std::string_view column;
        std::string value;
        std::string reason;
    };
    // Each case spoils one cell and must give exactly one refusal naming line row + 1, the column
    // and the reason, with the document unchanged. A fifth decimal is refused only when it is not
    // zero ("27.00005", unlike "27.01500" accepted above). The memory channel must keep RxMHz
    // equal to TxMHz, and UkEnable On for HF A 7 is refused with the UkNeedsFrequency message.
    const Case cases[] = {
        {hf, "Bank", "CB", "\"CB\" is no bank; HF or HAM."},
        {hf, "Group", "Z", "\"Z\" is no group of HF."},
        {hf, "Channel", "61", "\"61\" is no channel of group A (1 to 60)."},
        {hf, "TxMHz", "31.0000", "31.0000 is outside the band 24.7150 - 30.1050 MHz."},
        {mem, "TxMHz", "27.5000", "27.5000 is outside the band 28.0000 - 29.7000 MHz."},
        {hf, "RxMHz", "27.00005", "27.00005 has more decimals than the channel grid keeps (four, 0.0001 MHz)."},
        {hf, "RxMHz", "27.123456", "27.123456 has more decimals than the channel grid keeps (four, 0.0001 MHz)."},
        {hf, "TxMHz", "fast", "\"fast\" is no frequency."},
        {mem, "RxMHz", "28.6000", "A memory channel has one frequency: RxMHz must equal TxMHz."},
        {mem, "Mode", "PA", "The mode PA is not enabled for this channel."},
        {hf, "Mode", "SSB", "\"SSB\" is no mode."},
        {hf, "RxTone", "88.6", "\"88.6\" is not in the tone list."},
        {hf, "Busy", "maybe", "\"maybe\" is none of Off, On."},
        {hf, "Roger", "9", "Roger beep \"9\" is not in use; choose one of Off, 1, 2, 3, 4, 5."},
        {hf, "UkEnable", "On", std::string(MessageText(Msg::UkNeedsFrequency, kEnglish))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        Document doc = base;
        const CsvImport result = ImportChannelsCsv(withCell(csv, c.row, c.column, c.value), doc, kEnglish);
        ASSERT_EQ(result.refusals.size(), 1u);
        EXPECT_EQ(result.refusals[0].line, c.row + 1);
        EXPECT_EQ(result.refusals[0].column, c.column);
        EXPECT_EQ(result.refusals[0].reason, c.reason);
        EXPECT_TRUE(doc == base);
    }

    // Several at once, in line order, each named; the same slot twice; a missing column.
    Document doc = base;
    // Two spoiled cells plus a second row for HF A 7 give three refusals. The duplicate is
    // reported last and points back to the line where the channel first stood.
    std::string twice = withCell(withCell(csv, hf, "Mode", "x"), mem, "Scan", "y");
    twice += "HF,A,7,27.1235,27.1235\n";
    const CsvImport many = ImportChannelsCsv(twice, doc, kEnglish);
    ASSERT_EQ(many.refusals.size(), 3u);
    EXPECT_EQ(RefusalLine(many.refusals.back(), kEnglish),
              "Line " + std::to_string(many.refusals.back().line) +
                  ", Channel: Channel 7 of group A already stands on line " + std::to_string(hf + 1) + ".");
    // The Chinese refusal line begins with the line number of the HF row and the column name Mode.
    EXPECT_TRUE(RefusalLine(many.refusals[0], kChinese).starts_with("第 " + std::to_string(hf + 1) + " 行，Mode："));
    // A header without RxMHz is a single refusal that also says how the text was read and quotes
    // its first row.
    const CsvImport missing = ImportChannelsCsv("Bank,Group,Channel,TxMHz\n", doc, kEnglish);
    ASSERT_EQ(missing.refusals.size(), 1u);
    EXPECT_EQ(missing.refusals[0].reason,
              "The header row lacks RxMHz. The file was read as UTF-8 text with a comma between the "
              "values, and its first row reads: Bank,Group,Channel,TxMHz");
    // Empty text is refused too, and after all these refused imports doc still equals base.
    EXPECT_FALSE(ImportChannelsCsv("", doc, kEnglish).ok());
    EXPECT_TRUE(doc == base);
}

TEST(ChannelCsv, OnlyTheGroupsInTheFileAreReplacedAndMissingColumnsAreFactoryValues) {
    Document doc = knownDocument();
    const Document before = doc;
    // The file names only HF B 12, with Group before Bank. Group B is replaced and holds slot 12
    // alone, while every other group keeps its slots.
    const CsvImport result =
        ImportChannelsCsv("Group,Bank,Channel,TxMHz,RxMHz\nB,HF,12,27.2000,27.2100\n", doc, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    EXPECT_EQ(ProgrammedSlots(doc.Store, kHfBank, 2), std::vector<int>{12});
    const ChannelData& made = doc.Store(kHfBank, 2, 12);
    // Mode, Scan and Public are missing from the file, so the new channel must carry what
    // MakeChannel gives on an empty Document.
    Document factory;
    MakeChannel(factory, kHfBank, 2, 12, "27.2000");
    EXPECT_EQ(made.Mode, factory.Store(kHfBank, 2, 12).Mode);
    EXPECT_EQ(made.Scan, factory.Store(kHfBank, 2, 12).Scan);
    EXPECT_EQ(made.Public, factory.Store(kHfBank, 2, 12).Public);
    // RxMHz comes from the file, apart from TxMHz.
    EXPECT_EQ(made.RxFreq.str(), "272100  ");
    for (int b = 0; b < kBankCount; ++b) {
        for (int g = 1; g <= GroupCount(b); ++g) {
            if (b == kHfBank && g == 2) continue;
            for (int s = 1; s <= GroupSize(b, g); ++s) ASSERT_TRUE(doc.Store(b, g, s) == before.Store(b, g, s));
        }
    }
}

TEST(ChannelCsv, ItsOwnExportComesBackWhateverASpreadsheetMadeOfIt) {
    // A known document, a blank radio with unprogrammed VFOs, and four random ones.
    std::vector<std::pair<std::string, Document>> documents = {{"factory", knownDocument()},
                                                               {"blank radio", blankRadio()}};
    for (unsigned seed : {1u, 2u, 3u, 17u})
        documents.emplace_back("random " + std::to_string(seed), test::RandomDocument(seed));
    for (const auto& [name, original] : documents) {
        for (const SpreadsheetFormat& format : kSpreadsheetFormats) {
            SCOPED_TRACE(name + ", " + format.name);
            Document doc = original;
            // Each spreadsheet form of the export must import with changed false and leave the
            // document equal. Trimmed zeros, decimal commas, semicolons or tabs, CR or CRLF, blank
            // rows and UTF-16 are all accepted.
            const CsvImport result =
                ImportChannelsCsv(asSpreadsheetSaves(ExportChannelsCsv(doc), format), doc, kEnglish);
            ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
            EXPECT_FALSE(result.changed);
            EXPECT_TRUE(doc == original);
        }
    }
}

TEST(ChannelCsv, AReadRadiosExportGoesIntoTheFactoryDocument) {
    // The VFO of the factory document is not programmed; a read one always is.
    Document tuned = knownDocument();
    // Programs the VFO of both banks with distinct transmit and receive frequencies.
    for (int bank = 0; bank < kBankCount; ++bank) {
        ChannelData& vfo = tuned.Store(bank, VfoGroup(bank), 1);
        vfo.Valid = 1;
        vfo.TxFreq = "28185000";
        vfo.RxFreq = "28195000";
    }
    Document factory = knownDocument();
    // Importing into the factory document, whose VFOs are not programmed, programs them. The
    // stored fields come back as six digits and blanks, so "28185000" becomes "281850  ".
    const CsvImport result = ImportChannelsCsv(ExportChannelsCsv(tuned), factory, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    for (int bank = 0; bank < kBankCount; ++bank) {
        const ChannelData& vfo = factory.Store(bank, VfoGroup(bank), 1);
        EXPECT_EQ(vfo.Valid, 1);
        EXPECT_EQ(vfo.TxFreq.str(), "281850  ");
        EXPECT_EQ(vfo.RxFreq.str(), "281950  ");
    }
    // The first frequency of a VFO that has one is still not edited here.
    Document doc = tuned;
    const std::string csv = ExportChannelsCsv(doc);
    // Changing TxMHz of a programmed VFO row is refused, with exactly one refusal.
    const CsvImport refused =
        ImportChannelsCsv(withCell(csv, rowOf(csv, "HF", "VFO", 1), "TxMHz", "26.5000"), doc, kEnglish);
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].reason, "The VFO's channel frequency is not edited here.");
}

TEST(ChannelCsv, NoRowIsLostToAQuote) {
    const Document base = knownDocument();
    const auto records = ReadCsv(ExportChannelsCsv(base)).records;
    // A notes column as a spreadsheet writes it: a quote in a value it did not quote.
    std::string notes;
    // Adds a Notes column whose data cells hold 5" whip without quoting. The quote must stay part
    // of the value, so every row still imports and nothing changes.
    for (const auto& r : records) notes += joinCells(r.fields) + (r.line == 1 ? ",Notes\n" : ",5\" whip\n");
    Document doc = base;
    const CsvImport result = ImportChannelsCsv(notes, doc, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    EXPECT_EQ(result.channels, static_cast<int>(records.size()) - 1);
    EXPECT_TRUE(doc == base);

    // A quoted value that never closes: the rows after it would vanish into it.
    std::string open;
    for (const auto& r : records) open += joinCells(r.fields) + (r.line == 3 ? ",\"5 whip\n" : ",\n");
    const CsvImport refused = ImportChannelsCsv(open, doc, kEnglish);
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(RefusalLine(refused.refusals[0], kEnglish),
              "Line 3: The quoted value that starts on this line is never closed.");
    EXPECT_TRUE(doc == base);
}

TEST(ChannelCsv, AHeaderNotReadSaysHowTheFileWasRead) {
    Document doc = knownDocument();
    // A UTF-8 byte order mark, pipes between the names and a tab before Notes mean no required
    // column is found. The single refusal lists all five and says how the text was read, here in
    // Chinese.
    const CsvImport result = ImportChannelsCsv(
        "\xEF\xBB\xBF"
        "Bank|Group|Channel|RxMHz|TxMHz\tNotes\nHF|A|1\n",
        doc, kChinese);
    ASSERT_EQ(result.refusals.size(), 1u);
    EXPECT_EQ(result.refusals[0].reason,
              "标题行中缺少 Bank, Group, Channel, RxMHz, TxMHz。文件按 UTF-8 with BOM 文本读取，值之间以制表符分隔，"
              "其第一行为：Bank|Group|Channel|RxMHz|TxMHz \xE2\x86\x92 Notes");
}

TEST(ChannelCsv, StatesTheWindowsCannotMakeAreNotImported) {
    Document base = knownDocument();
    constexpr int kUk = 13;
    // Group 13 of the HF bank is UK; slot 45 is programmed directly, past the rows the import
    // accepts for it.
    MakeChannel(base, kHfBank, kUk, 45, "27.7000");  // a slot beyond the UK group's 40 rows
    const std::string csv = ExportChannelsCsv(base);
    // The export leaves the slot beyond 40 out.
    EXPECT_EQ(csv.find("HF,UK,45,"), std::string::npos);

    // Its rows are refused; an import of the UK group leaves the slot alone.
    Document doc = base;
    // A row for UK 41 is refused. Importing UK 2 programs that slot and leaves slot 45 as it was.
    const CsvImport refused = ImportChannelsCsv(csv + "HF,UK,41,27.6012,27.6012\n", doc, kEnglish);
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].reason, "\"41\" is no channel of group UK (1 to 40).");
    ASSERT_TRUE(ImportChannelsCsv(csv + "HF,UK,2,27.6012,27.6012\n", doc, kEnglish).ok());
    EXPECT_EQ(ProgrammedSlots(doc.Store, kHfBank, kUk), (std::vector<int>{2, 45}));

    // A group given only channels above 40 has its channel references on one of them.
    doc = base;
    // Group C is given only 45 and 50, and every channel reference of HF group 3 ends on 45, the
    // lower of the two.
    ASSERT_TRUE(ImportChannelsCsv("Bank,Group,Channel,RxMHz,TxMHz\nHF,C,45,27.4500,27.4500\nHF,C,50,27.5000,27.5000\n",
                                  doc, kEnglish)
                    .ok());
    const RadioOptions& o = doc.Settings.Options;
    for (const auto* refs : {&o.EmgCh1, &o.EmgCh2, &o.GroupCh, &o.DwCh1, &o.DwCh2}) EXPECT_EQ((*refs)[kHfBank][3], 45);
}

// The optional columns, as the summary names them when a file lacks them all.
constexpr std::string_view kAllOptional =
    "Mode, RxTone, TxTone, Scan, Busy, Rep, RepShift, Roger, Public, HiCut, NbAnl, Echo, Add10K, UkEnable";

TEST(ChannelCsv, SaysWhatItDid) {
    Document doc = knownDocument();
    // lost counts a group's programmed slots minus those the file keeps, the number the summary
    // reports as removed. It must be taken before the import changes doc.
    const auto lost = [&](int bank, int group, int kept) {
        return std::to_string(ProgrammedSlots(doc.Store, bank, group).size() - static_cast<std::size_t>(kept));
    };
    const std::string hfA = lost(kHfBank, 1, 1), hfB = lost(kHfBank, 2, 1), hamA = lost(kHamBank, 1, 0);
    CsvImport result = ImportChannelsCsv(
        "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,1,27.0000,27.0000\nHF,B,1,27.1000,27.1000\nHAM,A,2,28.1000,28.1000\n"
        "HAM,A,3,28.2000,28.2000\n",
        doc, kEnglish);
    ASSERT_TRUE(result.ok());
    // Groups are named by bank and group in the order first met; the English and Chinese summaries
    // carry the same counts.
    EXPECT_EQ(ImportSummary(result, kEnglish),
              "4 channels imported into 3 groups (HF A, HF B, HAM A). " + hfA + " channels of HF A, " + hfB +
                  " channels of HF B, " + hamA +
                  " channels of HAM A removed. Columns not in the file, factory values "
                  "taken: " +
                  std::string(kAllOptional) + ".");
    EXPECT_EQ(ImportSummary(result, kChinese),
              "已将 4 个信道导入 3 个组（HF A、HF B、HAM A）。已删除 HF A 的 " + hfA + " 个信道、HF B 的 " + hfB +
                  " 个信道、HAM A 的 " + hamA +
                  " 个信道。文件中没有的列，已取出厂值：Mode、RxTone、TxTone、Scan、"
                  "Busy、Rep、RepShift、Roger、Public、HiCut、NbAnl、Echo、Add10K、UkEnable。");

    // One channel kept, one removed, a column far from any ignored and named.
    result = ImportChannelsCsv(
        "Bank,Group,Channel,RxMHz,TxMHz,Notes,Mode,RxTone,TxTone,Scan,Busy,Rep,RepShift,Roger,Public,HiCut,NbAnl,Echo,"
        "Add10K\nHAM,A,2,28.1000,28.1000,club,FM,Off,Off,Add,Off,Off,+,Off,On,Off,On,Off,Off\n",
        doc, kEnglish);
    ASSERT_TRUE(result.ok());
    // HAM A held 2 and 3 after the first import, so keeping only 2 removes one; UkEnable is the
    // only optional column absent.
    EXPECT_EQ(ImportSummary(result, kEnglish),
              "1 channel imported into 1 group (HAM A). 1 channel of HAM A removed. Unknown columns ignored: Notes. "
              "Columns not in the file, factory values taken: UkEnable.");
    EXPECT_EQ(ImportSummary(result, kChinese),
              "已将 1 个信道导入 1 个组（HAM A）。已删除 HAM A 的 1 个信道。已忽略未知的列：Notes。"
              "文件中没有的列，已取出厂值：UkEnable。");
    // Importing the document's own export changes nothing, and the summary says so.
    result = ImportChannelsCsv(ExportChannelsCsv(doc), doc, kEnglish);
    EXPECT_EQ(ImportSummary(result, kEnglish), "The file holds what the document already has. Nothing changed.");
}

// A spreadsheet user's file: a new row with a few cells filled, columns renamed or added,
// values as the windows show them.
TEST(ChannelCsv, FilesAsSpreadsheetUsersTypeThem) {
    Document base = knownDocument();
    ChannelData& seven = base.Store(kHfBank, 1, 7);
    seven.Mode = kModeUSB;
    seven.Busy = 1;
    // firstLine is the export's header, reused to build headers with one name changed.
    const std::string header = ReadCsv(ExportChannelsCsv(base)).firstLine;
    const auto renamed = [&](const std::string& from, const std::string& to) {
        // Commas at both ends let find match a whole name, so renaming "Roger" cannot hit a longer
        // name that starts with it. The added commas are then cut off again.
        std::string h = "," + header + ",";
        h.replace(h.find("," + from + ","), from.size() + 2, "," + to + ",");
        return h.substr(1, h.size() - 2);
    };
    const std::string row7 = "HF,A,7,27.1235,27.1235";
    const std::string row9 = "HF,A,9,26.9650,26.9650";
    // One comma for every column after the five required ones, leaving those cells empty.
    const std::string empties(kCsvColumnCount - 5, ',');
    // What the five required columns alone make: the factory values of everything else.
    Document fiveColumns = base;
    ASSERT_TRUE(
        ImportChannelsCsv("Bank,Group,Channel,RxMHz,TxMHz\n" + row7 + "\n" + row9 + "\n", fiveColumns, kEnglish).ok());
    ASSERT_NE(fiveColumns.Store(kHfBank, 1, 7).Mode, kModeUSB);
    const auto hfA7 = [](const Document& d) { return d.Store(kHfBank, 1, 7); };

    struct Case {
        std::string name;
        std::string text;
        std::function<bool(const Document&)> done;  // the import is made and this holds
        std::string refused;                        // or this is its first refusal line
    };
    // Accepted cases must leave doc satisfying done; refused ones must give exactly one refusal
    // with this exact line and leave doc unchanged. An unquoted "26,965" among commas shifts the
    // cells so that TxMHz reads 965. A near-miss name such as "Rogr" or "Pubilc" is refused with
    // the closest column suggested, while a name far from all is ignored. A second "mode" matches
    // Mode regardless of case.
    const Case cases[] = {
        {"five cells filled, the others empty", header + "\n" + row7 + empties + "\n" + row9 + empties + "\n",
         [&](const Document& d) { return d == fiveColumns; }, ""},
        {"the same with blanks in the empty cells", header + "\n" + row7 + ", , \t,,,,,,,,,,,,\n" + row9 + empties,
         [&](const Document& d) { return d == fiveColumns; }, ""},
        {"a header that ends in a tab", "Bank,Group,Channel,RxMHz,TxMHz,Mode\t\n" + row7 + ",LSB\n",
         [&](const Document& d) { return hfA7(d).Mode == kModeLSB; }, ""},
        {"a header that ends in a separator", header + ",\n" + row7 + ",AM" + empties.substr(1) + "\n",
         [&](const Document& d) { return hfA7(d).Mode == kModeAM; }, ""},
        {"tabs and blanks around values",
         "Bank,Group,Channel,RxMHz,TxMHz,Mode\n \tHF\t, A ,\t7,27.1235 , 27.1235\t, lsb \n",
         [&](const Document& d) { return hfA7(d).Mode == kModeLSB; }, ""},
        {"a quoted decimal comma among commas",
         "Bank,Group,Channel,RxMHz,TxMHz,RxTone\nHF,A,7,\"26,965\",\"26,97\",\"88,5\"\n",
         [&](const Document& d) {
             return hfA7(d).RxFreq.str() == "269650  " && hfA7(d).TxFreq.str() == "269700  " &&
                    ToneShortText(hfA7(d).RxTone) == "88.5";
         },
         ""},
        {"a unit after the frequency", "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,7,26.965 MHz,26.9700mhz\n",
         [&](const Document& d) { return hfA7(d).RxFreq.str() == "269650  " && hfA7(d).TxFreq.str() == "269700  "; },
         ""},
        {"DCS codes in short", "Bank,Group,Channel,RxMHz,TxMHz,RxTone,TxTone\nHF,A,7,27.1235,27.1235,D023,d754\n",
         [&](const Document& d) {
             return hfA7(d).ToneOn == 1 && ToneShortText(hfA7(d).RxTone) == "D023N" &&
                    ToneShortText(hfA7(d).TxTone) == "D754N";
         },
         ""},
        {"a column far from any", renamed("Roger", "Power") + ",Channel Name\n" + row7 + empties + ",x,Seven\n",
         [&](const Document& d) { return hfA7(d) == fiveColumns.Store(kHfBank, 1, 7); }, ""},
        {"a four-letter name two letters from a missing column", renamed("Mode", "Note") + "\n" + row7 + empties + "\n",
         [&](const Document& d) { return hfA7(d).Mode == fiveColumns.Store(kHfBank, 1, 7).Mode; }, ""},
        {"an unquoted decimal comma among commas", "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,7,26,965,26,965\n", nullptr,
         "Line 2, TxMHz: 965 is outside the band 24.7150 - 30.1050 MHz."},
        {"a bare three digits are no DCS code", "Bank,Group,Channel,RxMHz,TxMHz,RxTone\n" + row7 + ",023\n", nullptr,
         "Line 2, RxTone: \"023\" is not in the tone list."},
        {"an empty TxMHz", "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,7,27.1235,\n", nullptr,
         "Line 2, TxMHz: A channel needs a frequency."},
        {"Roger Beep", renamed("Roger", "Roger Beep") + "\n" + row7 + "\n", nullptr,
         "Line 1, Roger Beep: no such column; did you mean Roger?"},
        {"blanks and marks", renamed("RxMHz", "rx_mhz") + "\n" + row7 + "\n", nullptr,
         "Line 1, rx_mhz: no such column; did you mean RxMHz?"},
        {"a letter left out", renamed("Roger", "Rogr") + "\n" + row7 + "\n", nullptr,
         "Line 1, Rogr: no such column; did you mean Roger?"},
        {"two letters swapped", renamed("Public", "Pubilc") + "\n" + row7 + "\n", nullptr,
         "Line 1, Pubilc: no such column; did you mean Public?"},
        {"a part of a name", renamed("TxTone", "Tone") + "\n" + row7 + "\n", nullptr,
         "Line 1, Tone: no such column; did you mean TxTone?"},
        {"a column twice", header + ",mode\n" + row7 + "\n", nullptr,
         "Line 1, Mode: The column stands twice, as columns 6 and 20."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = base;
        const CsvImport result = ImportChannelsCsv(c.text, doc, kEnglish);
        if (c.done) {
            ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
            EXPECT_TRUE(c.done(doc));
        } else {
            // done is empty for the refused cases, which selects this branch.
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(RefusalLine(result.refusals.front(), kEnglish), c.refused);
            EXPECT_EQ(result.refusals.size(), 1u) << RefusalLine(result.refusals.back(), kEnglish);
            EXPECT_TRUE(doc == base);
        }
    }

    // What was ignored and what was missing, for the summary.
    Document doc = base;
    // cases[8] is "a column far from any", so this index must follow any change in the order of
    // cases. Power and Channel Name are ignored, and the renamed Roger counts as missing.
    const CsvImport far = ImportChannelsCsv(cases[8].text, doc, kEnglish);
    EXPECT_EQ(far.ignored, (std::vector<std::string>{"Power", "Channel Name"}));
    EXPECT_EQ(far.missing, std::vector<std::string>{"Roger"});
    const CsvImport misnamed = ImportChannelsCsv(renamed("Roger", "Roger Beep") + "\n" + row7 + "\n", doc, kChinese);
    EXPECT_EQ(RefusalLine(misnamed.refusals[0], kChinese), "第 1 行，Roger Beep：没有此列；是否指 Roger？");
    // A misnamed required column is told as such, not as missing besides.
    const CsvImport chan = ImportChannelsCsv("Bank,Group,Chan,RxMHz,TxMHz\n" + row7 + "\n", doc, kEnglish);
    ASSERT_EQ(chan.refusals.size(), 1u);
    EXPECT_EQ(RefusalLine(chan.refusals[0], kEnglish), "Line 1, Chan: no such column; did you mean Channel?");
}

TEST(ChannelCsv, ThousandsOfRefusalsAreCountedNotAllListed) {
    Document doc = knownDocument();
    std::string text = "Bank,Group,Channel,RxMHz,TxMHz\n";
    // 1284 rows with a bank that does not exist, each one refused.
    for (int i = 0; i < 1284; ++i) text += "CB,A,1,27.0000,27.0000\n";
    const CsvImport result = ImportChannelsCsv(text, doc, kEnglish);
    ASSERT_EQ(result.refusals.size(), 1284u);
    const auto lines = RefusalLines(result, kEnglish);
    ASSERT_EQ(lines.size(), kRefusalsShown + 1);
    EXPECT_EQ(lines.front(), "Line 2, Bank: \"CB\" is no bank; HF or HAM.");
    EXPECT_EQ(lines[kRefusalsShown - 1], "Line 51, Bank: \"CB\" is no bank; HF or HAM.");
    EXPECT_EQ(lines.back(), "... and 1234 more (1284 in all).");
    EXPECT_EQ(RefusalLines(result, kChinese).back(), "……另有 1234 条（共 1284 条）。");
    // As many as are shown: all of them, and no count.
    const std::vector<CsvRefusal> few(result.refusals.begin(), result.refusals.begin() + 3);
    EXPECT_EQ(RefusalLines(few, kEnglish, 3).size(), 3u);
}

// Files LibreOffice Calc wrote from the export of expected.dat (see the README beside them).
TEST(ChannelCsv, FilesASpreadsheetWroteImportAsTheDocumentTheyCameFrom) {
    test::AppFixture f;
    // The expected document is loaded from expected.dat in the directory RV38_SPREADSHEET_CSV
    // names.
    ASSERT_EQ(OpenDataFile(*f.app, std::string(RV38_SPREADSHEET_CSV) + "/expected.dat"), OpenResult::Loaded);
    const Document expected = f.app->Live;
    for (const char* name :
         {"exported.csv", "xlsx-and-back.csv", "saved-again.csv", "german-semicolons-decimal-commas.csv", "tabs.csv",
          "utf16.csv", "blank-rows.csv", "notes-with-quotes.csv"}) {
        SCOPED_TRACE(name);
        const auto bytes = ReadFileBytes(std::string(RV38_SPREADSHEET_CSV) + "/" + name);
        ASSERT_TRUE(bytes.has_value());
        const std::string text(bytes->begin(), bytes->end());

        Document same = expected;
        // Into the expected document, each file must import 158 channels with nothing changed.
        const CsvImport again = ImportChannelsCsv(text, same, kEnglish);
        ASSERT_TRUE(again.ok()) << RefusalLine(again.refusals.front(), kEnglish);
        EXPECT_FALSE(again.changed);
        EXPECT_EQ(again.channels, 158);

        // Into the factory document, each file must program exactly the expected slots of every
        // group, each one equal to the expected channel.
        Document doc = factoryDocument();
        const CsvImport result = ImportChannelsCsv(text, doc, kEnglish);
        ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
        for (int bank = 0; bank < kBankCount; ++bank) {
            for (int group = 1; group <= GroupCount(bank); ++group) {
                EXPECT_EQ(ProgrammedSlots(doc.Store, bank, group), ProgrammedSlots(expected.Store, bank, group));
                ForEachProgrammed(expected.Store, bank, group, [&](int slot, const ChannelData& ch) {
                    EXPECT_TRUE(doc.Store(bank, group, slot) == ch) << bank << " " << group << " " << slot;
                });
            }
        }
    }
}

}  // namespace
}  // namespace rv38
