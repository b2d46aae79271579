#pragma once
// What the channel window stores: grid edits (adding, re-using and deleting channels with
// the rule that keeps a group in use), the details of one channel, and the group settings.
// "The channels of a group" are its programmed slots (Valid = 1) in slot order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/tones.h"

namespace rv38 {

// Channels numbered up to 40 are a group's "low" channels: the ones the radio offers as
// emergency and dual-watch channels, and the ones that keep a group in use.
inline constexpr int kLowChannelLimit = 40;

struct AppContext;
struct ChannelData;
struct Document;

// ---- Grid edits ----------------------------------------------------------------------

// Column 1 sets TxFreq (and RxFreq when it is empty), column 2 RxFreq; both program the slot.
void SetChannelFrequency(ChannelData& slot, int col, const std::string& shownText);
// Unprograms the slot (Valid 0, counted out); every other field stays.
void DeleteChannel(Document& doc, int bank, int group, int slot);
// Each of EmgCh1, EmgCh2, GroupCh, DwCh1, DwCh2 of the group that names no programmed
// channel becomes the first programmed channel on its side (numbers up to 40 / above 40),
// or 0 when there is none.
void RecheckGroupRefs(Document& doc, int bank, int group);
// The same for the references to one channel number only (a channel deleted): the others
// stay as they are, even where they name no channel (as a radio's group reads back).
void RecheckGroupRefsTo(Document& doc, int bank, int group, int number);

enum class StoreResult {
    Nothing,         // nothing stored (column 2 on an empty row, refused deletion, ...)
    Stored,          // a frequency of an existing slot changed
    Added,           // a new channel was made in the row's slot
    Deleted,         // the channel was deleted
    DeletedGroupOff  // the group's last low channel was deleted and the group switched off
};

// Stores a typed frequency of grid row `row` (the channel number) and column 1 or 2 in the
// shown group: checks it against the band (warning, column 2 clamped), then adds, changes
// or deletes the channel. Group references are re-checked after an addition or deletion.
// In the memory group the one frequency shown is both: column 1 sets RxFreq too.
StoreResult StoreChannelFrequency(AppContext& app, int bank, int group, int row, int col, std::string text);

// ---- Details of one channel ----------------------------------------------------------

enum class ToneDirection { Rx, Tx };

// A tone chosen in the combined list (0 "Off") for one direction; the other direction's
// tone stays as it is (it is cleared only when tones were off, as it showed Off). ToneOn,
// one flag for both, is on while either direction has a tone.
void ChooseCombinedTone(ChannelData& ch, ToneDirection dir, int toneNumber);
// A choice in the CTCSS list (index = tone number, 0 "Off") or the DCS list (index i =
// tone number i + 39).
void ChooseCodeTone(ChannelData& ch, ToneDirection dir, ToneKind list, int index);
// A tone kind for one direction: Off and CTC leave it without a tone (CTC on the CTCSS
// list's "Off" until a tone is chosen); DCS ends on the first DCS code.
void ChooseToneKind(ChannelData& ch, ToneDirection dir, ToneKind kind);
// REP list: 0 off (RepShift stays), 1 "+", 2 "-".
void ChooseRepeater(ChannelData& ch, int index);
// Roger list text: a number selects that sequence; "Off" or any other text switches the
// roger beep off (Roger stays).
void ChooseRoger(ChannelData& ch, const std::string& text);
// The UK flag: switching it on needs both frequencies within 27.6012 - 27.9912 MHz and
// both shown texts ending in "12"; false (and UkEnable 0) when refused.
bool ChooseUk(ChannelData& ch, int index);

// What the details panel shows for a channel: the entry index of each list.
struct DetailsView {
    int rxCombined = 0, txCombined = 0;  // tone numbers, 0 when tones are off
    int rxKind = 0, txKind = 0;          // 0 Off, 1 CTC, 2 DCS
    int rep = 0;                         // 0 Off, 1 "+", 2 "-"
    int scan = 0, busy = 0, publicFlag = 0, hiCut = 0, nbAnl = 0, echo = 0, add10k = 0, uk = 0;
    std::string mode;   // text to select in the mode list
    std::string roger;  // text to select in the roger list ("" = first entry)
};
DetailsView ShowDetails(const ChannelData& ch);

// ---- Group settings ------------------------------------------------------------------

// Programmed channels of the group numbered 40 or less, ascending, as decimal texts.
std::vector<std::string> FillChannelList(const Document& doc, int bank, int group);
// Group Valid choice v (0 Off, 1 On): refused (the group stays on) when no other group of
// the bank (1..13 HF, 1..9 HAM) is on; switching on a group without a low channel makes
// its first channel. Returns the value the list must show afterwards.
int ChooseGroupValid(Document& doc, int bank, int group, int v);

}  // namespace rv38
