#pragma once
// The factory document: built-in values, replaced by the default file installed beside
// the program when it can be read.

#include <string_view>

namespace rv38 {

struct AppContext;

// Document state and the built-in values of the live document (no file involved).
void ApplyBuiltInDefaults(AppContext& app, std::string_view madeDate);
// The built-in values put right for use as the installed factory file: every group that
// has emergency channels refers to channel 1.
void ApplyFactoryFileValues(AppContext& app, std::string_view madeDate);
// Quietly loads the installed default file (when it cannot, the live document stays and
// becomes the snapshot).
bool LoadDefaultDocument(AppContext& app);
// Start-up: built-in values, then the default file, then the snapshot.
void MakeDefaultDocument(AppContext& app);

}  // namespace rv38
