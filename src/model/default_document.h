#pragma once
// The factory document: built-in values, replaced by the default file installed beside
// the program when it can be read.

#include <string>
#include <string_view>

namespace rv38 {

struct AppContext;
struct Document;

// Makes a programmed channel with factory values in a slot of the radio and counts it.
// A slot the radio does not have is left alone (false); a slot that is already
// programmed is overwritten but not counted twice.
bool MakeChannel(Document& doc, int bank, int group, int channel, std::string_view frequency);
// Channel 1 of groups 1..10 with the group's factory frequency; other groups get nothing.
bool MakeGroupFirstChannel(Document& doc, int bank, int group);

// Today's date as "YYYYMMDD".
std::string TodayText();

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
