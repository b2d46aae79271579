#pragma once
// What must hold after every action of the random-action test, checked against the live
// document through the display rules the editors themselves use.

#include <filesystem>
#include <optional>
#include <string>

namespace rv38 {
struct AppContext;
struct Document;
class frmMain;
}  // namespace rv38

namespace rv38::monkey {

// A check that failed: which one (the same check must fail again while a run is cut down)
// and what was found.
struct Problem {
    std::string check;
    std::string what;
};

// Every open editor shows what the live document holds: the channel window's band, group
// and work group lists and the frequencies of the grid; the weather table, its channel
// list and setting lists; every list, check box and text box of the options window; the
// tone window's sequence. A cell or box that is being typed into is left out. With `only`
// set, only the check of that name is made ("channel window", "weather window", "options
// window", "tone window").
std::optional<Problem> CheckEditors(const frmMain& window, AppContext& app, const std::string& only = {});

// A choice in the tone window changes the channels as the tone rule does on its own: when
// it changed what plays, the roger references move off sequences that no longer play, and
// nothing else. Which other windows are open makes no difference.
std::optional<Problem> CheckToneChoice(const Document& before, const Document& after);

// What an action that did not ask for it must leave alone: no group is switched off but
// one whose last channel numbered 40 or less went, and no programmed channel changes its
// mode but where a mode enable no longer offers it. For the actions that choose neither
// themselves (not a list chosen, a key to whatever has the focus, another document, undo
// or redo); `modeEnables` true for a check box of the options window.
std::optional<Problem> CheckUnaskedChanges(const Document& before, const Document& after, bool modeEnables);

// What a read of the image a write sent shows of every channel's tones: the same kinds and
// tones the details panel shows for the document written, and kinds that are those of
// the tones.
std::optional<Problem> CheckTonesReadBack(const Document& written, const Document& read);

// Every count and reference of the live document is in the range a document opened from a
// file is brought into (channel counts left aside: saving counts the channels afresh).
std::optional<Problem> CheckInRange(const Document& live);

// Saving the document (as File > Save does, into `folder`) and reading the files back gives
// the same document, byte for byte as the files hold it.
std::optional<Problem> CheckRoundTrip(const AppContext& app, const std::filesystem::path& folder);

// Where two documents differ, for a report: their differences as the compare command
// names them, or the first slot or settings field that differs where that shows none.
std::string DocumentDifference(const Document& expected, const Document& actual);

// Whether an editor holds an edit that is typed but not yet stored: an open grid cell, a
// weather list opened in the table, an options text box typed into.
bool EditPending(const frmMain& window);

}  // namespace rv38::monkey
