#pragma once
// Small text operations used all over the program. Numbers are always read and written
// with "." as the decimal point, whatever the user's locale says.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rv38 {

// Removes trailing blanks, then cuts the text before its first NUL.
std::string TrimAtNul(std::string_view text);
// Blanks removed from both ends.
std::string TrimBlanks(std::string_view text);
// The same without a copy; `blanks` names the characters taken as blanks.
std::string_view TrimmedView(std::string_view text, std::string_view blanks = " ");
// Letters compared and lowered as ASCII: A-Z as a-z, every other byte (UTF-8 included) as
// it is. Names and keywords of files are ASCII; the user's locale, which may lower bytes
// above 127 or "I" to a dotless i, is never asked.
std::string LowerAscii(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// The path up to (not including) its last separator ('\' or '/') when that separator is
// at the second character or later; otherwise the path unchanged.
std::string ParentFolder(std::string_view path);

// A decimal number with optional blanks around it, an optional sign and an optional
// decimal point ("28.0150", " 7 ", "-.5"); no exponent, no thousands separators.
bool IsNumeric(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
// A whole decimal number within the range of a 16-bit signed integer.
std::optional<int16_t> ParseInt16(std::string_view text);
// Fixed-point text with the given number of decimals, rounding half away from zero
// ("#0.0000" for decimals = 4); at least one integer digit.
std::string FormatFixed(double value, int decimals);
// The nearest whole number, ties to the even neighbour, whatever rounding mode the
// floating-point environment is left in.
int64_t RoundHalfEven(double value);

// A menu caption as plain text: without the accelerator marker, whether it stands in the
// word ("&Channel Information" -> "Channel Information") or in brackets at the end
// ("信道信息(&C)" -> "信道信息"); "&&" stands for a literal "&".
std::string WithoutAccelerator(std::string_view caption);

}  // namespace rv38
