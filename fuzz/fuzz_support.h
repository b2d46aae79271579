#pragma once
// What the fuzz targets share: the failing check, a Dialogs that answers by rule or by the
// input, a context started the way the program starts, a per-process scratch folder and a
// document comparison that survives NaN frequencies.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/process_launcher.h"
#include "core/files/document_files.h"
#include "core/model/channel_store.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"

// A broken rule ends the run at once, so libFuzzer keeps the input that broke it.
#define CHECK(cond)                                                                       \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace rv38::fuzz {

// The one answer a cautious user gives: No to a question, Cancel where it is offered, OK
// to a plain message.
inline Answer RefusingAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::OKCancel: return Answer::Cancel;
        case Buttons::YesNo: return Answer::No;
        case Buttons::YesNoCancel: return Answer::Cancel;
        case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

// One of the answers the buttons offer, picked by a byte.
inline Answer PickAnswer(Buttons buttons, uint8_t choice) {
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::OKCancel: return choice & 1 ? Answer::OK : Answer::Cancel;
        case Buttons::YesNo: return choice & 1 ? Answer::Yes : Answer::No;
        case Buttons::YesNoCancel: {
            static constexpr Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel};
            return answers[choice % 3];
        }
        case Buttons::RetryCancel: return choice & 1 ? Answer::Retry : Answer::Cancel;
    }
    return Answer::Cancel;
}

inline bool Offers(Buttons buttons, Answer answer) {
    switch (buttons) {
        case Buttons::OK: return answer == Answer::OK;
        case Buttons::OKCancel: return answer == Answer::OK || answer == Answer::Cancel;
        case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
        case Buttons::YesNoCancel: return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
        case Buttons::RetryCancel: return answer == Answer::Retry || answer == Answer::Cancel;
    }
    return false;
}

// Answers by `chooser` when set, otherwise refuses; counts every message box.
class FuzzDialogs : public Dialogs {
public:
    std::function<Answer(const MessageRequest&)> chooser;
    int messages = 0;
    std::string lastText;

    Answer message(const MessageRequest& request) override {
        ++messages;
        lastText = request.text;
        const Answer answer = chooser ? chooser(request) : RefusingAnswer(request.buttons);
        CHECK(Offers(request.buttons, answer));
        return answer;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;
};

// Hand-over to another version: recorded, never done.
class RecordingLauncher : public ProcessLauncher {
public:
    int starts = 0;
    int exits = 0;
    bool startDetached(const std::string&) override {
        ++starts;
        return true;
    }
    void exitNow(int) override { ++exits; }
};

// A folder of this process for files the targets write: under /dev/shm when it can be
// used, else under $TMPDIR or /tmp. Removed when the process ends through exit(); libFuzzer
// ends without that, and scripts/lib/fuzz.sh removes what it leaves.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::string name = "rv38-fuzz-" + std::to_string(::getpid());
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        std::filesystem::path path = base / name;
        std::filesystem::create_directories(path, error);
        if (error) {
            std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(), error.message().c_str());
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

inline AppPaths ScratchPaths() {
    AppPaths paths;
    paths.ProgramFolder = ScratchFolder() / "base" / "V300";
    paths.ProgramFileName = "rv38";
    return paths;
}

// The document the program starts with when no default file is installed.
inline void StartUp(AppContext& app) {
    ApplyBuiltInDefaults(app, "20260101");
    PackSnapshot(app);
}

// The start-up document, made once.
inline const Document& StartDocument() {
    static const Document doc = [] {
        FuzzDialogs dialogs;
        AppContext app(dialogs, ScratchPaths());
        StartUp(app);
        return app.Live;
    }();
    return doc;
}

// Settings equality where a NaN weather frequency equals a NaN of the same bits (a file
// can hold one, and it never compares equal to itself).
inline bool SameSettings(const RadioSettings& a, const RadioSettings& b) {
    if (a == b) return true;
    RadioSettings x = a;
    RadioSettings y = b;
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        if (std::memcmp(&x.Broadcast[i].Freq, &y.Broadcast[i].Freq, sizeof(double)) != 0) return false;
        x.Broadcast[i].Freq = 0.0;
        y.Broadcast[i].Freq = 0.0;
    }
    return x == y;
}

inline bool SameDocument(const Document& a, const Document& b) {
    return a.Store == b.Store && SameSettings(a.Settings, b.Settings);
}

// Counts as a loaded document must carry them: each group's count is its number of
// programmed slots, and never more than the group holds.
inline bool CountsAgree(const Document& doc) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            const int count = doc.Settings.ChCount[bank][group];
            if (count != CountProgrammed(doc.Store, bank, group)) return false;
            if (count < 0 || count > GroupSize(bank, group)) return false;
        }
    }
    return true;
}

// Saving a loaded document and opening the files again gives back the snapshot that was
// saved. Slots after the last programmed one of a group are not saved, so they come back
// cleared.
inline void CheckSavedAndReopened(AppContext& app, const FuzzDialogs& shown) {
    const std::filesystem::path copy = ScratchFolder() / "y.dat";
    app.CurrentFileName = copy.string();
    const int messages = shown.messages;
    CHECK(SaveDataFile(app));
    CHECK(shown.messages == messages);

    FuzzDialogs dialogs;
    AppContext reopened(dialogs, ScratchPaths());
    StartUp(reopened);
    CHECK(OpenDataFile(reopened, copy.string()) == OpenResult::Loaded);
    CHECK(dialogs.messages == 0);

    const Document& saved = app.Snapshot;
    const Document& back = reopened.Snapshot;
    CHECK(SameSettings(back.Settings, saved.Settings));
    const ChannelData cleared;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            const int last = HighestProgrammed(saved.Store, bank, group);
            for (int channel = 1; channel <= kMaxChannels; ++channel) {
                const ChannelData& expected = channel <= last ? saved.Store(bank, group, channel) : cleared;
                CHECK(back.Store(bank, group, channel) == expected);
            }
        }
    }
}

// Fuzzer inputs as a stream of bytes; zeros once it is used up.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::size_t left() const { return size_ - pos_; }
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Up to `count` bytes as they are.
    std::string_view take(std::size_t count) {
        const std::size_t n = std::min(count, left());
        std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace rv38::fuzz
