#include "ui/link/radio_commands.h"

#include <QSettings>
#include <QTimer>

#include "core/app/app_context.h"
#include "core/link/link_commands.h"
#include "platform/qt_link_host.h"
#include "ui/link/frm_progress.h"

namespace rv38 {

namespace {
const QString kVerifySetting = QStringLiteral("link/verifyAfterWrite");
}  // namespace

RadioCommands::RadioCommands(AppContext& app, QtLinkHost& host, PortNaming naming, QWidget* window)
    : QObject(window), app_(app), host_(host), naming_(naming), window_(window) {
    TimerWrite = new QTimer(this);
    TimerWrite->setInterval(20);
    TimerWrite->setSingleShot(true);
    connect(TimerWrite, &QTimer::timeout, this, &RadioCommands::TimerWrite_Timer);
}

void RadioCommands::mnuReadFromRadio_Click() {
    if (host_.engine().running()) return;
    if (BeginRead(app_, host_.engine(), host_, naming_)) runProgress();
}

void RadioCommands::mnuWriteToRadio_Click() {
    if (host_.engine().running()) return;
    if (commitPendingEdits) commitPendingEdits();
    TimerWrite->start();
}

void RadioCommands::TimerWrite_Timer() {
    TimerWrite->stop();
    if (beginWrite([&] { return BeginWrite(app_, host_.engine(), host_, naming_); })) runProgress();
}

void RadioCommands::WriteImage(const RadioImage& image) {
    if (host_.engine().running()) return;
    if (beginWrite([&] { return BeginImageWrite(app_, host_.engine(), host_, naming_, image); })) runProgress();
}

bool RadioCommands::beginWrite(const std::function<bool()>& begin) {
    // The write's confirmation offers to verify; the user's choice is kept for the next one.
    QSettings store;
    app_.VerifyAfterWrite = store.value(kVerifySetting, false).toBool();
    const bool begun = begin();
    store.setValue(kVerifySetting, app_.VerifyAfterWrite);
    return begun;
}

void RadioCommands::runProgress() {
    FrmProgress progress(host_, app_.UiLanguage, window_);
    progress.runModal();
}

}  // namespace rv38
