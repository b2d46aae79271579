#include "core/link/link_commands.h"

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/files/file_commands.h"
#include "core/link/exchange.h"
#include "core/link/link_texts.h"
#include "core/link/port.h"

namespace rv38 {

namespace {

bool begin(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming, LinkOp operation,
           Msg confirmation) {
    engine.SetOperation(operation);
    if (!OpenPort(app, engine, port, naming)) {
        engine.SetOperation(LinkOp::Idle);
        return false;
    }
    MessageRequest ask{app.message(confirmation), Buttons::OKCancel, Icon::Question, {}, confirmation};
    if (operation == LinkOp::Write) {
        ask.checkBox = kVerifyAfterWriting[app.UiLanguage];
        ask.checked = &app.VerifyAfterWrite;
    }
    const Answer answer = engine.Ask(ask);
    if (engine.PortLost()) {  // unplugged while the question was open
        engine.FinishLink(false);
        return false;
    }
    if (answer != Answer::OK) {
        port.close();
        engine.SetOperation(LinkOp::Idle);
        return false;
    }
    engine.SetVerify(operation == LinkOp::Write && app.VerifyAfterWrite);
    engine.PrepareImage();
    return true;
}

}  // namespace

bool BeginRead(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming) {
    // A read replaces the document: unsaved edits are offered for saving first, as before
    // opening a file, and before the port is touched.
    if (!SaveBeforeReplacing(app)) return false;
    return begin(app, engine, port, naming, LinkOp::Read, Msg::ReadConfirm);
}

bool BeginWrite(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming) {
    engine.SetImageToWrite(std::nullopt);
    return begin(app, engine, port, naming, LinkOp::Write, Msg::WriteConfirm);
}

bool BeginImageWrite(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming,
                     const RadioImage& image) {
    engine.SetImageToWrite(image);
    if (begin(app, engine, port, naming, LinkOp::Write, Msg::WriteConfirm)) return true;
    engine.SetImageToWrite(std::nullopt);
    return false;
}

}  // namespace rv38
