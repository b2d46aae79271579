#pragma once
// The one seam through which the program talks to the user with message boxes and file
// dialogs. The windowed program implements it with real dialogs, the command-line
// companion prints to stderr, and tests install a scripted fake that answers in order.

#include <optional>
#include <string>

#include "core/base/messages.h"

namespace rv38 {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Question, Critical };
enum class Answer { OK, Cancel, Yes, No, Retry };

struct MessageRequest {
    std::string text;  // already in the current language
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    std::string detail;                    // optional extra explanation (e.g. the system's reason)
    std::optional<Msg> id = std::nullopt;  // which message of the catalogue this is
    // A check box under the text: its label in the current language (empty for none), and
    // the value it shows, which it holds as the user left it once answered.
    std::string checkBox = {};
    bool* checked = nullptr;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Every message box carries the application title "RV38".
    virtual Answer message(const MessageRequest& request) = 0;
    // File dialogs: filter is the full filter text ("Data File (*.dat)"), title the
    // dialog's title in the current language ("Save As"); an empty result means the user
    // cancelled. The save dialog asks nothing before a file is replaced: the program asks
    // itself, about the name it will really write.
    virtual std::optional<std::string> openFileName(const std::string& filter, const std::string& title) = 0;
    virtual std::optional<std::string> saveFileName(const std::string& filter, const std::string& preset,
                                                    const std::string& title) = 0;

    // A text that is no message of the catalogue, so it carries no id: scripted dialogs and
    // the command line can only tell it by its words. The name says so where it is used.
    Answer uncataloguedMessage(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None) {
        return message(MessageRequest{text, buttons, icon, {}, {}});
    }
    // A catalogue message, given with its text in the current language.
    Answer message(Msg id, std::string text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                   std::string detail = {}) {
        return message(MessageRequest{std::move(text), buttons, icon, std::move(detail), id});
    }
};

}  // namespace rv38
