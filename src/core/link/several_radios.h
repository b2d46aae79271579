#pragma once
// Writing one document into several radios at once, each on its port: what each radio's
// conversation with the user looks like, and the table of results at the end.

#include <string>
#include <vector>

#include "core/base/dialogs.h"

namespace rv38 {

// How the write into one radio ended.
struct RadioResult {
    std::string port;
    std::string model;      // as the radio identified itself; empty when it never did
    bool written = false;   // the write ended well (and, when verifying, was verified)
    bool verified = false;  // read back and found equal
    std::string reason;     // why it failed, in the user's language
};

// The dialogs of one radio among several. Each message names the port before its text and
// goes on to `inner`; the first one that tells of a fault is kept as the radio's reason. A
// radio that needs another software version is told so and answered No: the program
// cannot hand over to another version while it writes the other radios.
class RadioDialogs : public Dialogs {
public:
    // `quietWhenWritten`: the end of a good write is shown by the caller (a window's table),
    // not by a message of its own for every radio.
    RadioDialogs(std::string port, Dialogs& inner, bool quietWhenWritten = false)
        : port_(std::move(port)), inner_(inner), quietWhenWritten_(quietWhenWritten) {}

    Answer message(const MessageRequest& request) override;
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;

    const std::string& reason() const { return reason_; }

private:
    std::string port_;
    Dialogs& inner_;
    std::string reason_;
    bool quietWhenWritten_;
};

// The word for a result ("verified", "written", "failed") in the given language.
std::string ResultWord(const RadioResult& result, int language);
// The results as a table, one line per radio under a heading line: port, model, result and
// the reason, in columns as wide as their widest entry.
std::vector<std::string> ResultTable(const std::vector<RadioResult>& results, int language);

}  // namespace rv38
