#include "core/link/ident_check.h"

#include "core/app/app_context.h"
#include "core/app/version_table.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"

namespace rv38 {

bool IdentCheck(AppContext& app, std::string_view radioModel) {
    const bool modelOk = radioModel == TrimAtNul(app.RadioModelName);
    const bool versionOk = IsCompatibleVersion(app.versions, kOwnVersion, app.CurrentDataVersion);
    if (modelOk && versionOk) return true;
    if (!modelOk) {
        QueueMessage(app.MessageQueue, Msg::WrongModel, app.UiLanguage);
        return false;
    }
    const Answer answer = app.dialogs.message(
        Msg::IncompatibleVersion,
        VersionMismatchText(kOwnVersion, app.CurrentDataVersion, VersionKind::Firmware, app.UiLanguage),
        Buttons::YesNo);
    if (answer == Answer::Yes) StartMatchingVersion(app, app.CurrentDataVersion);
    return false;
}

}  // namespace rv38
