#pragma once
// The radio-wide options as data: one entry per control of the options window, with its
// label in both languages, the entries it offers, the field it edits and how a choice
// becomes the stored number. The window is built from this table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/label_tables.h"

namespace rv38 {

struct Document;
struct RadioSettings;

// How a shown entry and the stored number relate.
enum class OptionKind {
    Index,        // position of the entry
    IndexPlus30,  // position + 30
    Number,       // the number written in the entry
    ModeCode,     // position of the entry's text in "FM","AM","USB","LSB","PA","CW"
    Check,        // 1 checked, 0 clear
    PublicRoger,  // "OFF" turns PubRogerOn off; a number n sets PubRogerOn 1, PubRoger n
};

// Where the control stands in the window, top to bottom within its area.
enum class OptionArea { Left, Middle, Public, ModeEnable, Right, DwData };

struct OptionControl {
    int id;  // n for Combo1(n), 100 + n for Check1(n), 200 + n for Combo2(n)
    OptionArea area;
    int row;           // 0-based position within its area
    LabelTable label;  // a fixed label holds the same text in both slots
    OptionKind kind;
    int checkFallback = 1;  // a check box's state for a stored value other than 0 and 1
};

inline constexpr int kCheckIdBase = 100;
inline constexpr int kCombo2IdBase = 200;

// The controls the program names outside the catalogue's own table: in rules of their
// own, in the options window and in the printed sheet.
inline constexpr int kMicId = 8;
inline constexpr int kTotId = 11;
inline constexpr int kPublicModeId = 18;
inline constexpr int kMicTypeId = 25;
inline constexpr int kRxNrcId = 26;
inline constexpr int kScanTypeId = 39;
inline constexpr int kHfPublicId = 59;
inline constexpr int kHamPublicId = 60;
inline constexpr int kBeepId = kCheckIdBase + 2;
inline constexpr int kSwrProtectId = kCheckIdBase + 3;
inline constexpr int kPublicRogerId = kCombo2IdBase + 5;

// Every list and check box of the window (text boxes are handled apart).
const std::vector<OptionControl>& OptionCatalogue();
const OptionControl* FindOption(int id);

// The entries a list offers in a language; the public mode list follows the mode enables
// (PA admitted), the public roger list the usable roger-beep sequences.
std::vector<std::string> OptionEntries(const OptionControl& control, const RadioSettings& settings, int language);

// What a control shows for the document: the entry position for a list (the first entry
// when the stored value leads to none, -1 when the list has no entries at all), 1/0 for a
// check box (its fallback for other values).
int ShownOption(const OptionControl& control, const RadioSettings& settings, const std::vector<std::string>& entries);

// What a control shows for the document, as a text: the entry a list shows, "ON" or "OFF"
// for a check box, the usable sequence or "OFF" for the public roger. A stored value that
// leads to no entry, where the window falls back on its first entry, gives its number in
// parentheses ("(85)"): the radio gets that number, so two such values must not read alike.
std::string OptionValueText(const OptionControl& control, const RadioSettings& settings, int language);

// What storing a choice did besides writing its field.
struct OptionStored {
    bool stored = false;  // false for an id without a catalogue entry
    int publicBank = -1;  // 0 or 1: the Public flags of that bank's channels changed
    bool modeEnablesChanged = false;
    int checkState = -1;  // a mode enable's state after the "last one stays" rule
};

// Stores a choice: for a list the chosen position and its text, for a check box 1 or 0.
// RX NRC "1" clears RxComp first; HF/HAM Public copies a changed flag into the channels
// of the bank; the last checked mode enable stays checked (and stores 1).
OptionStored SaveOptFeat(Document& doc, int id, int position, const std::string& text);

// Writes a Public flag into every programmed channel of a bank, in every group and slot
// (the memory group's 99, the VFO, all 60 of a lettered group); empty slots are left alone.
void CopyPublicToBank(Document& doc, int bank, int value);

// ---- Text boxes -------------------------------------------------------------------------

// "Max": volts with one decimal, 1.2..20.0 (a non-number counts as 20.0); returns the text
// the box shows after the commit and stores VoltProtectMax = volts × 10.
std::string CommitMax(RadioSettings& settings, std::string_view text);
std::string ShownMax(const RadioSettings& settings);
// "Tx Offset": MHz with four decimals, 0.0001..5.0 (a non-number counts as 5.0000); stores
// TxOffset = MHz × 10000.
std::string CommitTxOffset(RadioSettings& settings, std::string_view text);
std::string ShownTxOffset(const RadioSettings& settings);
// "Start Char": the five boxes from PowerOnText (cut at a NUL, padded with blanks; a blank
// shows as an empty box), and the five boxes joined back (an empty box stores a blank).
std::array<std::string, 5> ShownStartChars(const RadioSettings& settings);
void StoreStartChars(RadioSettings& settings, const std::array<std::string, 5>& boxes);

// Key filters: the character a typed character becomes in a box, or 0 when it is dropped.
// Control characters other than the clipboard keys pass unchanged.
enum class OptionTextBox { Max, TxOffset, StartChar };
char FilterOptionKey(OptionTextBox box, char typed);

// Labels of the text boxes and frames.
inline constexpr LabelTable kOptionsCaption{{"", "Optional Features", "可选功能"}};
inline constexpr LabelTable kStartCharLabel{{"", "Start Char", "Start Char"}};
inline constexpr LabelTable kTxOffsetLabel{{"", "Tx Offset", "Tx Offset"}};
inline constexpr LabelTable kMaxLabel{{"", "Max", "Max"}};
inline constexpr std::string_view kMhzUnit = "MHz";
inline constexpr LabelTable kPublicFrame{{"", "Public", "信道设置公共信道"}};
inline constexpr LabelTable kModeEnableFrame{{"", "Mode Enable", "Mode Enable"}};
inline constexpr LabelTable kDwDataFrame{{"", "DW Data", "DW Data"}};

}  // namespace rv38
