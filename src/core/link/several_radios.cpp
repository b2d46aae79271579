#include "core/link/several_radios.h"

#include <algorithm>
#include <array>

#include "core/base/label_tables.h"

namespace rv38 {

namespace {

constexpr LabelTable kPortHeading{{"", "PORT", "端口"}};
constexpr LabelTable kModelHeading{{"", "MODEL", "机型"}};
constexpr LabelTable kResultHeading{{"", "RESULT", "结果"}};
constexpr LabelTable kReasonHeading{{"", "REASON", "原因"}};
constexpr LabelTable kVerified{{"", "verified", "已校验"}};
constexpr LabelTable kWritten{{"", "written", "已写入"}};
constexpr LabelTable kFailed{{"", "failed", "失败"}};

// Messages that tell of no fault: the confirmation and the ends of a good write.
bool isGoodNews(const MessageRequest& request) {
    return request.id == Msg::WriteConfirm || request.id == Msg::WriteCompleted || request.id == Msg::WriteVerified;
}

std::string firstLine(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// Width on a terminal: a CJK character takes two columns, others one.
std::size_t columns(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

}  // namespace

Answer RadioDialogs::message(const MessageRequest& request) {
    if (quietWhenWritten_ && request.buttons == Buttons::OK &&
        (request.id == Msg::WriteCompleted || request.id == Msg::WriteVerified)) {
        return Answer::OK;
    }
    MessageRequest named = request;
    named.text = port_ + ": " + request.text;
    if (request.id == Msg::IncompatibleVersion) named.buttons = Buttons::OK;
    // Whether to verify is chosen once for the whole write, not radio by radio.
    named.checkBox.clear();
    named.checked = nullptr;
    if (reason_.empty() && !isGoodNews(request)) {
        reason_ = firstLine(request.text);
        if (!request.detail.empty()) reason_ += ' ' + firstLine(request.detail);
    }
    const Answer answer = inner_.message(named);
    return request.id == Msg::IncompatibleVersion ? Answer::No : answer;
}

std::string ResultWord(const RadioResult& result, int language) {
    if (language != kChinese) language = kEnglish;
    const LabelTable& word = !result.written ? kFailed : result.verified ? kVerified : kWritten;
    return std::string(word[language]);
}

std::vector<std::string> ResultTable(const std::vector<RadioResult>& results, int language) {
    if (language != kChinese) language = kEnglish;
    using Row = std::array<std::string, 4>;
    std::vector<Row> rows = {Row{std::string(kPortHeading[language]), std::string(kModelHeading[language]),
                                 std::string(kResultHeading[language]), std::string(kReasonHeading[language])}};
    for (const RadioResult& r : results) {
        rows.push_back(Row{r.port, r.model.empty() ? "-" : r.model, ResultWord(r, language),
                           r.written ? std::string() : r.reason});
    }
    std::array<std::size_t, 3> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], columns(row[c]));
    }
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            line += row[c] + std::string(widths[c] - columns(row[c]) + 2, ' ');
        }
        line += row[3];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace rv38
