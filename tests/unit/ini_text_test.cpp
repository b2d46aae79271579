#include "core/base/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rv38 {
namespace {

// A settings file as it may look after a user edited it by hand: odd spacing, comments,
// blank lines, a key repeated, names in other cases.
constexpr const char* kHandEdited =
    "; settings shared by every installed version\n"
    "[Language]\n"
    "IsFirstRun = 1\n"
    "  comport=3  \n"
    ";StopBit=9\n"
    "Handshaking=\"0\"\n"
    "COMPORT=7\n"
    "\n"
    "[other]\n"
    "StopBit=2\n"
    "empty=\n";

TEST(IniText, LookupComparesNamesWithoutCaseAndTakesTheFirstMatch) {
    EXPECT_EQ(IniLookup(kHandEdited, "language", "comPort"), "3");
    EXPECT_EQ(IniLookup(kHandEdited, "LANGUAGE", "isfirstrun"), "1");
    EXPECT_EQ(IniLookup(kHandEdited, "Other", "STOPBIT"), "2");
}

TEST(IniText, LookupReadsValuesTrimmedAndWithoutQuotes) {
    EXPECT_EQ(IniLookup(kHandEdited, "language", "Handshaking"), "0");
    EXPECT_EQ(IniLookup(kHandEdited, "other", "empty"), "");
    EXPECT_EQ(IniLookup("[s]\nk = a=b \n", "s", "k"), "a=b");
}

TEST(IniText, LookupFindsNothingOutsideTheSectionOrInComments) {
    EXPECT_EQ(IniLookup(kHandEdited, "language", "StopBit"), std::nullopt);  // commented out
    EXPECT_EQ(IniLookup(kHandEdited, "other", "comPort"), std::nullopt);
    EXPECT_EQ(IniLookup(kHandEdited, "missing", "comPort"), std::nullopt);
    EXPECT_EQ(IniLookup(kHandEdited, "language", "missing"), std::nullopt);
    EXPECT_EQ(IniLookup("comPort=4\n[language]\n", "language", "comPort"), std::nullopt);
    EXPECT_EQ(IniLookup("", "language", "comPort"), std::nullopt);
    EXPECT_EQ(IniLookup("[lang]\ncomPort=4\n", "language", "comPort"), std::nullopt);
}

TEST(IniText, LookupReadsCrlfFilesWithoutTheCarriageReturn) {
    const std::string text = "[Version]\r\nCurrentVersion=V300\r\n[Firm]\r\nFirm0=V300V300";
    EXPECT_EQ(IniLookup(text, "version", "currentversion"), "V300");
    EXPECT_EQ(IniLookup(text, "firm", "firm0"), "V300V300");
}

TEST(IniText, AssignReplacesTheFirstMatchAndKeepsEveryOtherLineAsItIs) {
    const std::string expected =
        "; settings shared by every installed version\n"
        "[Language]\n"
        "IsFirstRun = 1\n"
        "comPort=5\n"
        ";StopBit=9\n"
        "Handshaking=\"0\"\n"
        "COMPORT=7\n"
        "\n"
        "[other]\n"
        "StopBit=2\n"
        "empty=\n";
    EXPECT_EQ(IniAssign(kHandEdited, "language", "comPort", "5"), expected);
}

TEST(IniText, AssignAddsANewKeyAtTheEndOfItsSection) {
    const std::string expected =
        "; settings shared by every installed version\n"
        "[Language]\n"
        "IsFirstRun = 1\n"
        "  comport=3  \n"
        ";StopBit=9\n"
        "Handshaking=\"0\"\n"
        "COMPORT=7\n"
        "StopBit=1\n"
        "\n"
        "[other]\n"
        "StopBit=2\n"
        "empty=\n";
    EXPECT_EQ(IniAssign(kHandEdited, "LANGUAGE", "StopBit", "1"), expected);
}

TEST(IniText, AssignAppendsAMissingSection) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", "[language]\ncomPort=2\n"},
        {"[Version]\nCurrentVersion=V300\n", "[Version]\nCurrentVersion=V300\n\n[language]\ncomPort=2\n"},
        // The last line has no line end: the new section must not be glued to it.
        {"[Version]\nCurrentVersion=V300", "[Version]\nCurrentVersion=V300\n\n[language]\ncomPort=2\n"},
        {"[Version]\nCurrentVersion=V300\n\n", "[Version]\nCurrentVersion=V300\n\n[language]\ncomPort=2\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IniAssign(c.text, "language", "comPort", "2"), c.expected) << c.text;
}

TEST(IniText, AssignToAnEmptySectionAtTheEndOfAFileWithoutLineEnd) {
    EXPECT_EQ(IniAssign("[a]\nx=1\n[language]", "language", "comPort", "2"), "[a]\nx=1\n[language]\ncomPort=2\n");
    EXPECT_EQ(IniAssign("[language]\nx=1", "language", "comPort", "2"), "[language]\nx=1\ncomPort=2\n");
}

TEST(IniText, CrlfFilesStayCrlf) {
    const std::string text = "[language]\r\nIsFirstRun=1\r\ncomPort=1\r\n\r\n[x]\r\ny=2\r\n";
    EXPECT_EQ(IniAssign(text, "language", "IsFirstRun", "0"),
              "[language]\r\nIsFirstRun=0\r\ncomPort=1\r\n\r\n[x]\r\ny=2\r\n");
    EXPECT_EQ(IniAssign(text, "language", "StopBit", "1"),
              "[language]\r\nIsFirstRun=1\r\ncomPort=1\r\nStopBit=1\r\n\r\n[x]\r\ny=2\r\n");
    EXPECT_EQ(IniAssign(text, "new", "k", "v"),
              "[language]\r\nIsFirstRun=1\r\ncomPort=1\r\n\r\n[x]\r\ny=2\r\n\r\n[new]\r\nk=v\r\n");
}

TEST(IniText, AValueAssignedIsTheValueLookedUp) {
    std::string text = kHandEdited;
    text = IniAssign(text, "language", "comPort", "12");
    text = IniAssign(text, "other", "comPort", "4");
    text = IniAssign(text, "third", "comPort", "9");
    EXPECT_EQ(IniLookup(text, "language", "comPort"), "12");
    EXPECT_EQ(IniLookup(text, "other", "comPort"), "4");
    EXPECT_EQ(IniLookup(text, "third", "comPort"), "9");
    EXPECT_EQ(IniLookup(text, "other", "StopBit"), "2");
}

}  // namespace
}  // namespace rv38

namespace rv38 {
namespace {

TEST(IniText, SectionAfterAByteOrderMarkIsFound) {
    const std::string text = "\xEF\xBB\xBF[language]\r\ncomPort=4\r\n";
    EXPECT_EQ(IniLookup(text, "language", "comPort"), "4");
    EXPECT_EQ(IniLookup(IniAssign(text, "language", "comPort", "5"), "language", "comPort"), "5");
}

}  // namespace
}  // namespace rv38
