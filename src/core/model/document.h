#pragma once
// A whole document as a value: the settings record and the channel store.

#include "core/model/channel_store.h"
#include "core/model/radio_settings.h"

namespace rv38 {

struct Document {
    RadioSettings Settings;
    ChannelStore Store;

    bool operator==(const Document&) const = default;
};

// The fields a window moves by being used (the data version, the band shown, the current
// positions), which are no edit of the user's: `into` takes them from `from`.
inline void TakeWindowFields(RadioSettings& into, const RadioSettings& from) {
    into.DataVersion = from.DataVersion;
    into.WorkBand = from.WorkBand;
    into.CurrentPos = from.CurrentPos;
}

// Equal but for the window fields.
inline bool SameEdits(const Document& a, const Document& b) {
    RadioSettings settings = a.Settings;
    TakeWindowFields(settings, b.Settings);
    return settings == b.Settings && a.Store == b.Store;
}

}  // namespace rv38
