// Byte layout of the data file and the channel file, checked against literal offsets.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/files/data_file.h"
#include "core/model/default_document.h"
#include "support/output_digest.h"

namespace rv38 {
namespace {

// One numeric field: where it lives in the record, how wide it is, how to set it.
struct NumField {
    std::string name;
    std::size_t offset;
    std::size_t width;
    // Writes a value into the field. The NUM macro builds this from a member expression and casts
    // the 64-bit value to that member's own type.
    std::function<void(RadioSettings&, int64_t)> set;
};

// The golden table: one field an entry, laid out as the file holds them.
// clang-format off
#define NUM(off, w, expr)                                                   \
    NumField {                                                              \
        #expr, off, w, [=](RadioSettings& s, int64_t v) {                   \
            s.expr = static_cast<std::remove_reference_t<decltype(s.expr)>>(v); \
        }                                                                   \
    }

// Lists every numeric field of the 2077-byte settings record at its absolute byte offset and
// width. Array members are expanded entry by entry below, so the table and the text table must
// together cover each byte exactly once.
std::vector<NumField> numericFields() {
    std::vector<NumField> f = {
        NUM(4, 2, WorkBand),
        NUM(137, 2, Model.InfoCode), NUM(139, 2, Model.BandFlag),
        NUM(160, 2, Model.BandFlag2), NUM(162, 2, Model.InfoLetter),
        NUM(464, 2, Options.BandHigh), NUM(466, 2, Options.OptSpare1),
        NUM(468, 2, Options.HfWorkGroup), NUM(470, 2, Options.HamWorkGroup),
        NUM(472, 2, Options.OptSpare2), NUM(474, 2, Options.BandFlagA),
        NUM(476, 2, Options.BandFlagB), NUM(478, 2, Options.BandFlagC),
        NUM(780, 2, Options.OptSpare3), NUM(782, 2, Options.OptSpare4),
        NUM(784, 2, Options.PubHiCut), NUM(786, 2, Options.PubNbAnl),
        NUM(788, 2, Options.PubEcho), NUM(790, 2, Options.PubAdd10K),
        NUM(792, 2, Options.PubRoger), NUM(794, 2, Options.PubRogerOn),
        NUM(796, 2, Options.CwBeep), NUM(798, 2, Options.CwFreq),
        NUM(800, 2, Options.BeepOn), NUM(802, 2, Options.MicGain),
        NUM(804, 2, Options.Nog), NUM(806, 2, Options.Tot),
        NUM(808, 2, Options.SwrProtect), NUM(810, 2, Options.ScanType),
        NUM(812, 2, Options.OptSpare5), NUM(814, 2, Options.OptSpare6),
        NUM(821, 2, Options.VoltProtectMax), NUM(823, 2, Options.PubMode),
        NUM(825, 2, Options.FmEnable), NUM(827, 2, Options.AmEnable),
        NUM(829, 2, Options.UsbEnable), NUM(831, 2, Options.LsbEnable),
        NUM(833, 2, Options.CwEnable), NUM(835, 2, Options.PaEnable),
        NUM(837, 2, Options.WxChannel), NUM(839, 2, Options.WxAlert),
        NUM(841, 2, Options.WxScan), NUM(843, 2, Options.WxVfo),
        NUM(845, 2, Options.Fin), NUM(847, 2, Options.FreqCh),
        NUM(849, 2, Options.MenuPage), NUM(851, 2, Options.Dim),
        NUM(853, 2, Options.FmDev), NUM(855, 2, Options.AudioTone),
        NUM(857, 2, Options.Agc), NUM(859, 2, Options.PubFlag),
        NUM(861, 2, Options.RfgDisplay), NUM(863, 2, Options.PowerDisplay),
        NUM(865, 2, Options.WxDisplay), NUM(867, 2, Options.CwRx),
        NUM(869, 2, Options.CwBkin), NUM(871, 2, Options.CwOffset),
        NUM(1353, 2, AdjustType), NUM(1355, 2, AsqLevel), NUM(1385, 4, TxOffset),
        NUM(1389, 1, MicType), NUM(1390, 1, RxNrc), NUM(1391, 1, TxGate),
        NUM(1392, 1, RxComp), NUM(1393, 1, VoxLevel), NUM(1394, 1, VoxTime),
        NUM(1395, 1, EchoVol), NUM(1396, 1, EchoTime), NUM(1397, 1, Tdc),
        NUM(1398, 1, TxNrc),
        NUM(2058, 1, HfCurrentMem), NUM(2059, 1, HamCurrentMem),
        NUM(2060, 1, SqlDisplay), NUM(2061, 1, VolDisplay), NUM(2062, 2, WxSql),
        NUM(2064, 1, VoxSpk), NUM(2065, 1, HfDwBand), NUM(2066, 1, HfDwChan),
        NUM(2067, 1, HfDwMode), NUM(2068, 1, HamDwBand), NUM(2069, 1, HamDwChan),
        NUM(2070, 1, HamDwMode), NUM(2071, 1, FinRange), NUM(2072, 1, VolPath),
        NUM(2073, 1, HfPublic), NUM(2074, 1, HamPublic), NUM(2075, 1, FreqStep),
        NUM(2076, 1, ChSave),
    };
    // clang-format on
    for (int i = 0; i < 3; ++i) f.push_back(NUM(static_cast<std::size_t>(1399 + i), 1, SetSpare[i]));
    // RssiCal holds 14 two-byte entries from offset 1357 to 1384, which ends right before the
    // 4-byte TxOffset at 1385. SetSpare fills 1399 to 1401, just before the broadcast table.
    for (int i = 0; i < 14; ++i) f.push_back(NUM(static_cast<std::size_t>(1357 + 2 * i), 2, RssiCal[i]));
    // Two-bank tables interleave the banks at entry (g - 1) * 2 + b, so group 1 of bank 0 comes
    // first, then group 1 of bank 1. CurrentPos runs k from 0 to 15, giving 32 entries at offsets
    // 6 to 69, right before ChCount at 70.
    for (int b = 0; b < 2; ++b) {
        for (int k = 0; k <= 15; ++k)
            f.push_back(NUM(static_cast<std::size_t>(6 + (2 * k + b) * 2), 2, CurrentPos[b][k]));
        for (int g = 1; g <= 15; ++g) {
            // Example: bank 1, group 10 gives e = (9 * 2 + 1) * 2 = 38, so its ChCount is at 108.
            // Each such table spans 60 bytes, so ChCount ends at 129, before ModelName at 130.
            const std::size_t e = static_cast<std::size_t>((g - 1) * 2 + b) * 2;
            f.push_back(NUM(70 + e, 2, ChCount[b][g]));
            f.push_back(NUM(164 + e, 2, Options.GroupValid[b][g]));
            f.push_back(NUM(344 + e, 2, Options.EmgCh1[b][g]));
            f.push_back(NUM(404 + e, 2, Options.EmgCh2[b][g]));
            f.push_back(NUM(480 + e, 2, Options.GroupCh[b][g]));
            f.push_back(NUM(540 + e, 2, Options.DwCh1[b][g]));
            f.push_back(NUM(600 + e, 2, Options.DwCh2[b][g]));
            f.push_back(NUM(660 + e, 2, Options.EmgMode1[b][g]));
            f.push_back(NUM(720 + e, 2, Options.EmgMode2[b][g]));
        }
    }
    for (int k = 1; k <= 8; ++k) {
        // Each of the 8 tone entries takes 60 bytes: 14 steps of tone and length, then two heads
        // at +56 and +58. Tone 8 ends at 873 + 420 + 59 = 1352, just before AdjustType at 1353.
        const std::size_t base = 873 + 60 * static_cast<std::size_t>(k - 1);
        for (int j = 1; j <= 14; ++j) {
            f.push_back(NUM(base + 4 * (j - 1), 2, Tones[k].Step[j].Tone));
            f.push_back(NUM(base + 4 * (j - 1) + 2, 2, Tones[k].Step[j].Length));
        }
        f.push_back(NUM(base + 56, 2, Tones[k].Head1));
        f.push_back(NUM(base + 58, 2, Tones[k].Head2));
    }
    for (int i = 1; i <= 41; ++i) {
        // Each of the 41 broadcast entries takes 16 bytes: Used at +0, an 8-byte Freq at +2
        // (checked separately because it is a double), then Flag12, Bandwidth and ScanAdd. Entry
        // 41 ends at 1402 + 640 + 15 = 2057, just before HfCurrentMem at 2058.
        const std::size_t base = 1402 + 16 * static_cast<std::size_t>(i - 1);
        f.push_back(NUM(base, 2, Broadcast[i].Used));
        f.push_back(NUM(base + 10, 2, Broadcast[i].Flag12));
        f.push_back(NUM(base + 12, 2, Broadcast[i].Bandwidth));
        f.push_back(NUM(base + 14, 2, Broadcast[i].ScanAdd));
    }
    return f;
}

// Like NumField, but for fixed-width text members that are assigned from a string_view.
struct TextField {
    std::string name;
    std::size_t offset;
    std::size_t width;
    std::function<void(RadioSettings&, std::string_view)> set;
};

// clang-format off
#define TXT(off, w, expr) \
    TextField { #expr, off, w, [=](RadioSettings& s, std::string_view t) { s.expr = t; } }

// The fixed-width texts of the record, plus GroupName expanded per bank and group.
std::vector<TextField> textFields() {
    std::vector<TextField> f = {
        TXT(0, 4, DataVersion),       TXT(130, 7, Model.ModelName), TXT(141, 8, Model.MadeDate),
        TXT(149, 5, Model.InfoVersion), TXT(154, 6, Model.ModelShort),
        TXT(816, 5, Options.PowerOnText),
    };
    // clang-format on
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= 15; ++g) {
            // Group names are 4 bytes each and use the same bank interleaving from offset 224, so
            // they end at 343, just before EmgCh1 at 344.
            f.push_back(TXT(224 + static_cast<std::size_t>((g - 1) * 2 + b) * 4, 4, Options.GroupName[b][g]));
        }
    }
    return f;
}

// A zeroed record: blank texts written as zero bytes so every field's bytes stand out.
RadioSettings zeroed() {
    RadioSettings s;
    // Setting each text to width zero bytes makes the record encode to all zeros, which the layout
    // test uses as its baseline.
    for (auto& t : textFields()) t.set(s, std::string(t.width, '\0'));
    return s;
}

TEST(DataFileLayout, EveryFieldAtItsOffsetAndNowhereElse) {
    // Each byte of the record gets one owner. claim fails on any byte taken twice, and the last
    // loop fails on any byte no field took, so the tables must tile the record exactly.
    std::vector<int> owner(2077, -1);
    auto claim = [&](std::size_t offset, std::size_t width, int id, const std::string& name) {
        for (std::size_t i = offset; i < offset + width; ++i) {
            // An ASSERT inside the lambda only returns from the lambda, so a field running past
            // the end stops its own claim but not the rest of the test.
            ASSERT_LT(i, owner.size()) << name;
            EXPECT_EQ(owner[i], -1) << name << " overlaps at byte " << i;
            owner[i] = id;
        }
    };
    const Bytes baseline = EncodeSettingsRecord(zeroed());
    ASSERT_EQ(baseline.size(), 2077u);
    EXPECT_EQ(baseline, Bytes(2077, 0));

    int id = 0;
    for (const auto& field : numericFields()) {
        RadioSettings s = zeroed();
        // The value fills every byte of its width. 1-byte fields get 0xA5. 2-byte fields get -2 -
        // id, so id 0 is stored as FE FF. 4-byte fields get 0x12345678 + id. A wrong offset, width
        // or byte order then changes the bytes.
        const int64_t value = field.width == 1 ? 0xA5 : field.width == 2 ? -2 - id : 0x12345678 + id;
        field.set(s, value);
        const Bytes bytes = EncodeSettingsRecord(s);
        Bytes expected = baseline;
        for (std::size_t i = 0; i < field.width; ++i) {
            // The expected record is the baseline with the value written little-endian at the
            // field's offset and every other byte unchanged.
            expected[field.offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        }
        EXPECT_EQ(bytes, expected) << field.name;
        // Decoding the encoded bytes must give back the same settings, so each field also
        // round-trips.
        EXPECT_EQ(*DecodeSettingsRecord(bytes), s) << field.name;
        claim(field.offset, field.width, id++, field.name);
    }
    for (const auto& field : textFields()) {
        RadioSettings s = zeroed();
        // Eight bytes, including a zero byte and a byte above ASCII, are cut to the field's width,
        // so the texts must be copied as raw bytes rather than stopping at a zero.
        const std::string text = std::string("Ab\0Z\xB0Q7x", field.width);
        field.set(s, text);
        const Bytes bytes = EncodeSettingsRecord(s);
        Bytes expected = baseline;
        std::memcpy(expected.data() + field.offset, text.data(), field.width);
        EXPECT_EQ(bytes, expected) << field.name;
        EXPECT_EQ(*DecodeSettingsRecord(bytes), s) << field.name;
        claim(field.offset, field.width, id++, field.name);
    }
    // Freq is a double, so its 8 stored bytes are copied back and compared as a number. It sits at
    // +2 in each 16-byte entry, between Used and Flag12.
    for (int i = 1; i <= 41; ++i) {
        RadioSettings s = zeroed();
        s.Broadcast[i].Freq = 162.55;
        const Bytes bytes = EncodeSettingsRecord(s);
        const std::size_t at = 1402 + 16 * static_cast<std::size_t>(i - 1) + 2;
        double stored = 0;
        std::memcpy(&stored, bytes.data() + at, 8);  // the machines we build for are little-endian
        EXPECT_EQ(stored, 162.55);
        claim(at, 8, id++, "Broadcast.Freq");
    }
    for (std::size_t i = 0; i < owner.size(); ++i) EXPECT_NE(owner[i], -1) << "byte " << i << " unclaimed";
}

TEST(DataFileLayout, ChannelRecordFieldsAtTheirOffsets) {
    ChannelData c;
    // Each 16-bit field gets distinct high and low bytes, so a swapped or misplaced field shows in
    // the 66-byte record read back through the little-endian helpers below.
    c.ChNo = 0x0102;
    c.Valid = 0x0304;
    c.Scan = 0x0506;
    c.RxFreq = "28015000";
    // A text value with an embedded zero byte must still be stored as all 8 bytes.
    c.SpareFreq = std::string("2714\0 99", 8);
    c.Spare = -1;
    c.Mode = 5;
    c.RxTone = 142;
    c.TxTone = 39;
    c.HiCut = 0x0A0B;
    c.NbAnl = 0x0C0D;
    c.Echo = 0x0E0F;
    c.Add10K = 0x1011;
    c.Busy = 0x1213;
    c.Roger = 0x1415;
    c.RogerOn = 0x1617;
    c.RepOn = 0x1819;
    c.RepShift = 0x1A1B;
    c.ToneOn = 0x1C1D;
    c.Public = 0x1E1F;
    c.TxToneKind = 0x2021;
    c.RxToneKind = 0x2223;
    c.TxFreq = "271250  ";
    c.UkEnable = 0x2425;
    std::array<uint8_t, 66> bytes{};
    EncodeChannelRecord(c, bytes);

    auto i16 = [&](std::size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
    auto text = [&](std::size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 8); };
    EXPECT_EQ(i16(0), 0x0102);
    EXPECT_EQ(i16(2), 0x0304);
    EXPECT_EQ(i16(4), 0x0506);
    EXPECT_EQ(text(6), "28015000");
    EXPECT_EQ(text(14), std::string("2714\0 99", 8));
    EXPECT_EQ(i16(22), -1);
    EXPECT_EQ(i16(24), 5);
    EXPECT_EQ(i16(26), 142);
    EXPECT_EQ(i16(28), 39);
    // The thirteen fields from HiCut to RxToneKind fill consecutive 2-byte slots from 30 to 55,
    // right before TxFreq at 56.
    const int16_t flags[] = {0x0A0B, 0x0C0D, 0x0E0F, 0x1011, 0x1213, 0x1415, 0x1617,
                             0x1819, 0x1A1B, 0x1C1D, 0x1E1F, 0x2021, 0x2223};
    for (std::size_t k = 0; k < std::size(flags); ++k) EXPECT_EQ(i16(30 + 2 * k), flags[k]) << k;
    EXPECT_EQ(text(56), "271250  ");
    EXPECT_EQ(i16(64), 0x2425);
    // Decoding the same 66 bytes must rebuild the channel exactly.
    EXPECT_EQ(DecodeChannelRecord(bytes), c);
}

// Makes one channel at each (bank, group, slot), all on the same frequency. MakeChannel also keeps
// ChCount up to date.
Document withChannels(std::initializer_list<std::tuple<int, int, int>> slots) {
    Document doc;
    for (auto [bank, group, ch] : slots) MakeChannel(doc, bank, group, ch, "28.015000");
    return doc;
}

Document decode(const Bytes& data, const Bytes& channels) {
    Document doc;
    doc.Settings = *DecodeSettingsRecord(data);
    DecodeChannelFile(channels, doc);
    return doc;
}

TEST(DataFile, GapsAreSavedUpToTheHighestProgrammedSlot) {
    // Group 1 of bank 0 gets slots 1, 41 and 46, leaving gaps. Slot 20 in one gap holds leftover
    // text but is not valid.
    Document doc = withChannels({{0, 1, 1}, {0, 1, 41}, {0, 1, 46}, {1, 10, 99}});
    doc.Store(0, 1, 20).RxFreq = "stale";  // a deleted channel's leftovers in a gap
    ASSERT_EQ(doc.Settings.ChCount[0][1], 3);

    const Bytes data = EncodeDataFile(doc);
    const Bytes channels = EncodeChannelFile(doc);
    // The saved count is the highest programmed slot, not the channel count. The channel file
    // therefore holds 46 records for this group and 99 for bank 1's memory group, 66 bytes each,
    // gap slots included.
    EXPECT_EQ(data[70], 46);                           // bank 0 group 1: highest slot
    EXPECT_EQ(data[70 + ((10 - 1) * 2 + 1) * 2], 99);  // bank 1 memory group
    EXPECT_EQ(channels.size(), (46u + 99u) * 66u);

    const Document back = decode(data, channels);
    // The round trip restores everything, including slot 20's leftover text, because gap records
    // are written whole. ChCount is recounted as the programmed slots, 3 and 1.
    EXPECT_EQ(back, doc);
    EXPECT_EQ(back.Settings.ChCount[0][1], 3);
    EXPECT_EQ(back.Settings.ChCount[1][10], 1);
}

TEST(DataFile, WithoutGapsTheCountsAreTheChannelCounts) {
    // With no gaps the highest slot equals the channel count, so the data file is just the
    // settings record. An empty document writes no channel records.
    const Document doc = withChannels({{0, 2, 1}, {0, 2, 2}, {0, 2, 3}});
    const Bytes data = EncodeDataFile(doc);
    EXPECT_EQ(data, EncodeSettingsRecord(doc.Settings));
    EXPECT_EQ(EncodeChannelFile(Document{}).size(), 0u);
}

TEST(DataFile, RecordsForSlotsTheRadioLacksAreReadAndSkipped) {
    // As a file written with channels 41..46 made in the HAM VFO group and in a HAM group
    // that does not exist: the records are there, in order, and must not shift the rest.
    Document source;
    // The counts ask for 6 records for the 1-slot group 11, 6 for group 12 and 2 for group 13,
    // neither of which bank 1 has. Fourteen records follow in that order.
    source.Settings.ChCount[1][11] = 6;
    source.Settings.ChCount[1][12] = 6;
    source.Settings.ChCount[1][13] = 2;
    Bytes channels;
    auto add = [&](int16_t chNo, const char* freq) {
        ChannelData c;
        c.ChNo = chNo;
        c.Valid = 1;
        c.RxFreq = freq;
        std::array<uint8_t, 66> record{};
        EncodeChannelRecord(c, record);
        channels.insert(channels.end(), record.begin(), record.end());
    };
    for (int i = 0; i < 6; ++i) add(static_cast<int16_t>(i + 1), "vfo");
    for (int i = 0; i < 6; ++i) add(static_cast<int16_t>(41 + i), "ghost");
    add(1, "ghost13");
    add(2, "ghost13");

    Document doc;
    doc.Settings = source.Settings;
    DecodeChannelFile(channels, doc);
    // Only slot 1 of group 11 is kept, its text padded with spaces to 8 bytes. ChCount is
    // recounted from what was kept, so the surplus records leave neither counts nor store entries.
    EXPECT_EQ(doc.Store(1, 11, 1).RxFreq.str(), "vfo     ");
    EXPECT_EQ(doc.Settings.ChCount[1][11], 1);
    EXPECT_EQ(doc.Settings.ChCount[1][12], 0);
    EXPECT_EQ(doc.Settings.ChCount[1][13], 0);
    EXPECT_EQ(doc.Store(1, 12, 1), ChannelData{});
    EXPECT_EQ(EncodeChannelFile(doc).size(), 66u);  // only the VFO survives a save
}

TEST(DataFile, ShortChannelFileLeavesTheMissingSlotsCleared) {
    const Document full = withChannels({{0, 1, 1}, {0, 1, 2}, {0, 2, 1}});
    Bytes channels = EncodeChannelFile(full);
    // The file is cut after the first full 66-byte record and 30 bytes of the second, so the
    // partial record is not taken.
    channels.resize(66 + 30);  // the first record and part of the second

    Document doc;
    // Stale valid slots in the target document: one in a group the file covers and one in a group
    // it does not.
    doc.Store(0, 2, 1).Valid = 1;  // leftovers of an earlier document must not survive
    doc.Store(0, 5, 9).Valid = 1;
    doc.Settings = *DecodeSettingsRecord(EncodeDataFile(full));
    DecodeChannelFile(channels, doc);
    // Only slot 1 of group 1 arrived whole. Every other slot is cleared to a default ChannelData,
    // and the counts reflect only what was read.
    EXPECT_EQ(doc.Store(0, 1, 1), full.Store(0, 1, 1));
    EXPECT_EQ(doc.Store(0, 1, 2), ChannelData{});
    EXPECT_EQ(doc.Store(0, 2, 1), ChannelData{});
    EXPECT_EQ(doc.Store(0, 5, 9), ChannelData{});
    EXPECT_EQ(doc.Settings.ChCount[0][1], 1);
    EXPECT_EQ(doc.Settings.ChCount[0][2], 0);
}

TEST(DataFile, CountRangeAndShortRecord) {
    // Counts from 0 to 99, the size of the largest group, are in range. Negative or larger values
    // are not.
    for (int count : {0, 1, 60, 99}) EXPECT_TRUE(IsChannelCountInRange(count)) << count;
    for (int count : {-1, 100, 32767, -32768}) EXPECT_FALSE(IsChannelCountInRange(count)) << count;
    // The settings record needs at least 2077 bytes, and a longer buffer is still accepted.
    EXPECT_FALSE(DecodeSettingsRecord(Bytes(2076, 0)).has_value());
    EXPECT_TRUE(DecodeSettingsRecord(Bytes(2078, 0)).has_value());
}

// Files of many documents, and documents of many files, pinned to digests recorded when
// the file codec was known to be right, so a rewrite cannot change a single byte
// unnoticed. Documents are random or rough (gaps, odd Valid values, texts that are no
// frequency); files to decode are random, mostly decimal or written and then damaged,
// short or long, with counts in range and a few beyond it, and are decoded over a rough
// document, whose leftovers must not survive.
constexpr unsigned kDigestSeeds = 300;

TEST(DataFile, EncodingGivesTheRecordedFiles) {
    test::Digest digest;
    for (unsigned seed = 1; seed <= kDigestSeeds; ++seed) {
        const Document doc = seed % 2 ? test::RoughDocument(seed) : test::RandomDocument(seed);
        digest.bytes(EncodeDataFile(doc));
        digest.bytes(EncodeChannelFile(doc));
    }
    EXPECT_EQ(digest.result(), 0x3BA867E103C56222ull);
}

TEST(DataFile, DecodingGivesTheRecordedDocuments) {
    test::Digest digest;
    test::DocumentDigest documents(digest);
    for (unsigned seed = 1; seed <= kDigestSeeds; ++seed) {
        // Kind 2 starts from the files of a rough document. The other kinds start from a
        // zero-filled data file and no channel file. Every kind then goes through Scramble.
        const int kind = static_cast<int>(seed % 3);
        test::Wild w(seed);
        Bytes data(layout::kDataFileSize);
        Bytes channels;
        if (kind == 2) {
            const Document written = test::RoughDocument(seed);
            data = EncodeDataFile(written);
            channels = EncodeChannelFile(written);
        }
        test::Scramble(w, data, kind);
        std::size_t records = 0;
        // Each per-group count is rewritten little-endian. Kind 2 keeps a written count between -2
        // and 130. Otherwise a new count is drawn, usually 0 to 99 but sometimes -2 to 130, so
        // some counts fall out of range.
        for (std::size_t k = 0; k < 2 * kMaxGroups; ++k) {
            const std::size_t at = layout::ChCount + 2 * k;
            int count = static_cast<int16_t>(data[at] | data[at + 1] << 8);
            if (kind != 2 || count < -2 || count > 130)
                count = w.chance(5) ? static_cast<int>(w.below(133)) - 2 : static_cast<int>(w.below(100));
            data[at] = static_cast<uint8_t>(count & 0xFF);
            data[at + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
            records += static_cast<std::size_t>(std::max(count, 0));
        }
        // Non-written kinds get a channel file sized to exactly the positive counts' records,
        // before it too is scrambled.
        if (kind != 2) channels.resize(records * layout::kChannelRecordSize);
        test::Scramble(w, channels, kind);
        // Sometimes the channel file is cut short or padded with zero bytes, up to 199 past its
        // size.
        if (w.chance(30)) channels.resize(w.below(static_cast<uint32_t>(channels.size() + 200)));

        // Decoding over a differently seeded rough document checks that none of its contents leak
        // into the result.
        Document doc = test::RoughDocument(seed + 1000);
        doc.Settings = *DecodeSettingsRecord(data);
        DecodeChannelFile(channels, doc);
        documents.add(doc);
    }
    EXPECT_EQ(digest.result(), 0x4A82C7D3EC4DC426ull);
}

}  // namespace
}  // namespace rv38
