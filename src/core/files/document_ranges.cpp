#include "core/files/document_ranges.h"

#include "core/files/data_file.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

// Visits every value that must lie in a range, with the range and the value it takes when
// it does not; the visitor decides whether to repair it or only to check it.
template <class Visit>
void forEachRanged(Document& doc, Visit&& visit) {
    RadioSettings& s = doc.Settings;
    RadioOptions& o = s.Options;
    for (int b = 0; b < kBankCount; ++b) {
        visit(s.CurrentPos[b][0], 1, GroupCount(b), int16_t{1});
        for (int g = 1; g <= kMaxGroups; ++g) {
            const int rows = GridRows(b, g);
            if (rows > 0) visit(s.CurrentPos[b][g], 0, rows, int16_t{0});
            visit(s.ChCount[b][g], 0, GroupSize(b, g), int16_t{0});
            for (auto* ref : {&o.EmgCh1[b][g], &o.EmgCh2[b][g], &o.GroupCh[b][g], &o.DwCh1[b][g], &o.DwCh2[b][g]}) {
                visit(*ref, 0, kMaxChannels, int16_t{0});
            }
        }
    }
    visit(s.WorkBand, 0, 1, int16_t{1});
    // The radio works in any group up to the memory group, never in the VFO.
    visit(o.HfWorkGroup, 1, MemoryGroup(kHfBank), int16_t{1});
    visit(o.HamWorkGroup, 1, MemoryGroup(kHamBank), int16_t{1});
    visit(o.PubRoger, 0, 15, int16_t{1});
    visit(o.WxChannel, 0, 39, int16_t{0});
    for (int b = 0; b < kBankCount; ++b) {
        for (int g = 1; g <= kMaxGroups; ++g) {
            for (int c = 1; c <= GroupSize(b, g); ++c) {
                ChannelData& ch = doc.Store(b, g, c);
                if (ch.Valid != 1) continue;
                visit(ch.ChNo, c, c, static_cast<int16_t>(c));
                visit(ch.Roger, 0, 15, int16_t{1});
            }
        }
    }
}

}  // namespace

void BringIntoRange(Document& doc) {
    RecountChannels(doc);
    forEachRanged(doc, [](int16_t& value, int low, int high, int16_t fallback) {
        if (value < low || value > high) value = fallback;
    });
}

bool IsInRange(const Document& doc) {
    bool ok = true;
    Document& d = const_cast<Document&>(doc);  // only read below
    forEachRanged(d, [&](int16_t& value, int low, int high, int16_t) {
        if (value < low || value > high) ok = false;
    });
    for (int b = 0; b < kBankCount && ok; ++b) {
        for (int g = 1; g <= kMaxGroups; ++g) {
            if (doc.Settings.ChCount[b][g] != CountProgrammed(doc.Store, b, g)) ok = false;
        }
    }
    return ok;
}

}  // namespace rv38
