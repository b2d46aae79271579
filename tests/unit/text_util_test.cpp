/*
 * Tests the text helpers the rest of the code relies on. Most tests are tables of input and
 * expected output: trimming and cutting at NUL, ASCII-only case folding, finding a parent folder,
 * strict plain-decimal and 16-bit number parsing, fixed-point formatting that rounds half away
 * from zero, half-even rounding that does not depend on the floating-point rounding mode, and
 * removing menu accelerator marks.
 */
#include "core/base/text_util.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <string>
#include <utility>

namespace rv38 {
namespace {

using namespace std::string_literals;

// Worked case: "AB\0CD  " first loses its trailing blanks and becomes "AB\0CD", then is cut at the
// NUL to give "AB".
TEST(TextUtil, TrimAtNulDropsTrailingBlanksThenCutsAtFirstNul) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"AB\0CD  "s, "AB"},
        {"  ", ""},
        {"", ""},
        {"V300", "V300"},
        {"  V300  ", "  V300"},  // leading blanks stay
        {"\0V300"s, ""},
        // Blanks are removed before the cut, so blanks in front of the NUL remain.
        {"AB  \0CD"s, "AB  "},
        {"AB\0\0\0\0"s, "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimAtNul(c.in), c.out) << '"' << c.in << '"';
}

TEST(TextUtil, TrimBlanksRemovesBlanksAtBothEndsOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks("x"), "x");
}

// The optional second argument is the set of characters to strip; by default the set is the space
// alone.
TEST(TextUtil, TrimmedViewTakesTheBlanksItIsGiven) {
    EXPECT_EQ(TrimmedView("  a b  "), "a b");
    EXPECT_EQ(TrimmedView("\t a \r"), "\t a \r");  // only spaces unless told
    EXPECT_EQ(TrimmedView("\t a \r", " \t\r"), "a");
    EXPECT_EQ(TrimmedView(" \t ", " \t"), "");
}

// Case is ASCII's alone: bytes above 127 (a UTF-8 "Ä", a Latin-1 one) stay as they are, and
// "I" is "i" whatever the locale (a Turkish one lowers it to a dotless i).
TEST(TextUtil, CaseIsIgnoredForAsciiLettersOnly) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    const Case cases[] = {
        {"TRUE", "true", true},     {"CurrentLanguage", "currentlanguage", true},
        {"Rx-MHz", "rx-mhz", true}, {"\xc3\x84", "\xc3\xa4", false},  // Ä, ä in UTF-8
        {"\xc4", "\xe4", false},                                      // Ä, ä in Latin-1
        {"I", "\xfd", false},                                         // dotless i in Latin-5
        {"abc", "ab", false},       {"", "", true},
        {"[", "{", false},  // 0x5B and 0x7B are 32 apart, but no letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(LowerAscii(c.a) == LowerAscii(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(LowerAscii("Group \xc3\x84"
                         "BC"),
              "group \xc3\x84"
              "bc");
}

// Either '/' or '\' counts as a separator. "C:\" gives "C:". Plain text without a usable
// separator, and "/", come back unchanged.
TEST(TextUtil, ParentFolderCutsAtTheLastSeparatorFromTheSecondCharacterOn) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {R"(C:\Prog\V300)", R"(C:\Prog)"},
        {R"(C:\)", "C:"},
        {"/opt/rv38/V300", "/opt/rv38"},
        {R"(mixed/one\two)", "mixed/one"},
        {R"(a\)", "a"},            // separator at the second character counts
        {R"(\root)", R"(\root)"},  // separator at the first character does not
        {"/", "/"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParentFolder(c.in), c.out) << c.in;
}

// The accepted form is optional surrounding whitespace (tabs included), an optional sign, and
// digits with at most one point; the digits may sit on only one side of the point, as in "-.5" and
// "5.".
TEST(TextUtil, NumbersInPlainDecimalFormAreParsed) {
    struct Case {
        std::string in;
        double value;
    };
    const Case cases[] = {
        {"28.0150", 28.015},
        {" 7 ", 7.0},
        {"-.5", -0.5},
        {"+3", 3.0},
        {"5.", 5.0},
        {"\t12\t", 12},
        {"0", 0.0},
        {"-0.25", -0.25},
        {"30.1050", 30.105},
        {"007", 7.0},
        {"123456.789", 123456.789},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsNumeric(c.in)) << c.in;
        const auto parsed = ParseNumber(c.in);
        ASSERT_TRUE(parsed.has_value()) << c.in;
        EXPECT_DOUBLE_EQ(*parsed, c.value) << c.in;
    }
}

// Exponents, commas, hex, inf and nan, inner blanks, doubled signs, and a lone sign or point are
// all refused.
TEST(TextUtil, TextThatIsNotAPlainDecimalNumberIsRefused) {
    for (const std::string in : {"", " ", ".", "-", "+", "1e5", "1E5", "1,5", "1.2.3", "12a", "+-1", "--1", "0x10",
                                 "1 2", "- 1", "inf", "nan", "MHz"}) {
        EXPECT_FALSE(IsNumeric(in)) << '"' << in << '"';
        EXPECT_FALSE(ParseNumber(in).has_value()) << '"' << in << '"';
    }
}

// The range is -32768 to 32767. A decimal point is refused even when the value is whole, as with
// "1.0".
TEST(TextUtil, ParseInt16AcceptsWholeNumbersInTheSignedSixteenBitRange) {
    struct Case {
        std::string in;
        std::optional<int16_t> out;
    };
    const Case cases[] = {
        {"1", 1},
        {" 12 ", 12},
        {"+5", 5},
        {"-3", -3},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999", std::nullopt},
        {"1.0", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"3x", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt16(c.in), c.out) << '"' << c.in << '"';
}

// The tie cases pin the rule: 2.5 gives "3", -2.5 gives "-3", and 0.25 gives "0.3". Like 28.01505,
// 2.675 is a decimal half held just below it in binary and still rounds up, to "2.68".
TEST(TextUtil, FormatFixedRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        std::string out;
    };
    const Case cases[] = {
        {28.015, 4, "28.0150"},
        {28.01505, 4, "28.0151"},  // a decimal half, stored just below it in binary
        {28.01504, 4, "28.0150"},
        {2.675, 2, "2.68"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.00005, 4, "-0.0001"},
        {0.25, 1, "0.3"},
        {0.5, 4, "0.5000"},  // at least one integer digit
        {0.0, 4, "0.0000"},
        {12, 0, "12"},
        {29.7, 4, "29.7000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.out) << c.value << " / " << c.decimals;
}

// A value that rounds to zero prints without a minus sign: -0.00004 at 4 decimals gives "0.0000",
// not "-0.0000".
TEST(TextUtil, FormatFixedNeverShowsANegativeZero) {
    EXPECT_EQ(FormatFixed(-0.00004, 4), "0.0000");
    EXPECT_EQ(FormatFixed(-0.0, 2), "0.00");
    EXPECT_EQ(FormatFixed(-0.4, 0), "0");
}

// Whatever rounding mode a library left the floating-point environment in, ties still go to
// the even neighbour and everything else to the nearest whole number.
TEST(TextUtil, RoundHalfEvenIgnoresTheRoundingMode) {
    // The destructor restores the caller's rounding mode even when an ASSERT returns from the test
    // early, so later tests are not run in another mode.
    struct RestoreMode {
        int mode = std::fegetround();
        ~RestoreMode() { std::fesetround(mode); }
    } restore;
    // 22 / 3.0 is about 7.33 and gives 7. 1e12 + 0.5 is exactly representable, is a tie, and goes
    // to the even 1e12.
    const std::pair<double, int64_t> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2},   {-0.5, 0}, {-1.5, -2},    {-2.5, -2},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7.0, 7},  {22 / 3.0, 7}, {1e12 + 0.5, 1'000'000'000'000},
    };
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& [value, rounded] : cases) {
            EXPECT_EQ(RoundHalfEven(value), rounded) << value << " mode " << mode;
        }
    }
}

TEST(TextUtil, WithoutAcceleratorShowsMenuCaptionsAsPlainText) {
    // An "&" is dropped and the letter after it kept, and "&&" gives a literal "&". A trailing "&"
    // vanishes. A whole "(&C)"-style suffix is removed, but an "&F" without parentheses only loses
    // the "&".
    const std::pair<const char*, const char*> cases[] = {
        {"&Channel Information", "Channel Information"},
        {"Save &As", "Save As"},
        {"&Read from Radio", "Read from Radio"},
        {"信道信息(&C)", "信道信息"},
        {"RB音(&R)", "RB音"},
        {"文件&F", "文件F"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"(&&)", "(&)"},
        {"Plain", "Plain"},
        {"End&", "End"},
        {"", ""},
    };
    for (const auto& [caption, shown] : cases) EXPECT_EQ(WithoutAccelerator(caption), shown) << caption;
}

}  // namespace
}  // namespace rv38
