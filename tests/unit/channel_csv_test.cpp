#include "core/interchange/channel_csv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/label_tables.h"
#include "core/files/file_commands.h"
#include "core/interchange/csv_commands.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

// A factory document with a few channels of known values.
Document knownDocument() {
    test::AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260101");
    Document doc = f.app->Live;
    MakeChannel(doc, kHfBank, 1, 7, "27.123500");
    MakeChannel(doc, kHamBank, MemoryGroup(kHamBank), 3, "28.500000");
    return doc;
}

// Cells joined with commas, as they stand.
std::string joinCells(const std::vector<std::string>& cells) {
    std::string line;
    for (const auto& c : cells) {
        if (!line.empty()) line.push_back(',');
        line.append(c);
    }
    return line;
}

// The exported file with one cell of one data row replaced.
std::string withCell(const std::string& csv, int row, std::string_view column, const std::string& value) {
    auto records = ParseCsv(csv);
    std::size_t at = 0;
    while (kCsvColumns[at] != column) ++at;
    records[static_cast<std::size_t>(row)].fields[at] = value;
    std::string out;
    for (const auto& r : records) out += joinCells(r.fields) + "\n";
    return out;
}

int rowOf(const std::string& csv, std::string_view bank, std::string_view group, int channel) {
    const auto records = ParseCsv(csv);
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
        Document doc = test::RandomDocument(seed);
        const Document before = doc;
        const std::string csv = ExportChannelsCsv(doc);
        const CsvImport result = ImportChannelsCsv(csv, doc, kEnglish);
        ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
        EXPECT_TRUE(doc == before);
    }
}

// Editors that move their window fields on closing - and, in the second round, an edit as
// well, which no editor does today.
class ClosingEditors : public ShellHost {
public:
    explicit ClosingEditors(AppContext& app, bool editOnClosing) : app_(app), editOnClosing_(editOnClosing) {}
    void CloseChildWindows() override {}
    void LoadNewDoc() override {}
    void DocumentOpened() override {}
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
        std::ofstream(csv, std::ios::binary) << withCell(text, rowOf(text, "HF", "A", 7), "RxMHz", "27.2000");
        f.dialogs.file(csv);
        ClosingEditors host(*f.app, editOnClosing);
        Document expected = f.app->Live;
        expected.Settings.CurrentPos[0][1] += 3;
        if (editOnClosing) expected.Settings.AsqLevel += 1;
        expected.Store(kHfBank, 1, 7).RxFreq = "272000  ";

        ASSERT_TRUE(ImportChannels(*f.app, host));
        EXPECT_TRUE(f.app->Live == expected);
    }
}

TEST(ChannelCsv, ASpreadsheetsReorderedColumnsAndCrlfImport) {
    Document doc = knownDocument();
    const Document before = doc;
    // Columns reversed, an unknown column, CRLF line ends, quoted cells.
    const auto records = ParseCsv(ExportChannelsCsv(doc));
    std::string csv;
    for (const auto& r : records) {
        std::string line = r.line == 1 ? "Notes" : "\"free, text\"";
        for (auto f = r.fields.rbegin(); f != r.fields.rend(); ++f) line += ",\"" + *f + "\"";
        csv += line + "\r\n";
    }
    const CsvImport result = ImportChannelsCsv(csv, doc, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    EXPECT_TRUE(doc == before);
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
    const Case cases[] = {
        {"TxMHz", "26.965", [](const ChannelData& c) { return c.TxFreq.str() == "269650  "; }},
        {"RxMHz", "27.00005", [](const ChannelData& c) { return c.RxFreq.str() == "2700005 "; }},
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
    const Case cases[] = {
        {hf, "Bank", "CB", "\"CB\" is no bank; HF or HAM."},
        {hf, "Group", "Z", "\"Z\" is no group of HF."},
        {hf, "Channel", "61", "\"61\" is no channel of group A (1 to 60)."},
        {hf, "TxMHz", "31.0000", "31.0000 is outside the band 24.7150 - 30.1050 MHz."},
        {mem, "TxMHz", "27.5000", "27.5000 is outside the band 28.0000 - 29.7000 MHz."},
        {hf, "RxMHz", "27.123456", "27.123456 is not on the 10 Hz raster."},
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
    std::string twice = withCell(withCell(csv, hf, "Mode", "x"), mem, "Scan", "y");
    twice += "HF,A,7,27.1235,27.1235\n";
    const CsvImport many = ImportChannelsCsv(twice, doc, kEnglish);
    ASSERT_EQ(many.refusals.size(), 3u);
    EXPECT_EQ(RefusalLine(many.refusals.back(), kEnglish),
              "Line " + std::to_string(many.refusals.back().line) +
                  ", Channel: Channel 7 of group A already stands on line " + std::to_string(hf + 1) + ".");
    EXPECT_TRUE(RefusalLine(many.refusals[0], kChinese).starts_with("第 " + std::to_string(hf + 1) + " 行，Mode："));
    const CsvImport missing = ImportChannelsCsv("Bank,Group,Channel,TxMHz\n", doc, kEnglish);
    ASSERT_EQ(missing.refusals.size(), 1u);
    EXPECT_EQ(missing.refusals[0].reason, "The column RxMHz is missing.");
    EXPECT_FALSE(ImportChannelsCsv("", doc, kEnglish).ok());
    EXPECT_TRUE(doc == base);
}

TEST(ChannelCsv, OnlyTheGroupsInTheFileAreReplacedAndMissingColumnsAreFactoryValues) {
    Document doc = knownDocument();
    const Document before = doc;
    const CsvImport result =
        ImportChannelsCsv("Group,Bank,Channel,TxMHz,RxMHz\nB,HF,12,27.2000,27.2100\n", doc, kEnglish);
    ASSERT_TRUE(result.ok()) << RefusalLine(result.refusals.front(), kEnglish);
    EXPECT_EQ(ProgrammedSlots(doc.Store, kHfBank, 2), std::vector<int>{12});
    const ChannelData& made = doc.Store(kHfBank, 2, 12);
    Document factory;
    MakeChannel(factory, kHfBank, 2, 12, "27.2000");
    EXPECT_EQ(made.Mode, factory.Store(kHfBank, 2, 12).Mode);
    EXPECT_EQ(made.Scan, factory.Store(kHfBank, 2, 12).Scan);
    EXPECT_EQ(made.Public, factory.Store(kHfBank, 2, 12).Public);
    EXPECT_EQ(made.RxFreq.str(), "272100  ");
    for (int b = 0; b < kBankCount; ++b) {
        for (int g = 1; g <= GroupCount(b); ++g) {
            if (b == kHfBank && g == 2) continue;
            for (int s = 1; s <= GroupSize(b, g); ++s) ASSERT_TRUE(doc.Store(b, g, s) == before.Store(b, g, s));
        }
    }
}

TEST(ChannelCsv, RecordsFollowRfc4180) {
    const auto records = ParseCsv(
        "\xEF\xBB\xBF"
        "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n1,\"two\nlines\",3\n4");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"1", "two\nlines", "3"}));
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(ParseCsv(ExportChannelsCsv(Document{})).front().fields.size(), kCsvColumns.size());
}

}  // namespace
}  // namespace rv38
