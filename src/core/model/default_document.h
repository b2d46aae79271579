#pragma once
// Factory channels: the channels a new document holds and the channel the editor makes
// when a frequency is typed into an empty slot.

#include <array>
#include <string>
#include <string_view>

namespace rv38 {

struct Document;

// Factory frequencies: channels 41..46 of every lettered group, and channel 1 of groups
// 1..10 which cycle through the same six frequencies.
inline constexpr std::array<std::string_view, 6> kFactoryFrequencies = {"28.015000", "28.145000", "28.115000",
                                                                        "28.085000", "28.055000", "28.025000"};

// Makes a programmed channel with factory values in a slot of the radio and counts it.
// A slot the radio does not have is left alone (false); a slot that is already
// programmed is overwritten but not counted twice.
bool MakeChannel(Document& doc, int bank, int group, int channel, std::string_view frequency);
// Channel 1 of groups 1..10 with the group's factory frequency; other groups get nothing.
bool MakeGroupFirstChannel(Document& doc, int bank, int group);

// Today's date as "YYYYMMDD".
std::string TodayText();

}  // namespace rv38
