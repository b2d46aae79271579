// Build step: writes the factory default document (Init/ZB7171M_New.dat and its channel
// file) from the program's own built-in values.
//
//   rv38-make-default OUT.dat
//
// The creation date is today's, or the date of SOURCE_DATE_EPOCH when that is set, so a
// reproducible build gives the same bytes.

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "files/document_files.h"
#include "model/default_document.h"
#include "shell/app_context.h"
#include "shell/dialogs.h"

namespace {

class StderrDialogs : public rv38::Dialogs {
public:
    rv38::Answer message(const rv38::MessageRequest& request) override {
        std::cerr << request.text << std::endl;
        return rv38::Answer::Cancel;
    }
    std::optional<std::string> openFileName(const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

std::string madeDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch) return rv38::TodayText();
    const std::time_t when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rv38-make-default OUT.dat" << std::endl;
        return 2;
    }
    StderrDialogs dialogs;
    rv38::AppContext app(dialogs, rv38::AppPaths{});
    rv38::ApplyFactoryFileValues(app, madeDate());
    app.CurrentFileName = argv[1];
    return rv38::SaveDataFile(app) ? 0 : 1;
}
