#include "core/codec/channel_codec.h"

#include "core/app/app_context.h"
#include "core/base/text_util.h"
#include "core/codec/image_bytes.h"
#include "core/codec/settings_codec.h"
#include "core/model/document.h"

namespace rv38 {

namespace e = memmap::entry;

namespace {

// Tone numbers of the document: 1..38 are CTCSS tones, 39 and up DCS codes (39 is the
// first). The radio keeps a kind and the number within the kind.
constexpr int kCtcssTones = 38;
enum ToneKind : uint8_t { kNoTone = 0, kCtcss = 1, kDcs = 2 };

// Channel fields the entry holds as bit fields, each listed once for both directions.
struct ChannelBits {
    memmap::Bit field;
    int16_t ChannelData::*member;
};
constexpr ChannelBits kChannelBits[] = {
    {e::HiCut, &ChannelData::HiCut},       {e::NbAnl, &ChannelData::NbAnl},       {e::Echo, &ChannelData::Echo},
    {e::Add10K, &ChannelData::Add10K},     {e::Busy, &ChannelData::Busy},         {e::Roger, &ChannelData::Roger},
    {e::RogerOn, &ChannelData::RogerOn},   {e::UkEnable, &ChannelData::UkEnable}, {e::RepOn, &ChannelData::RepOn},
    {e::RepShift, &ChannelData::RepShift}, {e::ToneOn, &ChannelData::ToneOn},     {e::Public, &ChannelData::Public},
};
// The stored text of a frequency the radio holds erased.
constexpr const char* kErasedText = "FFFFFFFF";

// Bytes of an entry that go out as 0, or are built from bit fields on a 0 byte.
constexpr std::size_t kZeroedBytes[] = {e::Zero3, e::Zero4, e::Zero8, e::Flags, e::RogerByte, e::ShiftByte};

// Three BCD bytes, least significant pair first, from a stored frequency text: the first
// six of its eight digits travel (100 Hz resolution). "FFFFFFFF" and anything that is not
// digits is sent erased; a blank field is frequency 0.
void putFrequency(RadioImage& image, std::size_t at, const FixedText<8>& field) {
    std::string text = field.str();
    if (text != kErasedText) {
        text = TrimAtNul(text);
        text.resize(8, '0');
    }
    if (!AllDigits(text)) {
        image[at] = image[at + 1] = image[at + 2] = memmap::kErased;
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

ToneParts toneParts(int tone) {
    if (tone <= 0) return {kNoTone, 0};
    if (tone <= kCtcssTones) return {kCtcss, ClampByte(tone)};
    return {kDcs, ClampByte(tone - kCtcssTones)};
}

// The tone kind the radio's raw tone number suggests, as the radio's own editor keeps it
// (one past the CTCSS tones still counts as CTCSS there).
int16_t kindOfRaw(int raw) { return raw == 0 ? kNoTone : raw <= kCtcssTones + 1 ? kCtcss : kDcs; }

int16_t toneOf(int raw, int kind) {
    if (kind == kCtcss) return static_cast<int16_t>(raw);
    if (kind == kDcs) return static_cast<int16_t>(raw + kCtcssTones);
    return 0;
}

}  // namespace

void EncodeChannel(const Document& doc, RadioImage& image, int bank, int group, int channel) {
    const EntryLocation where = EntryAddress(bank, group, channel);
    if (!where.ok) return;
    const ChannelData& r = doc.Store(bank, group, channel);
    const std::size_t a = where.address;
    if (r.Valid == 1) {
        for (const std::size_t zero : kZeroedBytes) image[a + zero] = 0;
        putFrequency(image, a + e::RxFreq, r.RxFreq);
        const ToneParts rx = toneParts(r.RxTone);
        const ToneParts tx = toneParts(r.TxTone);
        image[a + e::RxTone] = rx.number;
        image[a + e::TxTone] = tx.number;
        image[a + e::Mode] = ClampByte(r.Mode);
        for (const auto& [field, member] : kChannelBits) WriteBits(image, a + field, r.*member);
        WriteBits(image, a + e::TxKind, tx.kind);
        WriteBits(image, a + e::RxKind, rx.kind);
        putFrequency(image, a + e::TxFreq, r.TxFreq);
    }
    // Bits are only ever set: the image is prepared with empty bitmaps, and the VFO's scan
    // bit is its present bit.
    if (r.Valid == 1) WriteBits(image, PresentBit(bank, group, channel), 1);
    if (r.Scan > 0) WriteBits(image, ScanBit(bank, group, channel), 1);
}

void DecodeChannel(Document& doc, const RadioImage& image, int bank, int group, int channel) {
    const EntryLocation where = EntryAddress(bank, group, channel);
    if (!where.ok) return;
    ChannelData& r = doc.Store(bank, group, channel);
    const bool vfo = group == VfoGroup(bank);
    // The scan bit is taken whether or not the slot holds a channel, so a read followed by
    // a write leaves the radio's scan bitmap as it was.
    r.Scan = static_cast<int16_t>(ReadBits(image, ScanBit(bank, group, channel)));
    r.Valid = 0;
    if (!vfo && ReadBits(image, PresentBit(bank, group, channel)) == 0) return;

    const std::size_t a = where.address;
    const std::string rx = frequencyText(image, a + e::RxFreq);
    if (!AllDigits(rx)) {
        // An erased receive frequency is no channel, except in the VFO, which always
        // exists in the radio.
        if (!vfo) return;
        r.RxFreq = kErasedText;
    } else {
        r.RxFreq = rx == "02809000" ? std::string("28") : rx;
    }
    r.Valid = 1;
    r.ChNo = static_cast<int16_t>(channel);
    ++doc.Settings.ChCount[bank][group];

    r.Mode = image[a + e::Mode];
    const uint8_t raw = image[a + e::RxTone];
    const uint8_t rawTx = image[a + e::TxTone];
    for (const auto& [field, member] : kChannelBits) r.*member = static_cast<int16_t>(ReadBits(image, a + field));
    // The editor's tone kinds follow the raw numbers, and are off when tones are off.
    r.TxToneKind = r.ToneOn ? kindOfRaw(rawTx) : int16_t{kNoTone};
    r.RxToneKind = r.ToneOn ? kindOfRaw(raw) : int16_t{kNoTone};
    r.RxTone = toneOf(raw, ReadBits(image, a + e::RxKind));
    r.TxTone = toneOf(rawTx, ReadBits(image, a + e::TxKind));

    const std::string tx = frequencyText(image, a + e::TxFreq);
    r.TxFreq = AllDigits(tx) ? tx : std::string(kErasedText);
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
