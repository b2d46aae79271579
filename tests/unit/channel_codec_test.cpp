#include <gtest/gtest.h>

#include "core/codec/channel_codec.h"
#include "core/codec/memory_map.h"
#include "core/model/default_document.h"
#include "core/model/tones.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/output_digest.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

std::vector<uint8_t> at(const RadioImage& image, std::size_t address, std::size_t count) {
    return {image.bytes.begin() + static_cast<std::ptrdiff_t>(address),
            image.bytes.begin() + static_cast<std::ptrdiff_t>(address + count)};
}

TEST(RadioImage, PreparationErasesEntriesZeroesBitmapsAndKeepsTheRest) {
    RadioImage image;
    image.bytes.fill(0x5A);
    image.Prepare();
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[25343], 0xFF);
    EXPECT_EQ(image[25344], 0x00);
    EXPECT_EQ(image[26623], 0x00);
    EXPECT_EQ(image[26624], 0x5A);
    EXPECT_EQ(image[27072], 0x5A);
}

TEST(ChannelCodec, EntryAddressesOfEveryGroupKind) {
    struct Case {
        int bank, group, channel;
        std::size_t address;
    };
    const Case cases[] = {
        {0, 1, 1, 0},       {0, 1, 60, 944},   {0, 12, 1, 10560}, {0, 13, 1, 11520},  {0, 13, 60, 12464},
        {1, 1, 1, 12480},   {1, 9, 60, 21104}, {0, 14, 1, 22080}, {0, 14, 99, 23648}, {1, 10, 1, 23680},
        {1, 10, 99, 25248}, {0, 15, 1, 25280}, {1, 11, 1, 25296},
    };
    for (const auto& c : cases) {
        const EntryLocation where = EntryAddress(c.bank, c.group, c.channel);
        EXPECT_TRUE(where.ok);
        EXPECT_EQ(where.address, c.address) << c.bank << "/" << c.group << "/" << c.channel;
    }
    for (auto [b, g, c] : {std::tuple{1, 12, 1}, {0, 1, 61}, {0, 15, 2}, {1, 10, 100}}) {
        EXPECT_FALSE(EntryAddress(b, g, c).ok);
    }
}

TEST(ChannelCodec, BitmapBitsOfEveryGroupKind) {
    struct Case {
        int bank, group, channel;
        std::size_t present, scan;
        uint8_t mask;
    };
    const Case cases[] = {
        {0, 1, 1, 25344, 25600, 0x01},   {0, 1, 9, 25345, 25601, 0x01},   {0, 1, 60, 25351, 25607, 0x08},
        {0, 13, 60, 25447, 25703, 0x08}, {1, 1, 1, 25472, 25728, 0x01},   {1, 9, 60, 25543, 25799, 0x08},
        {0, 14, 1, 26016, 26048, 0x01},  {0, 14, 99, 26028, 26060, 0x04}, {1, 10, 99, 26044, 26076, 0x04},
        {0, 15, 1, 25456, 25456, 0x01},  {1, 11, 1, 25552, 25552, 0x01},
    };
    for (const auto& c : cases) {
        const memmap::Bit present = PresentBit(c.bank, c.group, c.channel);
        const memmap::Bit scan = ScanBit(c.bank, c.group, c.channel);
        EXPECT_EQ(present.address, c.present) << c.bank << "/" << c.group << "/" << c.channel;
        EXPECT_EQ(scan.address, c.scan) << c.bank << "/" << c.group << "/" << c.channel;
        EXPECT_EQ(present.mask(), c.mask);
        EXPECT_EQ(scan.mask(), c.mask);
    }
}

// One programmed channel in bank 0 group 1 slot 1, encoded into a prepared image.
RadioImage encodeOne(const ChannelData& channel, int bank = 0, int group = 1, int slot = 1) {
    Document doc;
    doc.Store(bank, group, slot) = channel;
    RadioImage image;
    image.Prepare();
    EncodeChannel(doc, image, bank, group, slot);
    return image;
}

ChannelData programmed() {
    ChannelData c;
    c.Valid = 1;
    c.ChNo = 1;
    c.RxFreq = "28015000";
    c.TxFreq = "28015000";
    return c;
}

TEST(ChannelCodec, FrequencyBytes) {
    struct Case {
        std::string stored;
        std::vector<uint8_t> bytes;
        std::string readBack;
    };
    const Case cases[] = {
        {"28015000", {0x50, 0x01, 0x28}, "28015000"},
        {"27601250", {0x12, 0x60, 0x27}, "27601200"},  // 100 Hz resolution
        {"271250  ", {0x50, 0x12, 0x27}, "27125000"},  // typed in the editor: four decimals
        {std::string("2801\0xyz", 8), {0x00, 0x01, 0x28}, "28010000"},
        {"        ", {0x00, 0x00, 0x00}, "00000000"},  // blank is frequency 0
        {"FFFFFFFF", {0xFF, 0xFF, 0xFF}, ""},          // no frequency
        {"28.01500", {0xFF, 0xFF, 0xFF}, ""},          // not digits: erased
        {"-2801500", {0xFF, 0xFF, 0xFF}, ""},
        {"ABCDEF00", {0xFF, 0xFF, 0xFF}, ""},
    };
    for (const auto& c : cases) {
        ChannelData ch = programmed();
        ch.RxFreq = c.stored;
        ch.TxFreq = c.stored;
        const RadioImage image = encodeOne(ch);
        EXPECT_EQ(at(image, 0, 3), c.bytes) << c.stored;
        EXPECT_EQ(at(image, 12, 3), c.bytes) << c.stored;
        EXPECT_EQ(image[25344] & 1, 1) << "present bit set even for an erased frequency";

        Document back;
        DecodeChannel(back, image, 0, 1, 1);
        const ChannelData& r = back.Store(0, 1, 1);
        if (c.readBack.empty()) {
            EXPECT_EQ(r.Valid, 0) << c.stored;
            EXPECT_EQ(back.Settings.ChCount[0][1], 0) << c.stored;
        } else {
            EXPECT_EQ(r.Valid, 1) << c.stored;
            EXPECT_EQ(r.RxFreq.str(), c.readBack) << c.stored;
            EXPECT_EQ(r.TxFreq.str(), c.readBack) << c.stored;
            EXPECT_EQ(back.Settings.ChCount[0][1], 1) << c.stored;
        }
    }
}

TEST(ChannelCodec, DecodedFrequencyOddities) {
    RadioImage image;
    image.Prepare();
    image[25344] = 0x03;                                // slots 1 and 2 present
    image[0] = 0x90, image[1] = 0x80, image[2] = 0x02;  // 02809000 reads as "28"
    image[12] = 0x50, image[13] = 0x01, image[14] = 0x28;
    image[16] = 0x50, image[17] = 0x01, image[18] = 0x28;  // slot 2: transmit erased
    Document doc;
    doc.Store(0, 1, 2).TxFreq = "27000000";  // a previous document's value must not survive
    DecodeChannel(doc, image, 0, 1, 1);
    DecodeChannel(doc, image, 0, 1, 2);
    EXPECT_EQ(doc.Store(0, 1, 1).RxFreq.str(), "28      ");
    EXPECT_EQ(doc.Store(0, 1, 2).RxFreq.str(), "28015000");
    EXPECT_EQ(doc.Store(0, 1, 2).TxFreq.str(), "FFFFFFFF");
}

TEST(ChannelCodec, TonesAndKinds) {
    struct Case {
        int16_t rxTone, txTone;
        uint8_t rxNumber, txNumber;
        int rxKindBits, txKindBits;  // bits 4-5 of offset 11, bits 5-6 of offset 10
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},    {1, 38, 1, 38, 1, 1},    {39, 142, 1, 104, 2, 2},
        {38, 39, 38, 1, 1, 2}, {-5, 200, 0, 162, 0, 2},
    };
    for (const auto& c : cases) {
        ChannelData ch = programmed();
        ch.RxTone = c.rxTone;
        ch.TxTone = c.txTone;
        ch.ToneOn = 1;
        const RadioImage image = encodeOne(ch);
        EXPECT_EQ(image[5], c.rxNumber) << c.rxTone;
        EXPECT_EQ(image[7], c.txNumber) << c.txTone;
        EXPECT_EQ((image[11] >> 4) & 3, c.rxKindBits) << c.rxTone;
        EXPECT_EQ((image[10] >> 5) & 3, c.txKindBits) << c.txTone;
        Document back;
        DecodeChannel(back, image, 0, 1, 1);
        EXPECT_EQ(back.Store(0, 1, 1).RxTone, std::max<int16_t>(c.rxTone, 0)) << c.rxTone;
        EXPECT_EQ(back.Store(0, 1, 1).TxTone, c.txTone) << c.txTone;
    }

    // The editor's kind is the kind of the tone the image holds: DCS code 1 (tone 39, D023N)
    // is DCS, though its stored number is one a CTCSS tone could have.
    struct Raw {
        uint8_t number;
        int kindBits;
        int toneOn;
        int16_t tone, editorKind;
    };
    const Raw raws[] = {
        {39, 1, 1, 39, 2}, {40, 1, 1, 40, 2}, {1, 2, 1, 39, 2}, {40, 2, 1, 78, 2},   {38, 1, 1, 38, 1},
        {5, 1, 0, 5, 0},   {5, 3, 1, 0, 0},   {0, 0, 1, 0, 0},  {104, 2, 1, 142, 2},
    };
    for (const auto& r : raws) {
        RadioImage image = encodeOne(programmed());
        image[5] = r.number;
        image[11] = static_cast<uint8_t>((image[11] & ~0x38) | r.kindBits << 4 | r.toneOn << 3);
        Document back;
        DecodeChannel(back, image, 0, 1, 1);
        EXPECT_EQ(back.Store(0, 1, 1).RxTone, r.tone) << int(r.number) << "/" << r.kindBits;
        EXPECT_EQ(back.Store(0, 1, 1).RxToneKind, r.editorKind) << int(r.number) << "/" << r.kindBits;
    }
}

TEST(ChannelCodec, FlagBytes) {
    ChannelData ch = programmed();
    ch.Mode = 3;
    ch.HiCut = 1, ch.NbAnl = 0, ch.Echo = 1, ch.Add10K = 0, ch.Busy = 1;
    ch.Roger = 9, ch.RogerOn = 1, ch.UkEnable = 1;
    ch.RepOn = 1, ch.RepShift = 2, ch.ToneOn = 1, ch.Public = 1;
    const RadioImage image = encodeOne(ch);
    EXPECT_EQ(at(image, 3, 9), (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0x15, 0x99, 0x8D}));
    EXPECT_EQ(image[15], 0xFF) << "the last byte of an entry is not written";
    Document back;
    DecodeChannel(back, image, 0, 1, 1);
    ChannelData expected = ch;
    expected.RxToneKind = expected.TxToneKind = 0;
    expected.Scan = 0;
    EXPECT_EQ(back.Store(0, 1, 1), expected);

    // Values that do not fit their bits are clamped instead of spilling into neighbours.
    ChannelData odd = programmed();
    odd.Roger = 20, odd.RogerOn = 2, odd.RepShift = 9, odd.Mode = 300, odd.HiCut = 5, odd.Public = -1;
    const RadioImage clamped = encodeOne(odd);
    EXPECT_EQ(clamped[6], 0xFF);
    EXPECT_EQ(clamped[9], 0x01);
    EXPECT_EQ(clamped[10], 0x1F);
    EXPECT_EQ(clamped[11], 0x06);
}

TEST(ChannelCodec, PresenceAndScanBits) {
    Document doc;
    doc.Store(0, 1, 9) = programmed();
    doc.Store(0, 1, 9).Scan = 1;
    doc.Store(0, 1, 10).Scan = 1;  // not programmed: its scan bit still travels
    doc.Store(0, 14, 99) = programmed();
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    EXPECT_EQ(image[25345], 0x01);  // present: slot 9 only
    EXPECT_EQ(image[25601], 0x03);  // scan: slots 9 and 10
    EXPECT_EQ(image[26028], 0x04);
    EXPECT_EQ(at(image, 16, 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF})) << "slot 2 untouched";

    Document back;
    DecodeDocument(image, back);
    EXPECT_EQ(back.Store(0, 1, 10).Valid, 0);
    EXPECT_EQ(back.Store(0, 1, 10).Scan, 1);
    EXPECT_EQ(back.Settings.ChCount[0][1], 1);
    EXPECT_EQ(back.Settings.ChCount[0][14], 1);
}

TEST(ChannelCodec, TheVfoIsAlwaysAChannel) {
    RadioImage image;
    image.Prepare();  // VFO entry erased, VFO bit clear
    Document doc;
    DecodeDocument(image, doc);
    for (auto [bank, group] : {std::pair{0, 15}, {1, 11}}) {
        const ChannelData& vfo = doc.Store(bank, group, 1);
        EXPECT_EQ(vfo.Valid, 1);
        EXPECT_EQ(vfo.Scan, 0);
        EXPECT_EQ(vfo.RxFreq.str(), "FFFFFFFF");
        EXPECT_EQ(doc.Settings.ChCount[bank][group], 1);
    }
    EXPECT_EQ(doc.Settings.ChCount[0][1], 0);
}

TEST(ChannelCodec, NothingOfThePreviousDocumentStaysAChannel) {
    test::AppFixture f;
    MakeDefaultDocument(*f.app);
    RadioImage image;
    image.Prepare();
    image[25344] = 0x01;  // bank 0 group 1 slot 1 present, but its frequency erased
    DecodeAll(*f.app, image);
    const Document& doc = f.app->Live;
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= GroupCount(b); ++g) {
            const std::vector<int> expected = g == VfoGroup(b) ? std::vector<int>{1} : std::vector<int>{};
            EXPECT_EQ(ProgrammedSlots(doc.Store, b, g), expected) << b << "/" << g;
            EXPECT_EQ(doc.Settings.ChCount[b][g], static_cast<int>(expected.size())) << b << "/" << g;
        }
    }
    EXPECT_EQ(f.app->BandText, "24.7150 - 30.1050 MHz");  // band 0 from the zeroed band byte
    EXPECT_DOUBLE_EQ(f.app->BandHighMHz, 30.105);
}

TEST(ChannelCodec, RandomDocumentsSurviveEncodeAndDecode) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Document sent = test::RandomDocument(seed);
        RadioImage image;
        image.Prepare();
        EncodeAll(sent, image);

        const Document before = test::RandomDocument(seed + 1000);  // what the program held
        Document read = before;
        DecodeDocument(image, read);

        // Everything the radio carries comes back; everything else stays as it was. The
        // editor's kinds come back as those of the tones (the random documents draw them
        // from the stored number, as files of earlier reads hold them).
        Document expectTransferred = sent;
        for (ChannelData& ch : expectTransferred.Store.AllSlots()) {
            if (ch.Valid != 1) continue;
            ch.RxToneKind = static_cast<int16_t>(ch.ToneOn ? KindOfTone(ch.RxTone) : ToneKind::Off);
            ch.TxToneKind = static_cast<int16_t>(ch.ToneOn ? KindOfTone(ch.TxTone) : ToneKind::Off);
        }
        test::OverlayUntransferred(read, expectTransferred, sent);
        EXPECT_EQ(read, expectTransferred) << "seed " << seed;
        Document expectKept = read;
        test::OverlayUntransferred(before, expectKept, sent);
        EXPECT_EQ(read, expectKept) << "seed " << seed;
        if (HasFailure()) return;
    }
}

// A random image the radio could hold: decoding it and encoding again gives back every
// byte the codec owns.
TEST(ChannelCodec, RandomImagesSurviveDecodeAndEncode) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Document source = test::RandomDocument(seed);
        RadioImage original;
        original.Prepare();
        for (std::size_t a = memmap::kKeptFrom; a < memmap::kImageSize; ++a)
            original[a] = static_cast<uint8_t>(a * 7 + seed);
        EncodeAll(source, original);

        Document read = test::RandomDocument(seed + 500);
        DecodeDocument(original, read);
        RadioImage again = original;  // bytes the codec does not own stay as they were
        again.Prepare();
        EncodeAll(read, again);
        for (std::size_t a = 0; a < memmap::kImageSize; ++a) {
            ASSERT_EQ(again[a], original[a]) << "address " << a << " seed " << seed;
        }
    }
}

// Images of many documents, and documents of many images, pinned to digests recorded when
// the codec was known to be right, so a rewrite of the codec cannot change a single byte
// unnoticed. Documents are random or rough, images are encoded over whatever the image
// held (prepared or not); images to decode are random, mostly decimal or encoded and then
// damaged, and are decoded over a rough document, since the codec keeps what an image
// does not carry.
constexpr unsigned kDigestSeeds = 300;

TEST(ChannelCodec, EncodeAllGivesTheRecordedImages) {
    test::Digest digest;
    for (unsigned seed = 1; seed <= kDigestSeeds; ++seed) {
        const Document doc = seed % 2 ? test::RoughDocument(seed) : test::RandomDocument(seed);
        test::Wild w(seed);
        RadioImage image;
        test::Scramble(w, image.bytes, 0);
        if (seed % 3 != 0) image.Prepare();
        EncodeAll(doc, image);
        digest.bytes(image.bytes);
    }
    EXPECT_EQ(digest.result(), 0x25C237D19C382A0Dull);
}

TEST(ChannelCodec, DecodeDocumentGivesTheRecordedDocuments) {
    test::Digest digest;
    test::DocumentDigest documents(digest);
    for (unsigned seed = 1; seed <= kDigestSeeds; ++seed) {
        const int kind = static_cast<int>(seed % 3);
        test::Wild w(seed);
        RadioImage image;
        if (kind == 2) {
            image.Prepare();
            EncodeAll(test::RandomDocument(seed), image);
        }
        test::Scramble(w, image.bytes, kind);
        Document doc = test::RoughDocument(seed + 1000);
        DecodeDocument(image, doc);
        documents.add(doc);
    }
    // Re-recorded when reads began to give DCS codes 1..39 the DCS kind (they came back as
    // CTC, the kind of their stored number); nothing else of a read changed then.
    EXPECT_EQ(digest.result(), 0xFCB8B244BB804174ull);
}

}  // namespace
}  // namespace rv38
