#pragma once
// The eight roger-beep sequences: which ones the radio can play, keeping every roger-beep
// reference on a playable one, the editor's lists, the bar graph and the preview's plan.

#include <string>
#include <vector>

namespace rv38 {

struct Document;
struct RadioSettings;

// Sequence n (1..8) is usable when its repeat count (Head1) is at least 1 and one of its
// steps has a length of at least 1; false for n outside 1..8.
bool IsUsableSequence(const RadioSettings& settings, int n);
// The usable sequence numbers in ascending order.
std::vector<int> UsableSequences(const RadioSettings& settings);
int CountUsableSequences(const RadioSettings& settings);
// The lowest usable sequence; 1 when none is.
int FirstUsableSequence(const RadioSettings& settings);
// n when usable, otherwise the first usable sequence (a reference of 0 is replaced too).
int UsableSequenceOr(const RadioSettings& settings, int n);
// Every programmed channel of groups 1..10 of both banks, and the public channel, refer
// to a usable sequence afterwards (to 1 when none is usable). Whether a channel beeps
// (RogerOn, PubRogerOn) stays as it was: a channel that beeped with a sequence switched off
// beeps with the first one that plays. This is the whole change, with or without editor
// windows open; the caller then has the open windows show it in their roger lists.
void ReassignRogerBeeps(Document& doc);

// ---- The editor's lists ------------------------------------------------------------------

// Repeat count: "Off" (29200 in the language), "1".."10" (position = Head1).
std::vector<std::string> RepeatEntries(int language);
// Pause and length: "0", "10", .. "2550" (position = code).
std::vector<std::string> DurationEntries();
// Frequency: "None" (29201), "400", "410", .. "2550" (codes 40..255).
std::vector<std::string> FrequencyEntries(int language);
// The entry a stored value shows: its position, or 0 for a value with no entry.
int ShownRepeat(int head1);
int ShownDuration(int code);
int ShownFrequency(int code);
// The frequency code of a chosen frequency entry (0 for "None").
int FrequencyCodeOf(int position);

// Choosing a repeat count p for sequence n: false (nothing stored) when it would switch off
// the last usable sequence; otherwise stores it and reassigns the references.
bool ChooseRepeat(Document& doc, int n, int p);
// Choosing length position p for step (1..14) of sequence n: false when it would leave the
// last usable sequence without any length; otherwise stores it and reassigns.
bool ChooseLength(Document& doc, int n, int step, int p);

// ---- Bar graph ---------------------------------------------------------------------------

struct Bar {
    int left, top, right, bottom;  // in the area's units, top < bottom
    bool odd;                      // odd steps red, even steps blue
};
// Bars of sequence n in an area of width × height units.
std::vector<Bar> DrawSequence(const RadioSettings& settings, int n, int width, int height);

// ---- Preview -----------------------------------------------------------------------------

// Whether sequence n has anything to play: its lengths add up to more than 4 ms.
bool PreparePlay(const RadioSettings& settings, int n);

struct PlayStep {
    int hz;  // 0 for silence
    int ms;
};
// What the preview plays, in order: each step of at least 5 ms (a tone from 50 Hz up, else
// silence of its length), and after each repetition the pause; nothing when the repeat
// count is 0 or less.
std::vector<PlayStep> PlaySequence(const RadioSettings& settings, int n);

}  // namespace rv38
