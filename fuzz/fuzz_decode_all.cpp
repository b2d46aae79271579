// Decoding whatever a radio might send back as its memory, and writing the result again.
//
// Input: the radio image, cut or padded with zeros to its full size.

#include <algorithm>
#include <cstdint>

#include "core/codec/channel_codec.h"
#include "core/codec/radio_image.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

void checkDecoded(const Document& doc) {
    CHECK(CountsAgree(doc));
    // The VFO always exists in the radio, so a read always gives one.
    for (int bank = 0; bank < kBankCount; ++bank) {
        CHECK(doc.Store(bank, VfoGroup(bank), 1).Valid == 1);
    }
}

// The image a write sends: the radio's last image prepared, then the document put in.
RadioImage encoded(const RadioImage& base, const Document& doc) {
    RadioImage image = base;
    image.Prepare();
    EncodeAll(doc, image);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    RadioImage input;
    std::copy_n(data, std::min(size, input.bytes.size()), input.bytes.begin());

    Document first = StartDocument();
    DecodeDocument(input, first);
    checkDecoded(first);
    const RadioImage once = encoded(input, first);

    // What a write sends, read back and written again, is the same image: the first
    // decoding already gave the canonical form.
    Document second = StartDocument();
    DecodeDocument(once, second);
    checkDecoded(second);
    const RadioImage twice = encoded(input, second);
    CHECK(once.bytes == twice.bytes);
    // The document read back is the first one, except for what a write cannot keep: the
    // VFO now counts as scanned (its present bit is its scan bit, and a write always sets
    // it), the editor's tone kinds, which the radio never holds, follow the tone numbers
    // actually sent, and unused weather entries lose their scan flag (a write skips them).
    Document& expected = first;
    Document& again = second;
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        for (Document* doc : {&expected, &again}) {
            BroadcastCh& entry = doc->Settings.Broadcast[i];
            if (entry.Used != 1) entry.ScanAdd = 0;
        }
    }
    for (int bank = 0; bank < kBankCount; ++bank) {
        expected.Store(bank, VfoGroup(bank), 1).Scan = 1;
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int channel = 1; channel <= GroupSize(bank, group); ++channel) {
                for (Document* doc : {&expected, &again}) {
                    doc->Store(bank, group, channel).TxToneKind = 0;
                    doc->Store(bank, group, channel).RxToneKind = 0;
                }
            }
        }
    }
    CHECK(SameDocument(expected, again));
    return 0;
}
