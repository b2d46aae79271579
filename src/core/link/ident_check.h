#pragma once
// The check made when a radio has identified itself: right model, supported data version.

#include <string_view>

namespace rv38 {

struct AppContext;

// True when the exchange may go on. `radioModel` is the model text of the identification
// reply; the radio's data version is already in app.CurrentDataVersion. A wrong model
// queues "Model type is wrong." (shown when the exchange ends); a version this software
// does not handle asks at once whether to start the matching version.
bool IdentCheck(AppContext& app, std::string_view radioModel);

}  // namespace rv38
