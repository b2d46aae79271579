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

}  // namespace rv38
