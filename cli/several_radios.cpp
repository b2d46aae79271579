#include "several_radios.h"

#include <unistd.h>

#include <QEventLoop>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>

#include "cli_support.h"
#include "core/base/label_tables.h"
#include "core/link/link_commands.h"
#include "core/link/link_texts.h"
#include "core/link/several_radios.h"
#include "platform/qt_link_host.h"

namespace rv38::cli {

namespace {

// The progress of every radio on stderr, and their messages, from several threads. On a
// terminal each radio has a line of its own, redrawn in place, and a message is printed
// above the lines; in a log each radio tells when a phase starts and how far it came.
class ProgressBoard {
public:
    ProgressBoard(const std::vector<std::string>& ports, bool terminal, int language)
        : ports_(ports), lines_(ports.size()), terminal_(terminal), language_(language) {}

    void start(std::size_t radio, const LabelTable& phase) {
        const std::lock_guard hold(lock_);
        lines_[radio] = Line{&phase, 0, true};
        if (terminal_) return redraw();
        std::cerr << phase[language_] << ": " << ports_[radio] << std::endl;
    }
    void show(std::size_t radio, int percent) {
        const std::lock_guard hold(lock_);
        lines_[radio].percent = percent;
        if (terminal_) redraw();
    }
    void end(std::size_t radio) {
        const std::lock_guard hold(lock_);
        if (!std::exchange(lines_[radio].running, false) || terminal_) return;
        std::cerr << ports_[radio] << ": " << kProgressLabel[language_] << " " << lines_[radio].percent << "%"
                  << std::endl;
    }
    // A message of one radio: printed whole, above the progress lines on a terminal.
    void message(const MessageRequest& request) {
        const std::lock_guard hold(lock_);
        if (terminal_ && drawn_) std::cerr << "\x1b[" << ports_.size() << "F\x1b[J";
        drawn_ = false;
        // The catalogue breaks lines with CR LF; a log takes LF alone.
        const std::string whole = request.detail.empty() ? request.text : request.text + "\n" + request.detail;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (!(whole[i] == '\r' && i + 1 < whole.size() && whole[i + 1] == '\n')) std::cerr << whole[i];
        }
        std::cerr << std::endl;
        if (terminal_) redraw();
    }
    // The lines stay where they are when the run ends; what follows starts below them.
    void finish() {
        const std::lock_guard hold(lock_);
        drawn_ = false;
    }

private:
    struct Line {
        const LabelTable* phase = nullptr;
        int percent = 0;
        bool running = false;
    };
    void redraw() {
        if (drawn_) std::cerr << "\x1b[" << ports_.size() << "F";
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            const std::string bar(static_cast<std::size_t>(line.percent / 5), '#');
            std::fprintf(stderr, "\x1b[2K%-20s [%-20s] %3d%%  %s\n", ports_[i].c_str(), bar.c_str(), line.percent,
                         line.phase ? std::string((*line.phase)[language_]).c_str() : "");
        }
        std::fflush(stderr);
        drawn_ = true;
    }

    std::mutex lock_;
    std::vector<std::string> ports_;
    std::vector<Line> lines_;
    bool terminal_;
    int language_;
    bool drawn_ = false;
};

// The questions of one radio's write answered as rv38-cli answers them: the confirmation
// OK, "Check Connection" Retry while this radio's retries last, everything else declined;
// every message goes to the board.
class BoardDialogs : public StderrDialogs {
public:
    BoardDialogs(ProgressBoard& board, int retries) : board_(board), retries_(retries) {}
    Answer message(const MessageRequest& request) override {
        if (request.id == Msg::WriteConfirm) return Answer::OK;
        board_.message(request);
        if (request.id == Msg::CheckConnection && retries_ > 0) {
            --retries_;
            return request.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::OK;
        }
        return decline(request.buttons);
    }
    using Dialogs::message;

private:
    ProgressBoard& board_;
    int retries_;
};

// One radio's write, start to end, on the calling thread (which runs its own event loop).
RadioResult writeOne(const AppState& state, const SeveralRadios& job, std::size_t radio, ProgressBoard& board) {
    const std::string& port = job.ports[radio];
    BoardDialogs answers(board, job.retries);
    RadioDialogs dialogs(port, state.UiLanguage, answers);
    AppContext app(dialogs, state);
    app.port.portName = port;
    app.VerifyAfterWrite = job.verify;
    QtLinkHost host(app);
    QObject::connect(&host, &QtLinkHost::progressChanged, [&](int percent) { board.show(radio, percent); });
    QObject::connect(&host, &QtLinkHost::progressClosed, [&] { board.end(radio); });
    QObject::connect(&host, &QtLinkHost::verifyStarted, [&] {
        board.end(radio);
        board.start(radio, kProgressCaptionVerify);
    });
    LinkEngine& engine = host.engine();
    const bool began = job.image ? BeginImageWrite(app, engine, host, PortNaming::DeviceNames, *job.image)
                                 : BeginWrite(app, engine, host, PortNaming::DeviceNames);
    bool success = false;
    if (began) {
        QEventLoop loop;
        QObject::connect(&host, &QtLinkHost::linkFinished, [&](bool ok) {
            success = ok;
            loop.quit();
        });
        board.start(radio, kProgressCaptionWrite);
        engine.StartLink();
        loop.exec();
    }
    RadioResult result;
    result.port = port;
    result.model = engine.state().RadioModel;
    result.written = success;
    result.verified = success && job.verify;
    result.reason = dialogs.reason();
    return result;
}

}  // namespace

int WriteSeveralRadios(CliSession& session, const SeveralRadios& job) {
    const AppState& state = *session.app;
    ProgressBoard board(job.ports, isatty(STDERR_FILENO) == 1, state.UiLanguage);
    std::vector<RadioResult> results(job.ports.size());
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t radio = 0; radio < job.ports.size(); ++radio) {
        threads.emplace_back(QThread::create([&, radio] { results[radio] = writeOne(state, job, radio, board); }));
        threads.back()->start();
    }
    for (auto& thread : threads) thread->wait();
    board.finish();
    bool all = true;
    for (const RadioResult& result : results) all = all && result.written;
    for (const std::string& line : ResultTable(results, state.UiLanguage)) std::cout << line << '\n';
    std::cout.flush();
    return all ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
