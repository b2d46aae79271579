#include "core/editing/channel/channel_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/app/app_context.h"
#include "core/base/text_util.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/model/channel_store.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/model/frequency_text.h"

namespace rv38 {

namespace {

// Lettered groups whose low channels keep a bank in use when another group loses its last:
// A..J in HF, A..I in HAM.
int LastLetteredGroup(int bank) { return bank == kHfBank ? 10 : 9; }
// Groups whose Group Valid flag counts for "another group is on": the lettered groups and,
// in HF, the UK group; every group before the memory group.
int LastSwitchableGroup(int bank) { return MemoryGroup(bank) - 1; }

bool GroupExists(int bank, int group) { return GroupSize(bank, group) > 0; }

bool HasLowChannel(const Document& doc, int bank, int group) {
    bool found = false;
    ForEachProgrammed(doc.Store, bank, group, [&](int, const ChannelData& ch) {
        if (ch.ChNo <= kLowChannelLimit) found = true;
    });
    return found;
}

int CountLowChannels(const Document& doc, int bank, int group) {
    int count = 0;
    ForEachProgrammed(doc.Store, bank, group, [&](int, const ChannelData& ch) {
        if (ch.ChNo <= kLowChannelLimit) ++count;
    });
    return count;
}

// Programmed channels below 40 in the bank's enabled lettered groups, leaving out the
// channel about to be deleted.
int OtherChannelsOfBank(const Document& doc, int bank, int group, int number) {
    int count = 0;
    for (int g = 1; g <= LastLetteredGroup(bank); ++g) {
        if (doc.Settings.Options.GroupValid[bank][g] != 1) continue;
        ForEachProgrammed(doc.Store, bank, g, [&](int, const ChannelData& ch) {
            if (ch.ChNo < kLowChannelLimit && !(g == group && ch.ChNo == number)) ++count;
        });
    }
    return count;
}

int16_t& ToneOf(ChannelData& ch, ToneDirection dir) { return dir == ToneDirection::Rx ? ch.RxTone : ch.TxTone; }
int16_t& OtherToneOf(ChannelData& ch, ToneDirection dir) { return dir == ToneDirection::Rx ? ch.TxTone : ch.RxTone; }
int16_t& KindOf(ChannelData& ch, ToneDirection dir) { return dir == ToneDirection::Rx ? ch.RxToneKind : ch.TxToneKind; }

// A UK channel sits on the UK 27 MHz raster: 27.6012 .. 27.9912 MHz, ending in "12".
bool IsUkFrequency(const FixedText<8>& stored) {
    const std::optional<std::string> shown = StoredToFrequency(stored.str());
    if (!shown || shown->size() < 2) return false;
    const std::optional<double> mhz = ParseNumber(*shown);
    if (!mhz) return false;
    // Compared in units of the shown fourth decimal, so 27.6012 is inside however the
    // double happens to round.
    const long units = std::lround(*mhz * 10000.0);
    return units >= 276012 && units <= 279912 && shown->ends_with("12");
}

}  // namespace

// ---- Grid edits ----------------------------------------------------------------------

void SetChannelFrequency(ChannelData& slot, int col, const std::string& shownText) {
    const std::string stored = FrequencyToStored(shownText);
    if (col == 1) {
        slot.TxFreq = stored;
        slot.Valid = 1;
        if (TrimAtNul(slot.RxFreq.str()).empty()) slot.RxFreq = stored;
    } else if (col == 2) {
        slot.Valid = 1;
        slot.RxFreq = stored;
    }
}

void DeleteChannel(Document& doc, int bank, int group, int slot) {
    if (!IsRealSlot(bank, group, slot)) return;
    ChannelData& ch = doc.Store(bank, group, slot);
    // An empty slot has nothing to count out.
    if (ch.Valid != 1) return;
    ch.Valid = 0;
    int16_t& count = doc.Settings.ChCount[bank][group];
    if (count > 0) --count;
}

namespace {

void recheckRefs(Document& doc, int bank, int group, std::optional<int> only) {
    if (!GroupExists(bank, group)) return;
    std::vector<int> numbers;
    ForEachProgrammed(doc.Store, bank, group, [&](int, const ChannelData& ch) { numbers.push_back(ch.ChNo); });

    RadioOptions& o = doc.Settings.Options;
    for (auto* refs : {&o.EmgCh1, &o.EmgCh2, &o.GroupCh, &o.DwCh1, &o.DwCh2}) {
        int16_t& v = (*refs)[bank][group];
        if (only && v != *only) continue;
        if (std::find(numbers.begin(), numbers.end(), v) != numbers.end()) continue;
        const bool low = v <= kLowChannelLimit;
        const auto sameSide =
            std::find_if(numbers.begin(), numbers.end(), [&](int n) { return (n <= kLowChannelLimit) == low; });
        v = sameSide == numbers.end() ? int16_t{0} : static_cast<int16_t>(*sameSide);
    }
}

}  // namespace

void RecheckGroupRefs(Document& doc, int bank, int group) { recheckRefs(doc, bank, group, std::nullopt); }

void RecheckGroupRefsTo(Document& doc, int bank, int group, int number) { recheckRefs(doc, bank, group, number); }

StoreResult StoreChannelFrequency(AppContext& app, int bank, int group, int row, int col, std::string text) {
    const int rows = GridRows(bank, group);
    if ((col != 1 && col != 2) || row < 1 || row > rows) return StoreResult::Nothing;
    // The VFO channel always exists: its first frequency is not edited in the grid.
    if (col == 1 && group == VfoGroup(bank)) return StoreResult::Nothing;

    // Column 1 refuses a bad frequency (the channel is then deleted); column 2 takes the
    // nearer band limit instead.
    if (!text.empty()) text = CheckFrequencyText(app, text, col == 2, true);

    Document& doc = app.Live;
    const int slot = FindSlot(doc.Store, bank, group, row, rows, SlotSearch::AnySlot);

    // The VFO is programmed through its second column, the only one the grid edits: the
    // frequency stands in both, as a read leaves it.
    const bool vfo = group == VfoGroup(bank);
    if (vfo && !text.empty() && (slot == 0 || doc.Store(bank, group, slot).Valid != 1)) {
        if (!MakeChannel(doc, bank, group, row, text)) return StoreResult::Nothing;
        return StoreResult::Added;
    }

    if (slot == 0) {
        if (col != 1 || text.empty()) return StoreResult::Nothing;
        if (!MakeChannel(doc, bank, group, row, text)) return StoreResult::Nothing;
        RecheckGroupRefs(doc, bank, group);
        return StoreResult::Added;
    }

    ChannelData& ch = doc.Store(bank, group, slot);
    if (col == 1 && text.empty()) {
        // Nothing to delete on a row whose channel was already deleted.
        if (ch.Valid != 1) return StoreResult::Nothing;
        // A lettered group keeps at least one low channel while it is in use; its last one
        // may only go when another group of the bank still has one, and the group is
        // switched off. A channel above 40 is no low channel and just goes, as does any
        // channel of the memory group, which is no group one switches.
        const bool lastLow = ch.ChNo <= kLowChannelLimit && CountLowChannels(doc, bank, group) < 2;
        if (group == MemoryGroup(bank) || !lastLow) {
            const int number = ch.ChNo;
            DeleteChannel(doc, bank, group, slot);
            RecheckGroupRefsTo(doc, bank, group, number);
            return StoreResult::Deleted;
        }
        if (OtherChannelsOfBank(doc, bank, group, ch.ChNo) > 0) {
            doc.Settings.Options.GroupValid[bank][group] = 0;
            DeleteChannel(doc, bank, group, slot);
            RecheckGroupRefs(doc, bank, group);
            return StoreResult::DeletedGroupOff;
        }
        return StoreResult::Nothing;
    }

    // An emptied second frequency goes back to the stored one: nothing to store.
    if (col == 2 && text.empty()) return StoreResult::Nothing;

    const bool reused = ch.Valid != 1;
    if (reused) ++doc.Settings.ChCount[bank][group];
    SetChannelFrequency(ch, col, text);
    // A memory channel shows one frequency, and the radio receives and transmits on it: a
    // receive frequency left behind would be one the user can neither see nor change.
    if (col == 1 && group == MemoryGroup(bank)) ch.RxFreq = ch.TxFreq;
    if (!reused) return StoreResult::Stored;
    RecheckGroupRefs(doc, bank, group);
    return StoreResult::Added;
}

// ---- Details of one channel ----------------------------------------------------------

void ChooseCombinedTone(ChannelData& ch, ToneDirection dir, int toneNumber) {
    if (toneNumber < 0) return;
    // Tones were off, so the other direction shows Off: its old tone must not come back.
    if (toneNumber > 0 && ch.ToneOn != 1) OtherToneOf(ch, dir) = 0;
    ToneOf(ch, dir) = static_cast<int16_t>(toneNumber);
    // One flag for both directions: on while either of them has a tone. A direction that
    // is off holds no tone, which is what the radio reads as its kind "off".
    ch.ToneOn = toneNumber > 0 || (ch.ToneOn == 1 && OtherToneOf(ch, dir) > 0) ? 1 : 0;
}

void ChooseCodeTone(ChannelData& ch, ToneDirection dir, ToneKind list, int index) {
    switch (list) {
        case ToneKind::Ctcss:
            // CTCSS tones are numbered 1..38 in the combined list as well, and entry 0 of
            // both lists is "Off". (The window also selects the same entry in the combined
            // list, which stores the same tone again and changes nothing.)
            ChooseCombinedTone(ch, dir, index);
            break;
        case ToneKind::Dcs: ChooseCombinedTone(ch, dir, index + kFirstDcsToneNumber); break;
        case ToneKind::Off: break;
    }
}

void ChooseToneKind(ChannelData& ch, ToneDirection dir, ToneKind kind) {
    KindOf(ch, dir) = static_cast<int16_t>(kind);
    switch (kind) {
        // The code list opens on its first entry: "Off" for CTCSS until a tone is chosen,
        // the first code for DCS. Neither touches the other direction.
        case ToneKind::Off:
        case ToneKind::Ctcss: ChooseCombinedTone(ch, dir, 0); break;
        case ToneKind::Dcs: ChooseCodeTone(ch, dir, ToneKind::Dcs, 0); break;
    }
}

void ChooseRepeater(ChannelData& ch, int index) {
    if (index > 0) {
        ch.RepOn = 1;
        ch.RepShift = static_cast<int16_t>(index);
    } else {
        ch.RepOn = 0;
    }
}

void ChooseRoger(ChannelData& ch, const std::string& text) {
    const std::optional<int16_t> n = ParseInt16(text);
    if (n && *n > 0) {
        ch.RogerOn = 1;
        ch.Roger = *n;
    } else {
        ch.RogerOn = 0;
    }
}

bool ChooseUk(ChannelData& ch, int index) {
    if (index == 1 && IsUkFrequency(ch.TxFreq) && IsUkFrequency(ch.RxFreq)) {
        ch.UkEnable = 1;
        return true;
    }
    ch.UkEnable = 0;
    return index != 1;
}

DetailsView ShowDetails(const ChannelData& ch) {
    DetailsView v;
    v.rxCombined = ch.ToneOn == 1 ? ch.RxTone : 0;
    v.txCombined = ch.ToneOn == 1 ? ch.TxTone : 0;
    // A tone shows in the list of its kind, whatever kind the file kept beside it (files of
    // earlier reads keep CTC beside the lowest DCS codes); without a tone the kind chosen.
    auto kind = [](int shown, int16_t kept) { return shown > 0 ? static_cast<int>(KindOfTone(shown)) : kept; };
    v.rxKind = kind(v.rxCombined, ch.RxToneKind);
    v.txKind = kind(v.txCombined, ch.TxToneKind);
    v.rep = ch.RepOn != 0 ? ch.RepShift : 0;
    v.scan = ch.Scan;
    v.busy = ch.Busy;
    v.publicFlag = ch.Public;
    v.hiCut = ch.HiCut;
    v.nbAnl = ch.NbAnl;
    v.echo = ch.Echo;
    v.add10k = ch.Add10K;
    v.uk = ch.UkEnable;
    v.mode = ModeText(ch.Mode);
    v.roger = ch.RogerOn != 0 ? std::to_string(ch.Roger) : std::string();
    return v;
}

// ---- Group settings ------------------------------------------------------------------

std::vector<std::string> FillChannelList(const Document& doc, int bank, int group) {
    std::vector<int> numbers;
    if (GroupExists(bank, group)) {
        ForEachProgrammed(doc.Store, bank, group, [&](int, const ChannelData& ch) {
            if (ch.ChNo <= kLowChannelLimit) numbers.push_back(ch.ChNo);
        });
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> list;
    list.reserve(numbers.size());
    for (int n : numbers) list.push_back(std::to_string(n));
    return list;
}

int ChooseGroupValid(Document& doc, int bank, int group, int v) {
    if (!GroupExists(bank, group)) return 0;
    RadioOptions& o = doc.Settings.Options;
    bool other = false;
    for (int g = 1; g <= LastSwitchableGroup(bank); ++g) {
        if (g != group && o.GroupValid[bank][g] > 0) other = true;
    }
    // The last group in use stays on: the list goes back to "On", which is stored as such.
    if (v == 0 && !other) return ChooseGroupValid(doc, bank, group, 1);

    const bool first = o.GroupValid[bank][group] == 0 && v == 1 && !HasLowChannel(doc, bank, group);
    o.GroupValid[bank][group] = static_cast<int16_t>(v);
    if (first) {
        MakeGroupFirstChannel(doc, bank, group);
        // The references name the new channel, as after any channel added (the radio reads
        // a group channel 0 back as 1). Groups 11 to 13 get no channel and keep theirs.
        if (HasLowChannel(doc, bank, group)) RecheckGroupRefs(doc, bank, group);
    }
    return v;
}

}  // namespace rv38
