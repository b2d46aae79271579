// rv38-cli read --port DEVICE [--retries N] OUT.dat: reads the radio into the start-up
//   document and saves it as OUT.dat, only when the read succeeded.
// rv38-cli write --port DEVICE [--retries N] IN.dat: writes IN.dat into the radio.

#include <QEventLoop>
#include <cstdio>
#include <iostream>

#include "cli_support.h"
#include "core/base/text_util.h"
#include "core/files/document_files.h"
#include "core/link/link_commands.h"
#include "platform/qt_link_host.h"

namespace rv38::cli {

namespace {

struct LinkArgs {
    std::string port;
    int retries = 0;
    std::string file;
};

std::optional<LinkArgs> parse(const Args& args) {
    LinkArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            out.port = args[++i];
        } else if (args[i] == "--retries" && i + 1 < args.size()) {
            const auto n = ParseInt16(args[++i]);
            if (!n || *n < 0) return std::nullopt;
            out.retries = *n;
        } else if (!args[i].empty() && args[i][0] != '-' && out.file.empty()) {
            out.file = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (out.port.empty() || out.file.empty()) return std::nullopt;
    return out;
}

void drawProgress(int percent) {
    const int filled = percent / 5;
    std::fprintf(stderr, "\r[%-20s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(), percent);
    std::fflush(stderr);
}

// Runs one exchange to its end; true when it succeeded.
bool runExchange(CliSession& session, const LinkArgs& args, bool read) {
    AppContext& app = *session.app;
    app.port.portName = args.port;
    session.dialogs.confirmRadioCommands(args.retries);
    QtLinkHost host(app);
    app.beforeHandOver = [&host] { host.close(); };
    // The hand-over hook must not outlive the host it closes.
    struct ClearHook {
        AppContext& app;
        ~ClearHook() { app.beforeHandOver = nullptr; }
    } clearHook{app};
    QObject::connect(&host, &QtLinkHost::progressChanged, &drawProgress);
    QObject::connect(&host, &QtLinkHost::progressClosed, [] { std::fputs("\n", stderr); });
    LinkEngine& engine = host.engine();
    const bool begun = read ? BeginRead(app, engine, host, PortNaming::DeviceNames)
                            : BeginWrite(app, engine, host, PortNaming::DeviceNames);
    if (!begun) return false;
    bool success = false;
    QEventLoop loop;
    QObject::connect(&host, &QtLinkHost::linkFinished, [&](bool ok) {
        success = ok;
        loop.quit();
    });
    drawProgress(0);
    engine.StartLink();
    loop.exec();
    return success;
}

}  // namespace

int CommandRead(const Args& args) {
    const auto parsed = parse(args);
    if (!parsed) return Usage("rv38-cli read --port DEVICE [--retries N] OUT.dat");
    CliSession session;
    if (!runExchange(session, *parsed, true)) return kExitFailed;
    session.app->CurrentFileName = parsed->file;
    return SaveDataFile(*session.app) ? kExitOk : kExitFailed;
}

int CommandWrite(const Args& args) {
    const auto parsed = parse(args);
    if (!parsed) return Usage("rv38-cli write --port DEVICE [--retries N] IN.dat");
    CliSession session;
    session.app->CurrentFileName = parsed->file;
    if (OpenDataFile(*session.app) != OpenResult::Loaded) return kExitRefused;
    return runExchange(session, *parsed, false) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
