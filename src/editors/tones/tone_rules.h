#pragma once
// Which roger-beep sequences the radio can play.

#include <vector>

namespace rv38 {

struct RadioSettings;

// Sequence n (1..8) is usable when its repeat count (Head1) is at least 1 and one of its
// steps has a length of at least 1; false for n outside 1..8.
bool IsUsableSequence(const RadioSettings& settings, int n);
// The usable sequence numbers in ascending order.
std::vector<int> UsableSequences(const RadioSettings& settings);

}  // namespace rv38
