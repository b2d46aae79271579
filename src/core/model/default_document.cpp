#include "core/model/default_document.h"

#include <array>
#include <ctime>

#include "core/model/document.h"
#include "core/model/frequency_text.h"

namespace rv38 {

namespace {
// Groups 1..10 of either bank get a first channel; they cycle through the factory frequencies.
constexpr int kLastGroupWithFirstChannel = 10;
}  // namespace

bool MakeChannel(Document& doc, int bank, int group, int channel, std::string_view frequency) {
    if (!IsRealSlot(bank, group, channel)) return false;
    ChannelData& ch = doc.Store(bank, group, channel);
    if (ch.Valid != 1) ++doc.Settings.ChCount[bank][group];
    ch.ChNo = static_cast<int16_t>(channel);
    ch.Valid = 1;
    ch.Scan = 1;
    const std::string stored = FrequencyToStored(frequency);
    ch.RxFreq = stored;
    ch.SpareFreq = stored;
    ch.TxFreq = stored;
    ch.HiCut = 0;
    ch.NbAnl = 1;
    ch.Echo = 0;
    ch.Add10K = 0;
    ch.Busy = 0;
    ch.Roger = 1;
    ch.RogerOn = 0;
    ch.RepOn = 0;
    ch.RepShift = 1;
    ch.ToneOn = 0;
    ch.Public = 1;
    ch.Mode = 0;
    return true;
}

bool MakeGroupFirstChannel(Document& doc, int bank, int group) {
    if (group < 1 || group > kLastGroupWithFirstChannel) return false;
    const std::size_t frequency = static_cast<std::size_t>(group - 1) % kFactoryFrequencies.size();
    return MakeChannel(doc, bank, group, 1, kFactoryFrequencies[frequency]);
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

}  // namespace rv38
