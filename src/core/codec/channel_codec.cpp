#include "core/codec/channel_codec.h"

#include "core/codec/image_bytes.h"
#include "core/codec/settings_codec.h"
#include "core/model/document.h"
#include "core/app/app_context.h"
#include "core/base/text_util.h"

namespace rv38 {

namespace e = memmap::entry;

namespace {

// Three BCD bytes, least significant pair first, from a stored frequency text: the first
// six of its eight digits travel (100 Hz resolution). "FFFFFFFF" and anything that is not
// digits is sent erased; a blank field is frequency 0.
void putFrequency(RadioImage& image, std::size_t at, const FixedText<8>& field) {
    std::string text = field.str();
    if (text != "FFFFFFFF") {
        text = TrimAtNul(text);
        text.resize(8, '0');
    }
    if (!AllDigits(text)) {
        image[at] = image[at + 1] = image[at + 2] = 0xFF;
        return;
    }
    image[at + 2] = BcdByte(text[0], text[1]);
    image[at + 1] = BcdByte(text[2], text[3]);
    image[at + 0] = BcdByte(text[4], text[5]);
}

// The frequency text of three entry bytes ("28015000"); not all digits when erased.
std::string frequencyText(const RadioImage& image, std::size_t at) {
    return HexPair(image[at + 2]) + HexPair(image[at + 1]) + HexPair(image[at]) + "00";
}

struct ToneParts {
    uint8_t kind;
    uint8_t number;
};

// Tone numbers 1..38 are CTCSS tones, 39 and up DCS codes (39 is the first).
ToneParts toneParts(int tone) {
    if (tone <= 0) return {0, 0};
    if (tone <= 38) return {1, ClampByte(tone)};
    return {2, ClampByte(tone - 38)};
}

// The tone kind the radio's raw tone number suggests, as the radio's own editor keeps it.
int16_t kindOfRaw(int raw) { return raw == 0 ? 0 : raw <= 39 ? 1 : 2; }

int16_t toneOf(int raw, int kind) {
    if (kind == 1) return static_cast<int16_t>(raw);
    if (kind == 2) return static_cast<int16_t>(raw + 38);
    return 0;
}

}  // namespace

void EncodeChannel(const Document& doc, RadioImage& image, int bank, int group, int channel) {
    const EntryLocation where = EntryAddress(bank, group, channel);
    if (!where.ok) return;
    const ChannelData& r = doc.Store(bank, group, channel);
    const std::size_t a = where.address;
    if (r.Valid == 1) {
        putFrequency(image, a + e::RxFreq, r.RxFreq);
        image[a + e::Zero3] = 0;
        image[a + e::Zero4] = 0;
        const ToneParts rx = toneParts(r.RxTone);
        const ToneParts tx = toneParts(r.TxTone);
        image[a + e::RxTone] = rx.number;
        image[a + e::TxTone] = tx.number;
        image[a + e::Mode] = ClampByte(r.Mode);
        image[a + e::Zero8] = 0;
        image[a + e::Flags] = static_cast<uint8_t>(FlagBit(r.HiCut) | FlagBit(r.NbAnl) << 1 |
                                                   FlagBit(r.Echo) << 2 | FlagBit(r.Add10K) << 3 |
                                                   FlagBit(r.Busy) << 4);
        image[a + e::RogerByte] = static_cast<uint8_t>(ClampBits(r.Roger, 4) | FlagBit(r.RogerOn) << 4 |
                                                       tx.kind << 5 | FlagBit(r.UkEnable) << 7);
        image[a + e::ShiftByte] = static_cast<uint8_t>(FlagBit(r.RepOn) | ClampBits(r.RepShift, 2) << 1 |
                                                       FlagBit(r.ToneOn) << 3 | rx.kind << 4 |
                                                       FlagBit(r.Public) << 7);
        putFrequency(image, a + e::TxFreq, r.TxFreq);
    }
    // Bits are only ever set: the image is prepared with empty bitmaps.
    if (r.Valid == 1) SetBit(image, PresentBit(bank, group, channel));
    if (r.Scan > 0) SetBit(image, ScanBit(bank, group, channel));
}

void DecodeChannel(Document& doc, const RadioImage& image, int bank, int group, int channel) {
    const EntryLocation where = EntryAddress(bank, group, channel);
    if (!where.ok) return;
    ChannelData& r = doc.Store(bank, group, channel);
    const bool vfo = group == VfoGroup(bank);
    // The scan bit is taken whether or not the slot holds a channel, so a read followed by
    // a write leaves the radio's scan bitmap as it was.
    r.Scan = TestBit(image, ScanBit(bank, group, channel)) ? 1 : 0;
    r.Valid = 0;
    if (!vfo && !TestBit(image, PresentBit(bank, group, channel))) return;

    const std::size_t a = where.address;
    const std::string rx = frequencyText(image, a + e::RxFreq);
    if (!AllDigits(rx)) {
        // An erased receive frequency is no channel, except in the VFO, which always
        // exists in the radio.
        if (!vfo) return;
        r.RxFreq = "FFFFFFFF";
    } else {
        r.RxFreq = rx == "02809000" ? std::string("28") : rx;
    }
    r.Valid = 1;
    r.ChNo = static_cast<int16_t>(channel);
    ++doc.Settings.ChCount[bank][group];

    r.Mode = image[a + e::Mode];
    const uint8_t raw = image[a + e::RxTone];
    const uint8_t rawTx = image[a + e::TxTone];
    const uint8_t flags = image[a + e::Flags];
    r.HiCut = flags & 1;
    r.NbAnl = (flags >> 1) & 1;
    r.Echo = (flags >> 2) & 1;
    r.Add10K = (flags >> 3) & 1;
    r.Busy = (flags >> 4) & 1;
    const uint8_t roger = image[a + e::RogerByte];
    r.Roger = roger & 0x0F;
    r.RogerOn = (roger >> 4) & 1;
    r.UkEnable = (roger >> 7) & 1;
    const int txKind = (roger >> 5) & 3;
    const uint8_t shift = image[a + e::ShiftByte];
    r.RepOn = shift & 1;
    r.RepShift = (shift >> 1) & 3;
    r.ToneOn = (shift >> 3) & 1;
    r.Public = (shift >> 7) & 1;
    const int rxKind = (shift >> 4) & 3;
    // The editor's tone kinds follow the raw numbers, and are off when tones are off.
    r.TxToneKind = r.ToneOn ? kindOfRaw(rawTx) : int16_t{0};
    r.RxToneKind = r.ToneOn ? kindOfRaw(raw) : int16_t{0};
    r.RxTone = toneOf(raw, rxKind);
    r.TxTone = toneOf(rawTx, txKind);

    const std::string tx = frequencyText(image, a + e::TxFreq);
    r.TxFreq = AllDigits(tx) ? tx : std::string("FFFFFFFF");
}

void EncodeAll(const Document& doc, RadioImage& image) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int ch = 1; ch <= GroupSize(bank, group); ++ch) EncodeChannel(doc, image, bank, group, ch);
        }
    }
    EncodeSettings(doc.Settings, image);
    EncodeTones(doc.Settings, image);
    EncodeBroadcast(doc.Settings, image);
}

void DecodeDocument(const RadioImage& image, Document& doc) {
    DecodeSettings(image, doc.Settings);
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            doc.Settings.ChCount[bank][group] = 0;
            for (int ch = 1; ch <= GroupSize(bank, group); ++ch) DecodeChannel(doc, image, bank, group, ch);
        }
    }
    DecodeTones(image, doc.Settings);
    DecodeBroadcast(image, doc.Settings);
}

void DecodeAll(AppContext& app, const RadioImage& image) {
    DecodeDocument(image, app.Live);
    app.BandText = BandTextOf(app.Live.Settings.WorkBand);
    ReadBandLimits(app);
}

}  // namespace rv38
