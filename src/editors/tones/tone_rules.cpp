/*
 * Decides which roger-beep sequences are playable: IsUsableSequence checks the range, the repeat
 * count and whether any step has a positive length, and UsableSequences collects the numbers that
 * pass, in ascending order.
 */
#include "editors/tones/tone_rules.h"

#include "model/radio_settings.h"

namespace rv38 {

bool IsUsableSequence(const RadioSettings& settings, int n) {
    if (n < 1 || n > kToneSequences) return false;
    const ToneSeq& seq = settings.Tones[n];
    if (seq.Head1 < 1) return false;
    // Every element of Step is scanned and one length of 1 or more is enough; a sequence whose
    // lengths are all zero is rejected.
    for (const ToneStep& step : seq.Step) {
        if (step.Length >= 1) return true;
    }
    return false;
}

std::vector<int> UsableSequences(const RadioSettings& settings) {
    std::vector<int> out;
    for (int n = 1; n <= kToneSequences; ++n) {
        if (IsUsableSequence(settings, n)) out.push_back(n);
    }
    return out;
}

}  // namespace rv38
