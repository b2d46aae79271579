#include "core/link/verify.h"

#include <algorithm>
#include <cstdio>

#include "core/base/label_tables.h"
#include "core/codec/channel_codec.h"
#include "core/codec/memory_map.h"
#include "core/files/document_ranges.h"
#include "core/interchange/document_diff.h"

namespace rv38 {

namespace {

constexpr LabelTable kSent{{"", "sent", "写入"}};
constexpr LabelTable kFound{{"", "found", "读回"}};
constexpr LabelTable kNotSent{{"", "not sent", "未写入"}};
constexpr LabelTable kNotFound{{"", "not found", "未读回"}};
constexpr LabelTable kBlockAt{{"", "the block at", "地址块"}};
constexpr LabelTable kMoreDifferences{{"", "and %1 more", "另有 %1 处"}};

Document readInto(const Document& written, const RadioImage& image) {
    Document doc = written;
    DecodeDocument(image, doc);
    BringIntoRange(doc);
    return doc;
}

// "HF A 1, CH Freq: sent 27.1850, found 26.9650"; in Chinese with the full-width marks.
std::string lineOf(const Difference& d, int language) {
    const auto text = [&](const LabelTable& t) { return std::string(t[language]); };
    const auto valued = [](std::string words, const std::string& value) {
        return value.empty() ? words : words + ' ' + value;
    };
    const std::string colon = language == kChinese ? "：" : ": ";
    const std::string comma = language == kChinese ? "，" : ", ";
    std::string sent = valued(text(kSent), d.first);
    std::string found = valued(text(kFound), d.second);
    if (d.kind == Difference::Kind::Added) sent = text(kNotSent);
    if (d.kind == Difference::Kind::Deleted) found = text(kNotFound);
    return d.what + colon + sent + comma + found;
}

std::string blockLine(int address, int language) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(address));
    return std::string(kBlockAt[language]) + ' ' + hex;
}

}  // namespace

VerifyFindings CompareReadBack(const RadioImage& sent, const RadioImage& found, int endAddress, const Document& written,
                               int language) {
    if (language != kChinese) language = kEnglish;
    VerifyFindings out;
    const int block = static_cast<int>(memmap::kBlockSize);
    const int end = std::min(endAddress, static_cast<int>(sent.bytes.size()));
    for (int at = 0; at + block <= end; at += block) {
        const auto from = sent.bytes.begin() + at;
        if (!std::equal(from, from + block, found.bytes.begin() + at)) out.blocks.push_back(at);
    }
    if (out.equal()) return out;

    const std::vector<Difference> differences =
        CompareDocuments(readInto(written, sent), readInto(written, found), language);
    std::vector<std::string> lines;
    for (const Difference& d : differences) lines.push_back(lineOf(d, language));
    // Bytes the document does not show still went wrong: their blocks are named.
    if (lines.empty()) {
        for (int at : out.blocks) lines.push_back(blockLine(at, language));
    }
    if (lines.size() > kVerifyLinesShown) {
        const std::string more = std::to_string(lines.size() - kVerifyLinesShown);
        lines.resize(kVerifyLinesShown);
        std::string tail(kMoreDifferences[language]);
        tail.replace(tail.find("%1"), 2, more);
        lines.push_back(tail);
    }
    out.lines = std::move(lines);
    return out;
}

}  // namespace rv38
