#pragma once
// The differences between two documents, one per field, named by what the windows and the
// document model call things:
//   HF A 7 RxFreq 27.1235 -> 26.9650      a field of a channel programmed in both
//   HAM MEM 3 added 28.4000               programmed only in the second document
//   HAM MEM 3 deleted 28.4000             programmed only in the first
//   Options.BeepOn 1 -> 0                 a settings field, as the data file names it
//   Options.GroupName HF B "B" -> "BX"    a per-group setting; texts are quoted
//   Tones 3 Step 2 Tone 5 -> 7            roger-beep sequence 3, step 2
//   Weather 4 Freq 162.55000 -> 162.40000
//   Weather 4 added 162.40000             an entry used only in the second document
//
// Channels come first (HF then HAM, groups and slots in order), then the settings in the
// order of the data file, then the weather table. Only programmed channels (Valid = 1) and
// used weather entries (Used = 1) count: what a deleted slot or a cleared entry still holds
// is no difference. The fields that only follow the windows (CurrentPos, WorkBand,
// DataVersion) and the derived channel counts (ChCount) are not compared.

#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"

namespace rv38 {

struct AppContext;
class ShellHost;

struct Difference {
    enum class Kind { Changed, Added, Deleted };
    Kind kind = Kind::Changed;
    std::string what;    // "HF A 7 RxFreq"; for an added or deleted channel or entry "HF A 7"
    std::string first;   // as shown; for an added channel or entry ""
    std::string second;  // as shown; for a deleted channel or entry ""

    bool operator==(const Difference&) const = default;
};

std::vector<Difference> CompareDocuments(const Document& a, const Document& b);

// One difference as a line of text (no line end): "what first -> second", "what added
// second" or "what deleted first". An empty value of a changed field shows as "".
std::string DifferenceLine(const Difference& d);

// The document of data file `path`, opened with the checks of File > Open into a context of
// its own: the live document, its file name, its history and the program's values stay as
// they are. A refused file has shown its message and gives nothing. Agreeing to start the
// software version of another data version first asks to save a modified live document, as
// leaving the program does; cancelling that answers the version question "No".
std::optional<Document> OpenOtherDocument(AppContext& app, ShellHost& host, const std::string& path);

}  // namespace rv38
