#include "codec/ident_check.h"

#include "files/version_table.h"
#include "shell/app_context.h"
#include "shell/dialogs.h"
#include "shell/text_util.h"

namespace rv38 {

bool IdentCheck(AppContext& app, std::string_view radioModel) {
    const bool modelOk = radioModel == TrimAtNul(app.RadioModelName);
    const bool versionOk = IsCompatibleVersion(app.versions, kOwnVersion, app.CurrentDataVersion);
    if (modelOk && versionOk) return true;
    if (!modelOk) {
        app.MessageQueue.Queue(app.message(Msg::WrongModel));
        return false;
    }
    const Answer answer = app.dialogs.message(
        VersionMismatchText(kOwnVersion, app.CurrentDataVersion, VersionKind::Firmware, app.UiLanguage),
        Buttons::YesNo);
    if (answer == Answer::Yes) StartMatchingVersion(app, app.CurrentDataVersion);
    return false;
}

}  // namespace rv38
