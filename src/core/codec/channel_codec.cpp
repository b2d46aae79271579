#include "core/codec/channel_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string_view>

#include "core/app/app_context.h"
#include "core/codec/image_bytes.h"
#include "core/codec/settings_codec.h"
#include "core/model/document.h"
#include "core/model/tones.h"

namespace rv38 {

namespace e = memmap::entry;

namespace {

// The radio keeps a tone as its kind (ToneKind's values) and the number within the kind.
constexpr uint8_t kindBits(ToneKind kind) { return static_cast<uint8_t>(kind); }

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
// Bytes of an entry that go out as 0, and bytes built from bit fields on a 0 byte.
constexpr std::size_t kZeroBytes[] = {e::Zero3, e::Zero4, e::Zero8};
constexpr std::size_t kBitFieldBytes[] = {e::Flags, e::RogerByte, e::ShiftByte};

// An entry is taken apart from a copy of its 16 bytes: as far as the compiler knows, a
// document field written could change any byte of the image, which would then be read
// again after every field.
using Entry = std::array<uint8_t, memmap::kEntrySize>;

Entry entryOf(const RadioImage& image, std::size_t address) {
    const RadioImage::ConstEntryBytes bytes = image.Entry(address);
    Entry entry;
    std::copy(bytes.begin(), bytes.end(), entry.begin());
    return entry;
}

// A stored frequency text is handled as one 64-bit word, its first character in the
// lowest byte, so that its eight digits are checked, packed and unpacked without a loop
// over characters (and without the stalls of writing a text byte by byte and reading it
// back whole).
using StoredText = std::array<char, 8>;
constexpr uint64_t kEachByte = 0x0101010101010101;

constexpr uint64_t wordOf(const StoredText& text) {
    const auto word = std::bit_cast<uint64_t>(text);
    if constexpr (std::endian::native == std::endian::little) return word;
    uint64_t reversed = 0;
    for (std::size_t i = 0; i < sizeof word; ++i) reversed = reversed << 8 | (word >> (8 * i) & 0xFF);
    return reversed;
}
constexpr StoredText textOf(uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) word = wordOf(std::bit_cast<StoredText>(word));
    return std::bit_cast<StoredText>(word);
}
constexpr StoredText storedText(std::string_view text) {
    StoredText chars{};
    std::copy_n(text.begin(), std::min(text.size(), chars.size()), chars.begin());
    return chars;
}

// The stored text of a frequency the radio holds erased.
constexpr StoredText kErasedText = storedText("FFFFFFFF");
// A receive frequency the radio holds as 028090, which the document keeps as "28".
constexpr uint64_t kReadAs28 = wordOf(storedText("02809000"));
constexpr std::string_view kReadAs28Kept = "28";

// Whether every byte of the word is a digit '0'..'9' (0x30..0x39): its high half is 3, and
// adding 6 to it does not carry into the high half.
constexpr bool allDigits(uint64_t word) {
    constexpr uint64_t kHighHalves = 0xF0 * kEachByte;
    constexpr uint64_t kDigitHigh = '0' * kEachByte;
    return (word & kHighHalves) == kDigitHigh && ((word + 6 * kEachByte) & kHighHalves) == kDigitHigh;
}

// A stored text as the radio's frequencies count it: up to its trailing blanks and its
// first NUL, made up to eight characters with '0's (so a blank field is frequency 0).
StoredText madeUpWithZeros(StoredText text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    length = static_cast<std::size_t>(std::find(text.begin(), text.begin() + length, '\0') - text.begin());
    std::fill(text.begin() + length, text.end(), '0');
    return text;
}

// Three BCD bytes, least significant pair first, from a stored frequency text made up with
// zeros: the first six of its eight digits travel (100 Hz resolution). A text that is not
// all digits ("FFFFFFFF" among them) is sent erased. Eight digits, the usual text, are
// made up already.
void putFrequency(RadioImage::EntryBytes entry, std::size_t at, const FixedText<8>& field) {
    uint64_t word = wordOf(field.bytes);
    if (!allDigits(word)) word = wordOf(madeUpWithZeros(field.bytes));
    if (!allDigits(word)) {
        entry[at] = entry[at + 1] = entry[at + 2] = memmap::kErased;
        return;
    }
    // Digit values, then digits k and k + 1 as one byte, the first in the high half.
    const uint64_t digits = word - '0' * kEachByte;
    auto pair = [digits](int k) {
        return static_cast<uint8_t>((digits >> (8 * k) & 0x0F) << 4 | (digits >> (8 * k + 8) & 0x0F));
    };
    entry[at + 2] = pair(0);
    entry[at + 1] = pair(2);
    entry[at + 0] = pair(4);
}

// The frequency text of three entry bytes ("28015000") as a word; nothing when a byte is
// no pair of decimal digits (an erased frequency). Each half-byte becomes a character
// '0' + its value, which is a digit exactly when the half-byte is 0..9.
std::optional<uint64_t> frequencyWord(const Entry& entry, std::size_t at) {
    const uint8_t pairs[] = {entry[at + 2], entry[at + 1], entry[at]};
    uint64_t digits = 0;
    for (std::size_t k = 0; k < std::size(pairs); ++k) {
        digits |= uint64_t{static_cast<uint8_t>(pairs[k] >> 4)} << (16 * k);
        digits |= uint64_t{static_cast<uint8_t>(pairs[k] & 0x0F)} << (16 * k + 8);
    }
    const uint64_t word = digits + '0' * kEachByte;
    if (!allDigits(word)) return std::nullopt;
    return word;
}

struct ToneParts {
    uint8_t kind;
    uint8_t number;
};

ToneParts toneParts(int tone) {
    switch (KindOfTone(tone)) {
        case ToneKind::Off: return {kindBits(ToneKind::Off), 0};
        case ToneKind::Ctcss: return {kindBits(ToneKind::Ctcss), ClampByte(tone)};
        case ToneKind::Dcs: break;
    }
    return {kindBits(ToneKind::Dcs), ClampByte(tone - kCtcssToneCount)};
}

int16_t toneOf(int raw, int kind) {
    if (kind == kindBits(ToneKind::Ctcss)) return static_cast<int16_t>(raw);
    if (kind == kindBits(ToneKind::Dcs)) return static_cast<int16_t>(raw + kCtcssToneCount);
    return 0;
}

void encodeSlot(const ChannelData& r, RadioImage& image, const RadioSlot& slot) {
    if (r.Valid == 1) {
        const RadioImage::EntryBytes entry = image.Entry(slot.entry);  // byte 15 keeps what it held
        for (const std::size_t zero : kZeroBytes) entry[zero] = 0;
        putFrequency(entry, e::RxFreq, r.RxFreq);
        const ToneParts rx = toneParts(r.RxTone);
        const ToneParts tx = toneParts(r.TxTone);
        entry[e::RxTone] = rx.number;
        entry[e::TxTone] = tx.number;
        entry[e::Mode] = ClampByte(r.Mode);
        // The bit fields are put together in a local entry, then their bytes copied: the
        // compiler keeps a local in registers, where a byte of the image would have to be
        // written back before each field is read, in case it was the field.
        Entry fields{};
        for (const auto& [field, member] : kChannelBits) WriteBits(fields, field, r.*member);
        WriteBits(fields, e::TxKind, tx.kind);
        WriteBits(fields, e::RxKind, rx.kind);
        for (const std::size_t byte : kBitFieldBytes) entry[byte] = fields[byte];
        putFrequency(entry, e::TxFreq, r.TxFreq);
    }
    // Bits are only ever set: the image is prepared with empty bitmaps, and the VFO's scan
    // bit is its present bit.
    if (r.Valid == 1) WriteBits(image, slot.present, 1);
    if (r.Scan > 0) WriteBits(image, slot.scan, 1);
}

void decodeSlot(Document& doc, const RadioImage& image, const RadioSlot& slot) {
    ChannelData& r = doc.Store.AllSlots()[slot.store];
    // The scan bit is taken whether or not the slot holds a channel, so a read followed by
    // a write leaves the radio's scan bitmap as it was.
    r.Scan = static_cast<int16_t>(ReadBits(image, slot.scan));
    r.Valid = 0;
    if (!slot.vfo && ReadBits(image, slot.present) == 0) return;

    const Entry entry = entryOf(image, slot.entry);
    const auto rx = frequencyWord(entry, e::RxFreq);
    if (!rx) {
        // An erased receive frequency is no channel, except in the VFO, which always
        // exists in the radio.
        if (!slot.vfo) return;
        r.RxFreq.bytes = kErasedText;
    } else if (*rx == kReadAs28) {
        r.RxFreq = kReadAs28Kept;
    } else {
        r.RxFreq.bytes = textOf(*rx);
    }
    r.Valid = 1;
    r.ChNo = static_cast<int16_t>(slot.channel);
    ++doc.Settings.ChCount[slot.bank][slot.group];

    r.Mode = entry[e::Mode];
    const uint8_t raw = entry[e::RxTone];
    const uint8_t rawTx = entry[e::TxTone];
    for (const auto& [field, member] : kChannelBits) r.*member = static_cast<int16_t>(ReadBits(entry, field));
    r.RxTone = toneOf(raw, ReadBits(entry, e::RxKind));
    r.TxTone = toneOf(rawTx, ReadBits(entry, e::TxKind));
    // The editor's tone kinds are those of the tones the image holds (a DCS code stays DCS
    // however small its number), and off while tones are off.
    auto kindOf = [&](int tone) { return static_cast<int16_t>(r.ToneOn ? KindOfTone(tone) : ToneKind::Off); };
    r.RxToneKind = kindOf(r.RxTone);
    r.TxToneKind = kindOf(r.TxTone);

    const auto tx = frequencyWord(entry, e::TxFreq);
    r.TxFreq.bytes = tx ? textOf(*tx) : kErasedText;
}

}  // namespace

void EncodeChannel(const Document& doc, RadioImage& image, int bank, int group, int channel) {
    if (const auto slot = RadioSlotOf(bank, group, channel)) encodeSlot(doc.Store(bank, group, channel), image, *slot);
}

void DecodeChannel(Document& doc, const RadioImage& image, int bank, int group, int channel) {
    if (const auto slot = RadioSlotOf(bank, group, channel)) decodeSlot(doc, image, *slot);
}

void EncodeAll(const Document& doc, RadioImage& image) {
    const std::span<const ChannelData> channels = doc.Store.AllSlots();
    for (const RadioSlot& slot : RadioSlots()) encodeSlot(channels[slot.store], image, slot);
    EncodeSettings(doc.Settings, image);
    EncodeTones(doc.Settings, image);
    EncodeBroadcast(doc.Settings, image);
}

void DecodeDocument(const RadioImage& image, Document& doc) {
    DecodeSettings(image, doc.Settings);
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) doc.Settings.ChCount[bank][group] = 0;
    }
    for (const RadioSlot& slot : RadioSlots()) decodeSlot(doc, image, slot);
    DecodeTones(image, doc.Settings);
    DecodeBroadcast(image, doc.Settings);
}

void DecodeAll(AppContext& app, const RadioImage& image) {
    DecodeDocument(image, app.Live);
    app.BandText = BandTextOf(app.Live.Settings.WorkBand);
    ReadBandLimits(app);
}

}  // namespace rv38
