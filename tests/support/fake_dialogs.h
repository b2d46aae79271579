#pragma once
// A scripted Dialogs for tests: answers message boxes in the order given and records every
// text shown. A message box nobody scripted fails the test.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/base/dialogs.h"

namespace rv38::test {

class FakeDialogs : public Dialogs {
public:
    // Queues the answer for the next message box.
    FakeDialogs& answer(Answer a) {
        answers_.push_back(a);
        return *this;
    }

    Answer message(const MessageRequest& request) override {
        if (onMessage) onMessage(request);
        shown.push_back(request);
        if (answers_.empty()) {
            // A plain OK box needs no script; anything that asks a question does.
            if (request.buttons == Buttons::OK) return Answer::OK;
            ADD_FAILURE() << "unexpected question: " << request.text;
            return Answer::Cancel;
        }
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    using Dialogs::message;

    std::optional<std::string> openFileName(const std::string& filter, const std::string& title) override {
        filters.push_back(filter);
        titles.push_back(title);
        presets.emplace_back();
        return nextFile();
    }
    std::optional<std::string> saveFileName(const std::string& filter, const std::string& preset,
                                            const std::string& title) override {
        filters.push_back(filter);
        titles.push_back(title);
        presets.push_back(preset);
        return nextFile();
    }

    FakeDialogs& file(std::optional<std::string> name) {
        files_.push_back(std::move(name));
        return *this;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& r : shown) out.push_back(r.text);
        return out;
    }
    bool allAnswered() const { return answers_.empty() && files_.empty(); }

    // Called with each message box before it is answered: a test acts as the user on what
    // the box holds besides its buttons (a check box).
    std::function<void(const MessageRequest&)> onMessage;
    std::vector<MessageRequest> shown;
    // What each file dialog was given, in order (the preset is empty for an open dialog).
    std::vector<std::string> filters;
    std::vector<std::string> titles;
    std::vector<std::string> presets;

private:
    std::optional<std::string> nextFile() {
        if (files_.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto f = files_.front();
        files_.pop_front();
        return f;
    }

    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> files_;
};

}  // namespace rv38::test
