#include "core/base/stderr_dialogs.h"

#include <iostream>
#include <string_view>

namespace rv38 {

namespace {

// The catalogue breaks the lines of a message box with "\r\n"; on stderr a line ends
// with "\n" alone, or a log would carry a stray carriage return on every broken line.
void printLines(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t cr = text.find("\r\n", at);
        const std::size_t end = cr == std::string_view::npos ? text.size() : cr;
        std::cerr << text.substr(at, end - at);
        if (cr == std::string_view::npos) break;
        std::cerr << '\n';
        at = cr + 2;
    }
}

}  // namespace

void StderrDialogs::print(const MessageRequest& request) {
    printLines(request.text);
    if (!request.detail.empty()) {
        std::cerr << "\n";
        printLines(request.detail);
    }
    std::cerr << std::endl;
}

Answer StderrDialogs::decline(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::No;
        case Buttons::OKCancel:
        case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

Answer StderrDialogs::message(const MessageRequest& request) {
    print(request);
    return decline(request.buttons);
}

}  // namespace rv38
