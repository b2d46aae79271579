#pragma once
// A whole read or write under the progress window, as the Program menu runs it, against a
// device (the radio simulator's pseudo-terminal). The confirmation is answered OK.

#include <gtest/gtest.h>

#include <string>

#include "core/link/link_commands.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "ui/link/frm_progress.h"

namespace rv38::test {

inline void RunRadioExchange(AppContext& app, FakeDialogs& dialogs, const std::string& device, bool read) {
    app.port.portName = device;
    QtLinkHost host(app);
    dialogs.answer(Answer::OK);
    ASSERT_TRUE(read ? BeginRead(app, host.engine(), host, PortNaming::DeviceNames)
                     : BeginWrite(app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress progress(host, app.UiLanguage);
    progress.runModal();
}

}  // namespace rv38::test
