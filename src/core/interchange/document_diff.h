#pragma once
// The differences between two documents in the words of the windows: where, the label the
// window shows, the value as it shows it, then "→" and the other document's value. One
// change the user can make is one line, in the interface language (English here; the
// Chinese lines use the windows' Chinese labels and "，" between the parts):
//   HF A 7, VFO Freq 27.1850 → 27.1950          a channel programmed in both documents
//   HF A 7, RXCDT 88.5 → D023N                   its receive tone, kind and switch in one
//   HF A 7, Roger 3 → Off                        its roger-beep choice
//   HAM MEM 3M, MEM Freq 28.4000 → 28.4500       a memory channel's one frequency
//   HAM MEM 3M added 28.4000                     programmed only in the second document
//   HF UK 1 deleted 27.6012                      programmed only in the first
//   HF B, EMG 1 5 → 6                            a setting of a group's panel
//   TOT 30 s → Off                               an option by its label and list entry
//   Tx Offset 0.0200 → 0.0100 MHz                a unit both values carry is written once
//   Roger Beep 1, First Tone, Frequency 2100 → 2110 Hz
//   Weather Channel 4, W/N Wide → Narrow
//   Weather Channel 5 added 162.47500            an entry used only in the second document
// A label that carries its unit in brackets ("Frequency[Hz]") is written without it, and the
// unit follows the values. A stored value that has no entry in its list, where the window
// falls back on the first entry, is written as its number in parentheses ("(85)").
//
// A channel is named by its row in the grid, as the CSV export names it: "3M" in a memory
// group, "1" to "40" in the UK group (whose channels the radio calls 41 to 80).
//
// The order is the windows': per band its work group, then each group's settings and
// channels; the options; the roger-beep sequences; the weather channels and settings.
// Only programmed channels (Valid = 1) and used weather entries (Used = 1) count: what a
// deleted slot or a cleared entry still holds is no difference.
//
// Left out are the values no window shows and no write sends: the spare fields of channels
// and options, group names, the dual-watch channels of the HF VFO and the HAM memory group
// (whose lists select nothing), the model block but its name, the hidden calibration and gate
// values, the weather entries' flag column; and what only follows the windows (the band and
// positions shown, the data version) or is counted from the channels.
//
// CompareScope::Radio compares what a write would leave in the radio instead: each document
// is encoded into a radio image as a write does and read back from it as a read does, both
// onto the same document, so that only what travels can differ. A document and what a read
// gives back after writing it then compare equal. The working band the radio is left on
// counts there; the VFO channel's scan choice does not, as its one bit also marks the VFO
// present and a read cannot tell the two apart.

#include <optional>
#include <string>
#include <vector>

#include "core/base/label_tables.h"
#include "core/model/document.h"

namespace rv38 {

struct AppContext;
class ShellHost;

struct Difference {
    enum class Kind { Changed, Added, Deleted };
    Kind kind = Kind::Changed;
    std::string what;    // "HF A 7, VFO Freq"; for an added or deleted channel or entry "HF A 7"
    std::string first;   // as shown, with its unit; for an added channel or entry ""
    std::string second;  // as shown, with its unit; for a deleted channel or entry ""
    std::string unit;    // the unit of the values ("MHz"), or ""

    bool operator==(const Difference&) const = default;
};

enum class CompareScope {
    Document,  // everything a window shows or a write sends
    Radio,     // only what a write sends, as the radio holds it
};

std::vector<Difference> CompareDocuments(const Document& a, const Document& b, int language = kEnglish,
                                         CompareScope scope = CompareScope::Document);

// One difference as a line of text (no line end): "what first → second", "what added
// second" or "what deleted first", the words in the given language.
std::string DifferenceLine(const Difference& d, int language = kEnglish);

// The document of data file `path`, read with the checks and questions of File > Open:
// the live document, its file name, its history and the program's values stay as they are. A refused file has shown its
// message and gives nothing. Agreeing to start the software version of another data version first asks to save a
// modified live document, as leaving the program does; cancelling that answers the version question "No".
std::optional<Document> OpenOtherDocument(AppContext& app, ShellHost& host, const std::string& path);

}  // namespace rv38
