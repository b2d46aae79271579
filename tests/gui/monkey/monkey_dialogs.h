#pragma once
// The monkey's answers to the program: every message box gets one of the buttons it offers,
// every file dialog one of the names kept in the run's folder or a cancel, chosen at random
// from the seed of the action that caused it, or given again as recorded (see actions.h).

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/base/dialogs.h"
#include "gui/monkey/actions.h"

namespace rv38::monkey {

// The names the file dialogs choose from. Open offers the run's documents (a few made at
// random, the factory document, whatever was saved), a file that is no document and one
// that is not there; Save As offers new names, a name without its extension, an existing
// document (asked before it is replaced) and a folder (refused).
struct FileChoices {
    std::filesystem::path folder;   // where the names are
    std::filesystem::path factory;  // the factory document, offered as "factory.dat"
    std::vector<std::string> openData = {"doc1.dat",  "doc2.dat",  "doc3.dat", "factory.dat",
                                         "save1.dat", "save2.dat", "bad.dat",  "missing.dat"};
    std::vector<std::string> saveData = {"save1.dat", "save2.dat", "save3", "doc3.dat", "folder.dat"};
    std::vector<std::string> openCsv = {"fix1.csv", "fix2.csv", "ch1.csv", "ch2.csv", "refused.csv", "missing.csv"};
    std::vector<std::string> saveCsv = {"ch1.csv", "ch2", "fix2.csv", "folder.csv"};

    std::filesystem::path pathOf(const std::string& name) const {
        return name == "factory.dat" ? factory : folder / name;
    }
};

class MonkeyDialogs : public Dialogs {
public:
    explicit MonkeyDialogs(FileChoices files) : files_(std::move(files)) {}

    // The action whose answers are given and recorded from now on; its recorded answers are
    // given first and replaced by the answers given.
    void begin(Action& action) {
        action_ = &action;
        script_ = std::move(action.replies);
        action.replies.clear();
        rng_.seed(action.seed);
        seen.clear();
        retries_ = 0;
    }
    // After the run: every question is answered No or Cancel, every file dialog cancelled,
    // so that closing the program leaves without saving.
    void closing() { action_ = nullptr; }

    Answer message(const MessageRequest& request) override {
        seen.push_back(request);
        if (!action_)
            return request.buttons == Buttons::YesNoCancel || request.buttons == Buttons::YesNo ? Answer::No
                   : request.buttons == Buttons::OK                                             ? Answer::OK
                                                                                                : Answer::Cancel;
        // A check box in the box (verify after writing) is ticked or cleared first, at random
        // or as recorded ("check:on", "check:off").
        if (request.checked) {
            const auto scripted = peekScripted();
            bool on = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
            if (scripted && scripted->starts_with("check:")) {
                on = *scripted == "check:on";
                nextScripted();
            }
            *request.checked = on;
            action_->replies.push_back(on ? "check:on" : "check:off");
        }
        const std::vector<Answer> offered = offeredBy(request.buttons);
        std::optional<Answer> answer;
        if (const auto scripted = nextScripted()) {
            for (const Answer a : offered) {
                if (nameOf(a) == *scripted) answer = a;
            }
        }
        if (!answer) {
            answer = offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(rng_)];
            // A line that never answers would be tried again for ever: a few times, then given up.
            if (request.id == Msg::CheckConnection && *answer != Answer::Cancel && ++retries_ > 3)
                answer = Answer::Cancel;
        }
        action_->replies.push_back(nameOf(*answer));
        return *answer;
    }

    std::optional<std::string> openFileName(const std::string& filter, const std::string&) override {
        return choose(isCsv(filter) ? files_.openCsv : files_.openData);
    }
    std::optional<std::string> saveFileName(const std::string& filter, const std::string&,
                                            const std::string&) override {
        return choose(isCsv(filter) ? files_.saveCsv : files_.saveData);
    }

    bool saw(Msg id) const {
        for (const MessageRequest& r : seen) {
            if (r.id == id) return true;
        }
        return false;
    }

    // What the program showed during the current action.
    std::vector<MessageRequest> seen;

    static std::string nameOf(Answer a) {
        switch (a) {
            case Answer::OK: return "OK";
            case Answer::Cancel: return "Cancel";
            case Answer::Yes: return "Yes";
            case Answer::No: return "No";
            case Answer::Retry: return "Retry";
        }
        return "?";
    }

private:
    static std::vector<Answer> offeredBy(Buttons buttons) {
        switch (buttons) {
            case Buttons::OK: return {Answer::OK};
            case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
            case Buttons::YesNo: return {Answer::Yes, Answer::No};
            case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
            case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
        }
        return {Answer::OK};
    }
    static bool isCsv(const std::string& filter) { return filter.find("*.csv") != std::string::npos; }

    std::optional<std::string> peekScripted() const {
        if (script_.empty()) return std::nullopt;
        return script_.front();
    }
    std::optional<std::string> nextScripted() {
        if (script_.empty()) return std::nullopt;
        std::string next = std::move(script_.front());
        script_.erase(script_.begin());
        return next;
    }

    std::optional<std::string> choose(const std::vector<std::string>& names) {
        seen.push_back(MessageRequest{"(file dialog)", Buttons::OK, Icon::None, {}, std::nullopt});
        if (!action_) return std::nullopt;
        std::optional<std::string> name;
        bool decided = false;
        if (const auto scripted = nextScripted()) {
            if (*scripted == "cancel") {
                decided = true;
            } else if (scripted->starts_with("file:")) {
                name = scripted->substr(5);
                decided = true;
            }
        }
        if (!decided) {
            // One dialog in six is cancelled.
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, names.size() * 6 / 5)(rng_);
            if (pick < names.size()) name = names[pick];
        }
        action_->replies.push_back(name ? "file:" + *name : "cancel");
        if (!name) return std::nullopt;
        return files_.pathOf(*name).string();
    }

    FileChoices files_;
    Action* action_ = nullptr;
    std::vector<std::string> script_;
    std::mt19937 rng_;
    int retries_ = 0;
};

}  // namespace rv38::monkey
