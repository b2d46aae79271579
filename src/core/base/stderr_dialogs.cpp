#include "core/base/stderr_dialogs.h"

#include <iostream>

namespace rv38 {

void StderrDialogs::print(const MessageRequest& request) {
    std::cerr << request.text;
    if (!request.detail.empty()) std::cerr << "\n" << request.detail;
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
