#pragma once
// Sound for the speaker: the samples of one tone.

#include <vector>

namespace rv38 {

// 16-bit mono samples of a sine tone of `hz` lasting `ms` at `sampleRate`; silence for a
// frequency of 0 or less, nothing for no duration.
std::vector<short> ToneSamples(int hz, int ms, int sampleRate);

}  // namespace rv38
