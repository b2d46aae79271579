#include "core/editing/tones/tone_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/base/label_tables.h"
#include "core/model/document.h"
#include "core/model/radio_settings.h"

namespace rv38 {

namespace {

constexpr int kRepeatOffLabel = 29200;  // "Off"
constexpr int kNoToneLabel = 29201;     // "None"

constexpr int kMaxRepeat = 10;       // the repeat list offers Off, 1..10
constexpr int kMaxCode = 255;        // lengths, pauses and frequencies are one byte each
constexpr int kLowestToneCode = 40;  // 400 Hz, the lowest frequency the list offers

constexpr int kMsPerCode = 10;  // lengths and pauses are kept in 10 ms units
constexpr int kHzPerCode = 10;  // frequencies in 10 Hz units
constexpr int kShortestStepMs = 5;
constexpr int kLowestAudibleHz = 50;

bool IsSequence(int n) { return n >= 1 && n <= kToneSequences; }

int ByteCode(int value) { return std::clamp(value, 0, kMaxCode); }

}  // namespace

bool IsUsableSequence(const RadioSettings& settings, int n) {
    if (n < 1 || n > kToneSequences) return false;
    const ToneSeq& seq = settings.Tones[n];
    if (seq.Head1 < 1) return false;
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

int CountUsableSequences(const RadioSettings& settings) { return static_cast<int>(UsableSequences(settings).size()); }

int FirstUsableSequence(const RadioSettings& settings) {
    for (int n = 1; n <= kToneSequences; ++n) {
        if (IsUsableSequence(settings, n)) return n;
    }
    return 1;
}

int UsableSequenceOr(const RadioSettings& settings, int n) {
    return IsUsableSequence(settings, n) ? n : FirstUsableSequence(settings);
}

void ReassignRogerBeeps(Document& doc) {
    const RadioSettings& settings = doc.Settings;
    for (int bank = 0; bank < kBankCount; ++bank) {
        // Every group: a channel of HF K, L, UK, the memory groups or a VFO left on a
        // sequence that no longer plays would beep with it while its panel shows Off.
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int channel : ProgrammedSlots(doc.Store, bank, group)) {
                int16_t& roger = doc.Store(bank, group, channel).Roger;
                roger = static_cast<int16_t>(UsableSequenceOr(settings, roger));
            }
        }
    }
    int16_t& pub = doc.Settings.Options.PubRoger;
    pub = static_cast<int16_t>(UsableSequenceOr(settings, pub));
}

// ---- The editor's lists ------------------------------------------------------------------

std::vector<std::string> RepeatEntries(int language) {
    std::vector<std::string> out{LabelById(kRepeatOffLabel, language)};
    for (int r = 1; r <= kMaxRepeat; ++r) out.push_back(std::to_string(r));
    return out;
}

std::vector<std::string> DurationEntries() {
    std::vector<std::string> out;
    for (int code = 0; code <= kMaxCode; ++code) out.push_back(std::to_string(code * kMsPerCode));
    return out;
}

std::vector<std::string> FrequencyEntries(int language) {
    std::vector<std::string> out{LabelById(kNoToneLabel, language)};
    for (int code = kLowestToneCode; code <= kMaxCode; ++code) {
        out.push_back(std::to_string(code * kHzPerCode));
    }
    return out;
}

int ShownRepeat(int head1) { return head1 >= 0 && head1 <= kMaxRepeat ? head1 : 0; }

int ShownDuration(int code) { return code >= 0 && code <= kMaxCode ? code : 0; }

int ShownFrequency(int code) {
    // Codes 1..39 (under 400 Hz) have no entry: the list shows "None" and the code is kept.
    if (code >= kLowestToneCode && code <= kMaxCode) return code - (kLowestToneCode - 1);
    return 0;
}

int FrequencyCodeOf(int position) { return position <= 0 ? 0 : position + (kLowestToneCode - 1); }

// The last usable sequence is guarded by the list state the user sees, not by sequence:
// while exactly one sequence is usable, "Off" is refused in any sequence's repeat list and
// emptying any sequence's lengths is refused, even when that sequence is not the usable one.
bool ChooseRepeat(Document& doc, int n, int p) {
    if (!IsSequence(n)) return false;
    ToneSeq& seq = doc.Settings.Tones[n];
    if (p == seq.Head1) return true;
    if (CountUsableSequences(doc.Settings) == 1 && p == 0) return false;
    seq.Head1 = static_cast<int16_t>(p);
    ReassignRogerBeeps(doc);
    return true;
}

bool ChooseLength(Document& doc, int n, int step, int p) {
    if (!IsSequence(n) || step < 1 || step > kToneSteps) return false;
    ToneSeq& seq = doc.Settings.Tones[n];
    if (p == seq.Step[step].Length) return true;
    if (CountUsableSequences(doc.Settings) == 1) {
        bool allZero = true;
        for (int j = 1; j <= kToneSteps; ++j) {
            const int shown = j == step ? p : ShownDuration(seq.Step[j].Length);
            if (shown != 0) allZero = false;
        }
        if (allZero) return false;
    }
    seq.Step[step].Length = static_cast<int16_t>(p);
    ReassignRogerBeeps(doc);
    return true;
}

// ---- Bar graph ---------------------------------------------------------------------------

std::vector<Bar> DrawSequence(const RadioSettings& settings, int n, int width, int height) {
    std::vector<Bar> bars;
    if (!IsSequence(n)) return bars;
    const ToneSeq& seq = settings.Tones[n];
    const int w = width - 100;
    const int h = height - 100;
    const int bottom = height - 50;
    // A length below zero only comes from a damaged file; it takes no room.
    auto length = [&](int j) { return std::max(0, static_cast<int>(seq.Step[j].Length)); };
    long total = 0;
    for (int j = 1; j <= kToneSteps; ++j) total += length(j);
    if (total < 1) return bars;

    long x = 50;
    for (int j = 1; j <= kToneSteps; ++j) {
        const int len = length(j);
        if (len < 1) continue;
        const long bw = std::lround(static_cast<double>(len) * w / static_cast<double>(total));
        const long bh = std::lround(ByteCode(seq.Step[j].Tone) * static_cast<double>(h) / 256.0);
        bars.push_back(
            Bar{static_cast<int>(x), static_cast<int>(bottom - bh), static_cast<int>(x + bw), bottom, j % 2 == 1});
        x += bw;
    }
    return bars;
}

// ---- Preview -----------------------------------------------------------------------------

bool PreparePlay(const RadioSettings& settings, int n) {
    if (!IsSequence(n)) return false;
    long ms = 0;
    for (const ToneStep& step : settings.Tones[n].Step) ms += ByteCode(step.Length) * kMsPerCode;
    return ms > 4;
}

std::vector<PlayStep> PlaySequence(const RadioSettings& settings, int n) {
    std::vector<PlayStep> plan;
    if (!IsSequence(n)) return plan;
    const ToneSeq& seq = settings.Tones[n];
    if (seq.Head1 <= 0) return plan;
    // Values from a damaged file are held to what one byte of the radio can carry.
    const int repeats = ByteCode(seq.Head1);
    const int pauseMs = ByteCode(seq.Head2) * kMsPerCode;
    for (int r = 0; r < repeats; ++r) {
        for (const ToneStep& step : seq.Step) {
            const int ms = ByteCode(step.Length) * kMsPerCode;
            if (ms < kShortestStepMs) continue;
            const int hz = ByteCode(step.Tone) * kHzPerCode;
            plan.push_back(PlayStep{hz >= kLowestAudibleHz ? hz : 0, ms});
        }
        // A pause of 0 ms adds nothing to hear or wait for, so it is left out of the plan.
        if (pauseMs > 0) plan.push_back(PlayStep{0, pauseMs});
    }
    return plan;
}

}  // namespace rv38
