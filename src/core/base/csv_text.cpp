#include "core/base/csv_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/base/label_tables.h"

namespace rv38 {

namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 as UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8u) | b : (b << 8u) | a;
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    if (i < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}

// The text as UTF-8 and what it was: a view of the bytes themselves, or of `converted`
// when they were UTF-16. Spreadsheets write UTF-16 with a byte order mark; a text without
// one whose first character has a zero high byte is taken as UTF-16 too, as no channel
// list starts with a NUL.
std::string_view decoded(std::string_view bytes, CsvEncoding& encoding, std::string& converted) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = CsvEncoding::Utf8WithBom;
        return bytes.substr(3);
    }
    const bool le = bytes.starts_with("\xFF\xFE") || (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0);
    const bool be = !le && (bytes.starts_with("\xFE\xFF") || (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0));
    if (!le && !be) {
        encoding = CsvEncoding::Utf8;
        return bytes;
    }
    encoding = le ? CsvEncoding::Utf16Le : CsvEncoding::Utf16Be;
    const bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    converted = utf16ToUtf8(marked ? bytes.substr(2) : bytes, be);
    return converted;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The length of the line end at `at` (CRLF counts as one), 0 for none.
std::size_t lineEndAt(std::string_view text, std::size_t at) {
    if (at >= text.size() || !isLineEnd(text[at])) return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

bool blank(std::string_view field) { return field.find_first_not_of(" \t") == std::string_view::npos; }

// The first line with anything on it, up to its line end.
std::string_view firstLineOf(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isLineEnd(text[end])) ++end;
        const std::string_view line = text.substr(start, end - start);
        if (!blank(line)) return line;
        start = end + std::max<std::size_t>(lineEndAt(text, end), 1);
    }
    return {};
}

// The separator the header row uses most, counted outside quotes; a comma on a tie.
char separatorOf(std::string_view header) {
    constexpr std::array<char, 3> kCandidates = {',', ';', '\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char c : header) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t k = 0; k < kCandidates.size(); ++k) counts[k] += c == kCandidates[k] ? 1 : 0;
    }
    const auto most = std::max_element(counts.begin(), counts.end());  // the first of equals
    return kCandidates[static_cast<std::size_t>(most - counts.begin())];
}

}  // namespace

std::string_view CsvEncodingName(CsvEncoding encoding) {
    switch (encoding) {
        case CsvEncoding::Utf8: return "UTF-8";
        case CsvEncoding::Utf8WithBom: return "UTF-8 with BOM";
        case CsvEncoding::Utf16Le: return "UTF-16LE";
        case CsvEncoding::Utf16Be: return "UTF-16BE";
    }
    return "UTF-8";
}

std::string_view CsvSeparatorName(char separator, int language) {
    const bool zh = language == kChinese;
    switch (separator) {
        case ';': return zh ? "分号" : "semicolon";
        case '\t': return zh ? "制表符" : "tab";
        default: return zh ? "逗号" : "comma";
    }
}

CsvTable ReadCsv(std::string_view bytes) {
    CsvTable table;
    std::string converted;
    const std::string_view text = decoded(bytes, table.encoding, converted);
    table.firstLine = std::string(firstLineOf(text));
    table.separator = separatorOf(table.firstLine);
    const char sep = table.separator;

    CsvRecord record{1, {}};
    std::string field;
    int line = 1;
    std::size_t i = 0;
    const auto endRecord = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        if (!std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return blank(f); }))
            table.records.push_back(std::move(record));
        record = CsvRecord{line, {}};
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && field.empty()) {
            // A quoted field, up to its closing quote; "" inside stands for one quote.
            const int opened = line;
            bool closed = false;
            for (++i; i < text.size();) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (const std::size_t end = lineEndAt(text, i)) {
                    field.append(text.substr(i, end));
                    i += end;
                    ++line;
                    continue;
                }
                field += text[i++];
            }
            if (!closed) {
                table.unclosedQuoteLine = opened;
                return table;
            }
            // Anything after the closing quote belongs to the same field, as spreadsheets
            // read it.
            continue;
        }
        if (c == sep) {
            record.fields.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (const std::size_t end = lineEndAt(text, i)) {
            i += end;
            ++line;
            endRecord();
        } else {
            field += c;
            ++i;
        }
    }
    if (!field.empty() || !record.fields.empty()) endRecord();
    return table;
}

std::string CsvCell(std::string_view value, char separator) {
    if (value.find(separator) == std::string_view::npos && value.find_first_of("\"\r\n") == std::string_view::npos)
        return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace rv38
