#pragma once
// Everything in the radio image that is not a channel entry: group data, band and option
// bytes, the five-character display text, the roger-beep sequences and the broadcast
// (weather) channels.

#include <cstdint>

#include "core/codec/radio_image.h"

namespace rv38 {

struct RadioSettings;

void EncodeSettings(const RadioSettings& settings, RadioImage& image);
// Fields the image does not carry (group names, dual-watch channels, hidden and spare
// fields) keep their values.
void DecodeSettings(const RadioImage& image, RadioSettings& settings);

void EncodeTones(const RadioSettings& settings, RadioImage& image);
void DecodeTones(const RadioImage& image, RadioSettings& settings);

void EncodeBroadcast(const RadioSettings& settings, RadioImage& image);
void DecodeBroadcast(const RadioImage& image, RadioSettings& settings);

// Segment code of a display character (0 for a character the display cannot show) and
// the character of a code (blank for an unknown code; "O" and "0" share one code).
uint16_t DisplayCode(char c);
char DisplayChar(uint16_t code);

}  // namespace rv38
