#include "core/link/several_radios.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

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

// A radio's reason for the questions that stand for a fault.
constexpr LabelTable kNoAnswer{{"", "The radio did not answer.", "电台没有应答。"}};
constexpr LabelTable kNeedsOtherVersion{
    {"", "The radio needs another version of the programming software.", "电台需要另一版本的写频软件。"}};
// The lines below such a question (the versions), joined into one sentence.
constexpr LabelTable kLineJoin{{"", ", ", "，"}};
constexpr LabelTable kSentenceStart{{"", " ", ""}};
constexpr LabelTable kSentenceEnd{{"", ".", "。"}};

// %1 and %2: the two ports as the user chose them.
constexpr LabelTable kSameDevice{{"", "%1 and %2 are the same device. Tick each radio's port once.",
                                  "%1 和 %2 是同一个设备。每台电台的端口只能勾选一次。"}};

// Messages that tell of no fault: the confirmation and the ends of a good write.
bool isGoodNews(const MessageRequest& request) {
    return request.id == Msg::WriteConfirm || request.id == Msg::WriteCompleted || request.id == Msg::WriteVerified;
}

std::string firstLine(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// The lines after the first, empty ones left out.
std::vector<std::string> linesAfterFirst(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = text.find_first_of("\r\n");
    while (at != std::string::npos) {
        const std::size_t from = text.find_first_not_of("\r\n", at);
        if (from == std::string::npos) break;
        at = text.find_first_of("\r\n", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    }
    return lines;
}

// The fault a question stands for; none for a question that tells of no fault.
const LabelTable* faultAsked(const std::optional<Msg>& id) {
    if (id == Msg::CheckConnection) return &kNoAnswer;
    if (id == Msg::IncompatibleVersion) return &kNeedsOtherVersion;
    return nullptr;
}

// A message told as a radio's reason: a question as the fault it stands for, followed by
// what the lines below it say; anything else by its first line and the first line of its
// detail.
std::string reasonOf(const MessageRequest& request, int language) {
    if (const LabelTable* fault = faultAsked(request.id)) {
        std::string reason((*fault)[language]);
        const std::vector<std::string> lines = linesAfterFirst(request.text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            reason.append(i == 0 ? kSentenceStart[language] : kLineJoin[language]).append(lines[i]);
        }
        if (!lines.empty()) reason.append(kSentenceEnd[language]);
        return reason;
    }
    std::string reason = firstLine(request.text);
    if (!request.detail.empty()) reason += ' ' + firstLine(request.detail);
    return reason;
}

int knownLanguage(int language) { return language == kChinese ? kChinese : kEnglish; }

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
    if (reason_.empty() && !isGoodNews(request)) reason_ = reasonOf(request, knownLanguage(language_));
    const Answer answer = inner_.message(named);
    return request.id == Msg::IncompatibleVersion ? Answer::No : answer;
}

std::string PortDevicePath(const std::string& port) {
    const bool path = port.starts_with('/') || port.starts_with("./") || port.starts_with("../");
    return path ? port : "/dev/" + port;
}

bool SameDevice(const std::string& a, const std::string& b, PortNaming naming) {
    if (naming == PortNaming::ComNumbers) {
        // What opens is "COM" and the number ("com3" and "COM03" are COM3).
        const int numberA = ComNumberOf(a);
        const int numberB = ComNumberOf(b);
        if (numberA > 0 || numberB > 0) return numberA == numberB;
        const auto upper = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        };
        return upper(a) == upper(b);
    }
    const std::string pathA = PortDevicePath(a);
    const std::string pathB = PortDevicePath(b);
    // stat follows links. std::filesystem::equivalent is of no use here: it declines to
    // compare two devices.
    struct stat foundA {};
    struct stat foundB {};
    if (::stat(pathA.c_str(), &foundA) == 0 && ::stat(pathB.c_str(), &foundB) == 0) {
        // Two nodes of one device number (a copy made with mknod) open the same device.
        if (S_ISCHR(foundA.st_mode) && S_ISCHR(foundB.st_mode)) return foundA.st_rdev == foundB.st_rdev;
        if (S_ISBLK(foundA.st_mode) && S_ISBLK(foundB.st_mode)) return foundA.st_rdev == foundB.st_rdev;
        return foundA.st_dev == foundB.st_dev && foundA.st_ino == foundB.st_ino;
    }
    // A name that leads nowhere opens nothing: it is the other only when both say the same.
    const auto absoluteText = [](const std::string& path) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
    };
    return absoluteText(pathA) == absoluteText(pathB);
}

std::optional<std::pair<std::size_t, std::size_t>> FirstSameDevice(const std::vector<std::string>& ports,
                                                                   PortNaming naming) {
    for (std::size_t second = 1; second < ports.size(); ++second) {
        for (std::size_t first = 0; first < second; ++first) {
            if (SameDevice(ports[first], ports[second], naming)) return std::pair{first, second};
        }
    }
    return std::nullopt;
}

std::string SameDeviceText(const std::string& a, const std::string& b, int language) {
    const std::string_view pattern = kSameDevice[knownLanguage(language)];
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[++i] == '1' ? a : b;
        } else {
            text += pattern[i];
        }
    }
    return text;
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
