#pragma once
// Conversions the channel window shows and stores through: frequency texts, the band range
// check, channel and group names, mode lists, tone lists and the roger-beep choices. The
// band limits, the language and the message boxes come from the application context.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv38 {

struct AppContext;
struct BandLimits;
struct ChannelData;
struct Document;
struct RadioOptions;
struct RadioSettings;

// ---- Frequencies ---------------------------------------------------------------------

// Stored text to shown text: "" for an empty text or "FFFFFFFF"; a number (surrounding
// blanks allowed) gets its point after the second character and is shown "#0.0000"
// ("28015000" -> "28.0150", "271250  " -> "27.1250"); nothing for anything else.
std::optional<std::string> StoredToFrequency(std::string_view stored);
// A frequency cell of the channel window: the shown text of StoredToFrequency. A stored
// text that is no number is reported ("Not IsNumeric") and the cell shows the plain text
// of BandLowMHz ("24.715").
std::string FrequencyCellText(AppContext& app, std::string_view stored);
// The frequency in MHz of a stored text; nothing when it has none.
std::optional<double> StoredFrequencyMHz(std::string_view stored);
// Cut down to the 10 Hz grid counted from the lower band limit.
double SnapFrequency(const BandLimits& band, double f);
// In the band: snapped. Outside: the nearer limit when clamp, else 0; warn shows
// "Frequency is out of range." (OK, warning icon).
double CheckFrequencyRange(AppContext& app, double f, bool clamp, bool warn);
// Any typed text: the shown text of the checked frequency, or "" (a non-number counts as
// out of range, the lower limit when clamped).
std::string CheckFrequencyText(AppContext& app, std::string_view value, bool clamp, bool warn);

// ---- Names ---------------------------------------------------------------------------

// Channel name: in group 13 numbers up to 40 are named 41..80; suffix 0 the number,
// suffix 1 the number and "M", any other suffix "".
std::string GetCHName(int number, int suffix, int group);
// "12" and "M12" give 12; anything else 0.
int16_t GetCHID(std::string_view text);
// Group list of a bank ("A".."L", "UK", "MEM", "VFO" / "A".."I", "MEM", "VFO") and the
// work-group list (the same without "VFO").
std::vector<std::string> GroupList(int bank);
std::vector<std::string> WorkGroupList(int bank);
// Entry number - 1 of the group list; "A" for a number outside it.
std::string GroupNameOf(int bank, int number);

// ---- Modes ---------------------------------------------------------------------------

// The enabled modes in the order FM, AM, USB, LSB, PA (only when admitPA), CW.
std::vector<std::string> FillModeList(const RadioOptions& options, bool admitPA);
// The mode itself when it is FM..PA and enabled; otherwise the first enabled of FM..PA
// (0 when none). CW always gets the first.
int16_t FirstEnabledMode(const RadioOptions& options, int mode);
// Brings every programmed channel of both banks in line with the enables: every group the
// channel window shows, so that no channel keeps a mode its details list does not offer.
void RecheckModes(Document& doc);

// ---- Tones ---------------------------------------------------------------------------

// "C_001(67.0Hz)" .. "C_038(250.3Hz)", "D_001(023N)" .. "D_104(754N)".
std::string CtcssEntry(int position);
std::string DcsEntry(int position);
// Combined list: "Off", 38 CTCSS entries, 104 DCS entries (index = tone number).
const std::vector<std::string>& CombinedToneList();
// "Off" and the 38 CTCSS entries (index = tone number).
const std::vector<std::string>& CtcssToneList();
// The 104 DCS entries (index i = tone number i + 39).
const std::vector<std::string>& DcsToneList();
// "Off", "CTC", "DCS".
const std::vector<std::string>& ToneKindList();
// Entry of the combined list for a tone number; "" outside 0..142.
std::string ToneText(int number);
// The same tone in short, as a printed list names it: "Off", the CTCSS frequency ("88.5")
// or the DCS code ("D023N"); "" outside 0..142.
std::string ToneShortText(int number);

// ---- Roger beep ----------------------------------------------------------------------

// "Off" (Off/On list entry 1 in the language), then the usable sequence numbers.
std::vector<std::string> RogerChoiceList(const RadioSettings& settings, int language);

}  // namespace rv38
