#pragma once
// Documents from files come from anywhere. Before one becomes the program's document, every
// count and every reference in it is brought into the range the program works with; values
// that are only carried along (frequencies, options the radio interprets) stay as they are.

namespace rv38 {

struct Document;

// Brings counts and references into range:
//  - a programmed slot carries its own number (ChNo = slot); counts are recounted;
//  - WorkBand is 0 or 1 (any other value means the HAM band, as the band text does);
//  - CurrentPos: the current group of a bank is one of its groups (1 otherwise), the current
//    channel of a group one of its rows or 0 for none (0 otherwise);
//  - work groups name a group of the bank other than the VFO (1 otherwise);
//  - per-group channel references (EmgCh1, EmgCh2, GroupCh, DwCh1, DwCh2) are 0..99;
//  - roger-beep references (a channel's Roger, PubRoger) are 0..15, as four bits carry them;
//  - the current weather channel is 0..39.
void BringIntoRange(Document& doc);
// Whether every count and reference is in those ranges.
bool IsInRange(const Document& doc);

}  // namespace rv38
