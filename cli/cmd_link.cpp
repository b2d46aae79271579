// rv38-cli read --port DEVICE [--retries N] OUT.dat: reads the radio into the start-up
//   document and saves it as OUT.dat, only when the read succeeded.
// rv38-cli write --port DEVICE [--retries N] [--verify] IN.dat: writes IN.dat into the
//   radio; with --verify reads it back and compares.
// rv38-cli write --port DEVICE [--retries N] [--verify] --image IN.img: writes a radio
//   image (a backup) into the radio byte for byte; a file that is not an image is refused
//   before the port is opened.
// --port given more than once writes every radio at once (several_radios.h).
// Every read and write leaves a backup in the backup folder ("rv38-cli backups" lists them);
// a backup that cannot be written is reported and changes nothing else.

#include <unistd.h>

#include <QEventLoop>
#include <cstdio>
#include <functional>

#include "cli_support.h"
#include "core/base/text_util.h"
#include "core/files/backups.h"
#include "core/files/document_files.h"
#include "core/link/link_commands.h"
#include "core/link/several_radios.h"
#include "platform/qt_link_host.h"
#include "several_radios.h"

namespace rv38::cli {

namespace {

struct LinkArgs {
    std::string port;                // the first, or only, port
    std::vector<std::string> ports;  // every port given (a write may name several)
    bool verify = false;
    int retries = 0;
    std::string file;
    std::string image;  // write only: a radio image to send as it is
};

// The port, and exactly one of a data file and (for a write) an image; none, with the
// usage shown, when the command line does not give them.
std::optional<LinkArgs> parse(const Invocation& call) {
    LinkArgs out;
    out.port = call.value("--port");
    out.ports = call.values("--port");
    out.verify = call.has("--verify");
    if (out.port.empty()) {
        UsageError(call.command, "the port is needed (--port DEVICE)");
        return std::nullopt;
    }
    // Two threads writing one radio would garble both writes, however its ports are spelt.
    if (const auto same = FirstSameDevice(out.ports)) {
        UsageError(call.command, "--port " + out.ports[same->first] + " and --port " + out.ports[same->second] +
                                     " name the same device");
        return std::nullopt;
    }
    if (call.has("--retries")) {
        const auto n = ParseInt16(call.value("--retries"));
        if (!n || *n < 0) {
            UsageError(call.command, std::string("--retries takes a whole number from 0 to 32767, not '")
                                         .append(call.value("--retries"))
                                         .append("'"));
            return std::nullopt;
        }
        out.retries = *n;
    }
    if (!call.operands.empty()) out.file = call.operands[0];
    out.image = call.value("--image");
    if (!out.file.empty() && !out.image.empty()) {
        UsageError(call.command, "a data file or an image (--image), not both");
        return std::nullopt;
    }
    if (out.file.empty() && out.image.empty()) {
        UsageError(call.command, "a data file or an image (--image IN.img) is needed");
        return std::nullopt;
    }
    return out;
}

// Opens the port and asks for the exchange (BeginRead and its siblings).
using BeginCommand = std::function<bool(AppContext&, LinkEngine&, SerialPort&)>;

// Runs one exchange to its end; true when it succeeded.
bool runExchange(CliSession& session, const LinkArgs& args, const BeginCommand& begin) {
    AppContext& app = *session.app;
    app.port.portName = args.port;
    app.VerifyAfterWrite = args.verify;
    ProgressReport progress(isatty(STDERR_FILENO) == 1, app.UiLanguage);
    session.dialogs.confirmRadioCommands(args.retries, progress);
    QtLinkHost host(app);
    app.beforeHandOver = [&host] { host.close(); };
    // The hand-over hook must not outlive the host it closes.
    struct ClearHook {
        AppContext& app;
        ~ClearHook() { app.beforeHandOver = nullptr; }
    } clearHook{app};
    QObject::connect(&host, &QtLinkHost::progressChanged, [&progress](int percent) { progress.show(percent); });
    QObject::connect(&host, &QtLinkHost::progressClosed, [&progress] { progress.end(); });
    QObject::connect(&host, &QtLinkHost::verifyStarted, [&progress, &args] { progress.startVerify(args.port); });
    LinkEngine& engine = host.engine();
    if (!begin(app, engine, host)) return false;
    bool success = false;
    QEventLoop loop;
    QObject::connect(&host, &QtLinkHost::linkFinished, [&](bool ok) {
        success = ok;
        loop.quit();
    });
    progress.start(engine.state().LinkOperation, args.port);
    engine.StartLink();
    loop.exec();
    return success;
}

bool beginRead(AppContext& app, LinkEngine& engine, SerialPort& port) {
    return BeginRead(app, engine, port, PortNaming::DeviceNames);
}

bool beginWrite(AppContext& app, LinkEngine& engine, SerialPort& port) {
    return BeginWrite(app, engine, port, PortNaming::DeviceNames);
}

SeveralRadios severalOf(const LinkArgs& args) {
    return SeveralRadios{args.ports, args.retries, args.verify, std::nullopt};
}

int writeImage(const LinkArgs& args) {
    FileFailure failure;
    const auto image = ReadBackupImage(args.image, &failure);
    if (!image) return RefuseInputFile(failure);
    CliSession session;
    if (args.ports.size() > 1) {
        SeveralRadios job = severalOf(args);
        job.image = *image;
        return WriteSeveralRadios(session, job);
    }
    const auto begin = [&](AppContext& app, LinkEngine& engine, SerialPort& port) {
        return BeginImageWrite(app, engine, port, PortNaming::DeviceNames, *image);
    };
    return runExchange(session, args, begin) ? kExitOk : kExitFailed;
}

}  // namespace

int CommandRead(const Invocation& call) {
    const auto parsed = parse(call);
    if (!parsed) return kExitRefused;
    if (RefuseStandardOutputForDocument(call.command, parsed->file)) return kExitRefused;
    CliSession session;
    if (!runExchange(session, *parsed, beginRead)) return kExitFailed;
    session.app->CurrentFileName = parsed->file;
    return SaveDataFile(*session.app) ? kExitOk : kExitFailed;
}

int CommandWrite(const Invocation& call) {
    const auto parsed = parse(call);
    if (!parsed) return kExitRefused;
    if (!parsed->image.empty()) return writeImage(*parsed);
    CliSession session;
    if (OpenDataFile(*session.app, parsed->file) != OpenResult::Loaded) return kExitRefused;
    if (parsed->ports.size() > 1) return WriteSeveralRadios(session, severalOf(*parsed));
    return runExchange(session, *parsed, beginWrite) ? kExitOk : kExitFailed;
}

}  // namespace rv38::cli
