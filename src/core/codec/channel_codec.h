#pragma once
// Channels between the document's channel store and the radio image, and the whole-image
// conversions that also carry the settings, tones and weather channels.

#include "core/codec/radio_image.h"

namespace rv38 {

struct AppContext;
struct Document;

void EncodeChannel(const Document& doc, RadioImage& image, int bank, int group, int channel);
void DecodeChannel(Document& doc, const RadioImage& image, int bank, int group, int channel);

// The whole document into a prepared image (before a write).
void EncodeAll(const Document& doc, RadioImage& image);
// The whole image into a document (after a read). Fields the image does not carry keep
// their values.
void DecodeDocument(const RadioImage& image, Document& doc);
// DecodeDocument into the live document, then the band text and limits follow it.
void DecodeAll(AppContext& app, const RadioImage& image);

}  // namespace rv38
