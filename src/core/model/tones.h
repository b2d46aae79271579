#pragma once
// The tone numbers of a channel (RxTone, TxTone): 0 for none, 1..38 the CTCSS tones and
// 39..142 the DCS codes. The radio keeps a kind and the number within the kind; the channel
// window keeps a kind beside the number (RxToneKind, TxToneKind) and shows the list of it.

namespace rv38 {

inline constexpr int kCtcssToneCount = 38;
inline constexpr int kDcsCodeCount = 104;
inline constexpr int kFirstDcsToneNumber = kCtcssToneCount + 1;
inline constexpr int kLastToneNumber = kCtcssToneCount + kDcsCodeCount;

// The values are the radio's own for the kind, and the positions of the kind list.
enum class ToneKind { Off = 0, Ctcss = 1, Dcs = 2 };

// The kind of a tone number: none for 0 and below, CTCSS up to the last CTCSS tone, DCS
// above it.
constexpr ToneKind KindOfTone(int number) {
    return number <= 0 ? ToneKind::Off : number <= kCtcssToneCount ? ToneKind::Ctcss : ToneKind::Dcs;
}

}  // namespace rv38
