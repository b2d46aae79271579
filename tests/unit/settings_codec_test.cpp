/*
 * Tests the codec between a RadioSettings document and the byte image a radio holds.
 * EncodeSettings, EncodeTones and EncodeBroadcast write the document into a RadioImage, and the
 * matching Decode functions read it back. Most tests build an image the way a write does (Prepare,
 * then all three encoders), change one field, and require two things: only the expected bytes
 * differ from a baseline, and decoding returns the expected value. Decoding must fill only what
 * the image carries and leave every other document field as it was. A full-document round trip and
 * a random-image round trip cover all owned bytes together, and further tests pin the group, tone,
 * display-text and weather-channel layouts.
 */
#include "core/codec/settings_codec.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "core/codec/radio_image.h"
#include "core/model/radio_settings.h"

namespace rv38 {
namespace {

using Bytes = std::vector<uint8_t>;
using Diff = std::map<std::size_t, int>;  // address -> byte found there (int: readable output)

// Writes the settings, tone and weather areas in turn. encoded() and the random round trip both
// rely on this covering every area the codec owns.
void encodeAll(const RadioSettings& s, RadioImage& image) {
    EncodeSettings(s, image);
    EncodeTones(s, image);
    EncodeBroadcast(s, image);
}

// Reads the same three areas into an existing document. Fields the image does not carry keep
// whatever `s` already held, and several tests rely on that.
void decodeAll(const RadioImage& image, RadioSettings& s) {
    DecodeSettings(image, s);
    DecodeTones(image, s);
    DecodeBroadcast(image, s);
}

// An image as a write leaves it: prepared, then everything but the channels encoded.
RadioImage encoded(const RadioSettings& s) {
    // Bytes the codec does not own keep whatever Prepare leaves there. That is the same in every
    // image built this way, so comparisons only show codec bytes.
    RadioImage image;
    image.Prepare();
    encodeAll(s, image);
    return image;
}

// Addresses where `actual` differs from `expected`, with the byte `actual` holds.
Diff mismatches(const RadioImage& expected, const RadioImage& actual) {
    // Walks every address up to memmap::kImageSize. An empty map means the images agree, and
    // comparing against Diff{} prints each wrong address with its byte on failure.
    Diff out;
    for (std::size_t a = 0; a < memmap::kImageSize; ++a) {
        if (expected[a] != actual[a]) out[a] = actual[a];
    }
    return out;
}

// `baseline` with `bytes` written from `address` on.
RadioImage withBytes(RadioImage baseline, std::size_t address, const Bytes& bytes) {
    // The caller keeps address plus bytes.size() within the image.
    for (std::size_t k = 0; k < bytes.size(); ++k) baseline[address + k] = bytes[k];
    return baseline;
}

// A document field by name, as a setter and a getter working in a wide integer.
#define FIELD(member)                                                                                              \
#member,                                                                                                       \
        [](RadioSettings & s,                                                                                      \
           long                                                                                                    \
               v) { s.member = static_cast<std::remove_cvref_t<decltype(s.member)>>(v); },                         \
                                                                                        [](const RadioSettings& s) \
                                                                                             -> long { return s    \
                                                                                                           .member; }

// One row of the field test. `set` stores `value` into the named member, and `address` and `bytes`
// are what the encoder must write and nothing else. After decoding, `get` must return `readBack`,
// which differs from `value` where the encoder clamps or drops bits.
struct FieldCase {
    const char* field;
    void (*set)(RadioSettings&, long);
    long (*get)(const RadioSettings&);
    long value;
    std::size_t address;
    Bytes bytes;
    long readBack;
};

// Each row sets one field on an otherwise default document. For example, HfWorkGroup 5 is stored
// minus 1 as 0x04, while 300 clamps to 0xFF and reads back as 256. TxOffset 0x12345 keeps only its
// low 16 bits, written as 0x45 0x23 and read back as 0x2345.
TEST(SettingsCodec, EachFieldLandsInItsOwnBytesAndReadsBack) {
    const FieldCase cases[] = {
        // Group data stored minus 1; a zero reference goes out like the first channel.
        {FIELD(Options.HfWorkGroup), 5, 26469, {0x04}, 5},
        {FIELD(Options.HfWorkGroup), 0, 26469, {0x00}, 1},
        {FIELD(Options.HfWorkGroup), 300, 26469, {0xFF}, 256},
        {FIELD(Options.HamWorkGroup), 9, 26470, {0x08}, 9},
        {FIELD(Options.EmgCh1[0][13]), 0, 25912, {0x00}, 1},
        {FIELD(Options.EmgCh2[1][10]), 300, 25939, {0xFF}, 256},
        {FIELD(Options.GroupCh[1][12]), 0, 25883, {0x00}, 1},
        {FIELD(Options.EmgMode2[0][1]), -1, 25953, {0x00}, 0},
        {FIELD(Options.GroupValid[0][9]), 2, 26465, {0x01}, 1},
        {FIELD(Options.GroupValid[1][13]), -1, 26467, {0x00}, 0},
        // Flags, each in its own bit; anything above 1 sends 1.
        {FIELD(Options.BandFlagA), 1, 26471, {0x01}, 1},
        {FIELD(Options.BandFlagB), 1, 26471, {0x02}, 1},
        {FIELD(Options.BandFlagC), 2, 26471, {0x04}, 1},
        {FIELD(Options.FmEnable), 1, 26886, {0x01}, 1},
        {FIELD(Options.AmEnable), 1, 26886, {0x02}, 1},
        {FIELD(Options.UsbEnable), 1, 26886, {0x04}, 1},
        {FIELD(Options.LsbEnable), 1, 26886, {0x08}, 1},
        {FIELD(Options.PaEnable), 1, 26886, {0x10}, 1},
        {FIELD(Options.CwEnable), 2, 26886, {0x20}, 1},
        {FIELD(Options.FmEnable), -1, 26886, {0x00}, 0},
        {FIELD(Options.PubHiCut), 1, 26887, {0x01}, 1},
        {FIELD(Options.PubNbAnl), 1, 26887, {0x02}, 1},
        {FIELD(Options.PubEcho), 1, 26887, {0x04}, 1},
        {FIELD(Options.PubAdd10K), 3, 26887, {0x08}, 1},
        {FIELD(Options.PubRoger), 9, 26888, {0x09}, 9},
        {FIELD(Options.PubRoger), 20, 26888, {0x0F}, 15},
        {FIELD(Options.PubRoger), -1, 26888, {0x00}, 0},
        {FIELD(Options.PubRogerOn), 1, 26888, {0x10}, 1},
        {FIELD(Options.PubFlag), 1, 26888, {0x20}, 1},
        // Multi-byte values, low byte first.
        {FIELD(Options.CwFreq), 300, 26882, {0x2C, 0x01}, 300},
        {FIELD(Options.CwFreq), -32513, 26882, {0xFF, 0x80}, -32513},
        {FIELD(TxOffset), 1000, 26899, {0xE8, 0x03}, 1000},
        {FIELD(TxOffset), 0x12345, 26899, {0x45, 0x23}, 0x2345},
        {FIELD(TxOffset), 0xFFFF, 26899, {0xFF, 0xFF}, 65535},
        {FIELD(TxOffset), -1, 26899, {0xFF, 0xFF}, 65535},
        // The timeout is kept in thirds.
        {FIELD(Options.Tot), 7, 26892, {0x15}, 7},
        {FIELD(Options.Tot), 85, 26892, {0xFF}, 85},
        {FIELD(Options.Tot), 86, 26892, {0xFF}, 85},
        // One byte each.
        {FIELD(Options.WxDisplay), 2, 26452, {0x02}, 2},
        {FIELD(WxSql), 7, 26453, {0x07}, 7},
        {FIELD(WxSql), 256, 26453, {0xFF}, 255},
        {FIELD(HfCurrentMem), 77, 26472, {77}, 77},
        {FIELD(HamCurrentMem), 98, 26473, {98}, 98},
        {FIELD(HfDwBand), 1, 26496, {1}, 1},
        {FIELD(HfDwChan), 40, 26497, {40}, 40},
        {FIELD(HfDwMode), 3, 26498, {3}, 3},
        {FIELD(HamDwBand), 2, 26499, {2}, 2},
        {FIELD(HamDwChan), 41, 26500, {41}, 41},
        {FIELD(HamDwMode), 4, 26501, {4}, 4},
        {FIELD(Options.CwBeep), 3, 26881, {3}, 3},
        {FIELD(Options.VoltProtectMax), 160, 26884, {160}, 160},
        {FIELD(Options.PubMode), 4, 26885, {4}, 4},
        {FIELD(Options.BeepOn), 1, 26889, {1}, 1},
        {FIELD(Options.MicGain), 40, 26890, {40}, 40},
        {FIELD(Options.MicGain), 300, 26890, {0xFF}, 255},
        {FIELD(Options.MicGain), -4, 26890, {0x00}, 0},
        {FIELD(Options.Nog), 5, 26891, {5}, 5},
        {FIELD(Options.SwrProtect), 6, 26893, {6}, 6},
        {FIELD(Options.ScanType), 2, 26894, {2}, 2},
        {FIELD(Options.Fin), 8, 26895, {8}, 8},
        {FIELD(FreqStep), 9, 26896, {9}, 9},
        {FIELD(Options.FreqCh), 10, 26897, {10}, 10},
        {FIELD(AsqLevel), 11, 26898, {11}, 11},
        {FIELD(Options.MenuPage), 12, 26901, {12}, 12},
        {FIELD(MicType), 13, 26902, {13}, 13},
        {FIELD(RxNrc), 14, 26903, {14}, 14},
        {FIELD(Options.Dim), 15, 26904, {15}, 15},
        {FIELD(Options.FmDev), 16, 26905, {16}, 16},
        {FIELD(VoxLevel), 17, 26906, {17}, 17},
        {FIELD(VoxTime), 18, 26907, {18}, 18},
        {FIELD(EchoVol), 19, 26908, {19}, 19},
        {FIELD(EchoTime), 20, 26909, {20}, 20},
        {FIELD(Tdc), 21, 26910, {21}, 21},
        {FIELD(TxNrc), 22, 26911, {22}, 22},
        {FIELD(Options.AudioTone), 23, 26912, {23}, 23},
        {FIELD(Options.Agc), 24, 26913, {24}, 24},
        {FIELD(Options.RfgDisplay), 25, 26914, {25}, 25},
        {FIELD(Options.PowerDisplay), 26, 26915, {26}, 26},
        {FIELD(SqlDisplay), 27, 26916, {27}, 27},
        {FIELD(VolDisplay), 28, 26917, {28}, 28},
        {FIELD(VoxSpk), 29, 26918, {29}, 29},
        {FIELD(FinRange), 30, 26919, {30}, 30},
        {FIELD(VolPath), 31, 26920, {31}, 31},
        {FIELD(Options.CwRx), 32, 26921, {32}, 32},
        {FIELD(Options.CwBkin), 33, 26922, {33}, 33},
        {FIELD(Options.CwOffset), 34, 26923, {34}, 34},
        {FIELD(ChSave), 35, 26924, {35}, 35},
        // Weather bytes.
        {FIELD(Options.WxChannel), 36, 26432, {36}, 36},
        {FIELD(Options.WxAlert), 37, 26433, {37}, 37},
        {FIELD(Options.WxScan), 38, 26434, {38}, 38},
        {FIELD(Options.WxVfo), 39, 26451, {39}, 39},
    };
    // This is the image of a default document. Each row's expected image is this one with only the
    // row's bytes replaced, so a field that writes anything more, or into a neighbour's bits,
    // shows up as a mismatch.
    const RadioImage baseline = encoded(RadioSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        RadioSettings s;
        // A fresh document per row, so only this one field differs from the baseline's document.
        c.set(s, c.value);
        const RadioImage image = encoded(s);
        EXPECT_EQ(mismatches(withBytes(baseline, c.address, c.bytes), image), Diff{});

        RadioSettings back;
        decodeAll(image, back);
        // Decoding goes into a default document. For example, Tot 86 would be 258 thirds, is
        // clamped to 255, and reads back as 255 / 3 = 85.
        EXPECT_EQ(c.get(back), c.readBack);
    }
}

// Decoding from hand-made bytes on a prepared image. A Tot byte of 22 is 7.33 thirds and reads as
// 7, while 23 is 7.67 and reads as 8. A PubRoger byte of 0xCA keeps only its low nibble, 0xA = 10,
// and a GroupCh byte of 0xFF reads as 256 because group data is stored minus 1.
TEST(SettingsCodec, DecodeRulesOfSingleFields) {
    struct Case {
        const char* field;
        void (*set)(RadioSettings&, long);
        long (*get)(const RadioSettings&);
        std::size_t address;
        Bytes bytes;
        long value;
    };
    const Case cases[] = {
        // Timeouts in thirds go to the nearest whole value.
        {FIELD(Options.Tot), 26892, {21}, 7},
        {FIELD(Options.Tot), 26892, {22}, 7},
        {FIELD(Options.Tot), 26892, {23}, 8},
        {FIELD(Options.Tot), 26892, {1}, 0},
        {FIELD(Options.Tot), 26892, {2}, 1},
        {FIELD(Options.Tot), 26892, {255}, 85},
        // The 16-bit pattern of the CW pitch, whatever its high byte.
        {FIELD(Options.CwFreq), 26882, {0x00, 0x80}, -32768},
        {FIELD(Options.CwFreq), 26882, {0xFF, 0xFF}, -1},
        {FIELD(TxOffset), 26899, {0xFF, 0x80}, 0x80FF},
        // Bits outside a field are not part of it.
        {FIELD(Options.PubRoger), 26888, {0xCA}, 10},
        {FIELD(Options.PubRogerOn), 26888, {0xEF}, 0},
        {FIELD(Options.PubFlag), 26888, {0xDF}, 0},
        {FIELD(Options.CwEnable), 26886, {0xC0}, 0},
        {FIELD(Options.PubAdd10K), 26887, {0xF7}, 0},
        {FIELD(Options.BandFlagC), 26471, {0xFB}, 0},
        {FIELD(Options.GroupCh[0][1]), 25856, {0xFF}, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        RadioImage image;
        image.Prepare();
        image = withBytes(image, c.address, c.bytes);
        RadioSettings s;
        // Only DecodeSettings runs, so every row here lies in the settings area.
        DecodeSettings(image, s);
        EXPECT_EQ(c.get(s), c.value);
    }
}

// Thirds read back the same whatever rounding mode the floating-point environment is in.
TEST(SettingsCodec, TimeoutReadsBackTheSameInEveryRoundingMode) {
    // Saves the rounding mode when constructed and restores it in the destructor, so the mode is
    // put back even when ASSERT_EQ leaves the test early.
    struct RestoreMode {
        int mode = std::fegetround();
        ~RestoreMode() { std::fesetround(mode); }
    } restore;
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // fesetround returns 0 on success; where a mode cannot be set, the test stops here instead
        // of reporting a wrong value.
        ASSERT_EQ(std::fesetround(mode), 0);
        // 254 is 84.67 thirds and must read as 85 when rounding upward, downward or toward zero
        // alike. Likewise 22 must give 7 and 23 must give 8 in every mode.
        for (const auto& [stored, tot] : {std::pair{1, 0}, {2, 1}, {22, 7}, {23, 8}, {254, 85}}) {
            RadioImage image;
            image.Prepare();
            image[26892] = static_cast<uint8_t>(stored);
            RadioSettings s;
            DecodeSettings(image, s);
            EXPECT_EQ(s.Options.Tot, tot) << stored << " mode " << mode;
        }
    }
}

// Byte 26468 holds the work band in its low nibble and BandHigh + 1 in its high nibble, so
// WorkBand 1 with BandHigh 2 gives 0x31. BandHigh 20 becomes 21, is clamped to 15 (0xF1) and reads
// as 14, while -5 clamps to 0 and reads as -1. In these rows only a low nibble of 1 reads back as
// work band 1; 0x12 and 0x4F both read 0.
TEST(SettingsCodec, BandByteHoldsWorkBandAndBandHighPlusOne) {
    struct Case {
        int workBand, bandHigh;
        uint8_t byte;
        int workBandBack, bandHighBack;
    };
    const Case cases[] = {
        {1, 2, 0x31, 1, 2},   {0, -1, 0x00, 0, -1},
        {0, 14, 0xF0, 0, 14}, {1, 20, 0xF1, 1, 14},  // BandHigh + 1 clamped into its nibble
        {0, -5, 0x00, 0, -1}, {2, 0, 0x12, 0, 0},    // a work band of 2 or more reads back as 0
        {20, 3, 0x4F, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workBand) + "/" + std::to_string(c.bandHigh));
        RadioSettings s;
        s.WorkBand = static_cast<int16_t>(c.workBand);
        s.Options.BandHigh = static_cast<int16_t>(c.bandHigh);
        const RadioImage image = encoded(s);
        EXPECT_EQ(image[26468], c.byte);
        RadioSettings back;
        DecodeSettings(image, back);
        EXPECT_EQ(back.WorkBand, c.workBandBack);
        EXPECT_EQ(back.Options.BandHigh, c.bandHighBack);
    }
}

// The text at 27008 is five 16-bit display codes, low byte first. '7' is 0x0098, giving 98 00, and
// 'M' is 0x45D0, giving D0 45. Characters without a code go out as 0x0000, which decodes as a
// blank, and a four-character text is padded with a blank code.
TEST(SettingsCodec, PowerOnTextIsFiveSegmentCodesLowByteFirst) {
    struct Case {
        std::string text;
        Bytes bytes;
        std::string back;
    };
    const Case cases[] = {
        {"7171M", {0x98, 0x00, 0x90, 0x00, 0x98, 0x00, 0x90, 0x00, 0xD0, 0x45}, "7171M"},
        // "O" shares its code with "0".
        {"OK-Z ", {0x98, 0x15, 0x41, 0x07, 0x20, 0x02, 0x48, 0x30, 0x00, 0x00}, "0K-Z "},
        // Characters the display cannot show go out as 0000; a short text is padded.
        {"ab#9", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB8, 0x16, 0x00, 0x00}, "   9 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RadioSettings s;
        s.Options.PowerOnText = c.text;
        const RadioImage image = encoded(s);
        // The baseline is encoded afresh from a default document, and only the ten text bytes may
        // differ from it.
        EXPECT_EQ(mismatches(withBytes(encoded(RadioSettings{}), 27008, c.bytes), image), Diff{});
        RadioSettings back;
        DecodeSettings(image, back);
        EXPECT_EQ(back.Options.PowerOnText.str(), c.back);
    }

    // Codes the display does not know read as blanks.
    RadioImage image;
    // This image is not prepared; only the ten text bytes decide PowerOnText. 0x1234, 0xFFFF and
    // 0x0001 have no glyph and read as blanks around 0x1598 ('0') and 0x0090 ('1').
    const Bytes codes = {0x34, 0x12, 0x98, 0x15, 0xFF, 0xFF, 0x90, 0x00, 0x01, 0x00};
    image = withBytes(image, 27008, codes);
    RadioSettings s;
    DecodeSettings(image, s);
    EXPECT_EQ(s.Options.PowerOnText.str(), " 0 1 ");
}

// DisplayCode and DisplayChar must be inverses over this table, except that 'O' and '0' share
// 0x1598, which decodes as '0'.
TEST(SettingsCodec, DisplayCodeTable) {
    struct Glyph {
        char c;
        uint16_t code;
    };
    const Glyph glyphs[] = {
        {' ', 0x0000}, {'0', 0x1598}, {'1', 0x0090}, {'2', 0x13A8}, {'3', 0x12B8}, {'4', 0x06B0}, {'5', 0x1638},
        {'6', 0x1738}, {'7', 0x0098}, {'8', 0x17B8}, {'9', 0x16B8}, {'A', 0x07B8}, {'B', 0x10BE}, {'C', 0x1508},
        {'D', 0x109E}, {'E', 0x1728}, {'F', 0x0728}, {'G', 0x1538}, {'H', 0x07B0}, {'I', 0x100E}, {'J', 0x2148},
        {'K', 0x0741}, {'L', 0x1500}, {'M', 0x45D0}, {'N', 0x4591}, {'O', 0x1598}, {'P', 0x07A8}, {'Q', 0x1599},
        {'R', 0x07A9}, {'S', 0x5038}, {'T', 0x000E}, {'U', 0x1590}, {'V', 0x2540}, {'W', 0x2591}, {'X', 0x6041},
        {'Y', 0x4042}, {'Z', 0x3048}, {'-', 0x0220},
    };
    for (const auto& g : glyphs) {
        EXPECT_EQ(DisplayCode(g.c), g.code) << g.c;
        EXPECT_EQ(DisplayChar(g.code), g.c == 'O' ? '0' : g.c) << g.c;
    }
    // The explicit length 7 keeps the trailing NUL in the string so it is checked too; lower-case
    // letters have no code and map to 0.
    for (const char c : std::string("az.+_\t\0", 7)) EXPECT_EQ(DisplayCode(c), 0) << int(c);
}

// ---- Group data ---------------------------------------------------------------------

TEST(SettingsCodec, GroupDataAddressesAndLimitsOfBothBanks) {
    // Expected locations per bank and group, with nullopt where the image holds no byte. The valid
    // flag of group g is bit (g-1)%8 of byte 26464 + 2*bank + (g-1)/8, so bank 1 group 10 is 0x02
    // in 26467. GroupCh sits at 25856 + 16*bank + g - 1.
    struct Case {
        int bank, group;
        std::optional<std::size_t> validByte;
        uint8_t validMask;
        std::optional<std::size_t> groupCh;
        // EmgCh1 is at this address and EmgCh2 at the next, which for bank 0 is 25888 + 2*(g-1)
        // and for bank 1 is 25920 + 2*(g-1).
        std::optional<std::size_t> emgCh;    // EmgCh1; EmgCh2 follows
        // For bank 0 the pair starts at 25952 + 2*(g-1) and for bank 1 at 25984 + 2*(g-1), so bank
        // 1 group 10 is at 26002.
        std::optional<std::size_t> emgMode;  // EmgMode1; EmgMode2 follows
    };
    const auto none = std::nullopt;
    // Bank 0 carries flags and emergency data up to group 13 but channels only up to 12. Bank 1
    // carries flags up to 13, channels up to 12 and emergency data up to 10, and groups 14 and 15
    // carry nothing.
    const Case cases[] = {
        {0, 1, 26464, 0x01, 25856, 25888, 25952},  {0, 8, 26464, 0x80, 25863, 25902, 25966},
        {0, 9, 26465, 0x01, 25864, 25904, 25968},  {0, 12, 26465, 0x08, 25867, 25910, 25974},
        {0, 13, 26465, 0x10, none, 25912, 25976},  // "UK" has emergency channels
        {0, 14, none, 0, none, none, none},        {0, 15, none, 0, none, none, none},
        {1, 1, 26466, 0x01, 25872, 25920, 25984},  {1, 9, 26467, 0x01, 25880, 25936, 26000},
        {1, 10, 26467, 0x02, 25881, 25938, 26002},  // MEM has them
        {1, 11, 26467, 0x04, 25882, none, none},   {1, 12, 26467, 0x08, 25883, none, none},
        {1, 13, 26467, 0x10, none, none, none},    {1, 14, none, 0, none, none, none},
    };
    const RadioImage baseline = encoded(RadioSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE("bank " + std::to_string(c.bank) + " group " + std::to_string(c.group));
        RadioSettings s;
        RadioOptions& o = s.Options;
        o.GroupValid[c.bank][c.group] = 1;
        o.GroupCh[c.bank][c.group] = 40;
        o.EmgCh1[c.bank][c.group] = 11;
        o.EmgCh2[c.bank][c.group] = 22;
        o.EmgMode1[c.bank][c.group] = 3;
        o.EmgMode2[c.bank][c.group] = 4;
        const RadioImage image = encoded(s);

        RadioImage expected = baseline;
        if (c.validByte) expected[*c.validByte] = c.validMask;
        // Channel numbers are stored minus 1 (40 as 39, 11 and 22 as 10 and 21), while modes 3 and
        // 4 go out as they are.
        if (c.groupCh) expected[*c.groupCh] = 39;
        if (c.emgCh) expected = withBytes(expected, *c.emgCh, {10, 21});
        if (c.emgMode) expected = withBytes(expected, *c.emgMode, {3, 4});
        EXPECT_EQ(mismatches(expected, image), Diff{});

        // Decoding fills what the image carries and leaves the rest as it was.
        RadioSettings back;
        RadioOptions& b = back.Options;
        // These values differ from anything this image carries, so a slot without image bytes must
        // still hold them after decoding.
        b.GroupValid[c.bank][c.group] = 7;
        b.GroupCh[c.bank][c.group] = 77;
        b.EmgCh1[c.bank][c.group] = 77;
        b.EmgCh2[c.bank][c.group] = 77;
        b.EmgMode1[c.bank][c.group] = 77;
        b.EmgMode2[c.bank][c.group] = 77;
        DecodeSettings(image, back);
        EXPECT_EQ(b.GroupValid[c.bank][c.group], c.validByte ? 1 : 7);
        EXPECT_EQ(b.GroupCh[c.bank][c.group], c.groupCh ? 40 : 77);
        EXPECT_EQ(b.EmgCh1[c.bank][c.group], c.emgCh ? 11 : 77);
        EXPECT_EQ(b.EmgCh2[c.bank][c.group], c.emgCh ? 22 : 77);
        EXPECT_EQ(b.EmgMode1[c.bank][c.group], c.emgMode ? 3 : 77);
        EXPECT_EQ(b.EmgMode2[c.bank][c.group], c.emgMode ? 4 : 77);
    }
}

// The four flag bytes start at 0xFF on an unprepared image. Encoding must overwrite them with only
// the document's flags: bank 0 group 2 gives 0x02, bank 1 group 13 gives 0x10 in 26467, and group
// 14 sets nothing.
TEST(SettingsCodec, GroupValidBytesAreRebuiltNotMerged) {
    RadioImage image;
    image = withBytes(image, 26464, {0xFF, 0xFF, 0xFF, 0xFF});
    RadioSettings s;
    s.Options.GroupValid[0][2] = 1;
    s.Options.GroupValid[1][13] = 1;
    s.Options.GroupValid[0][14] = 1;  // beyond the groups the radio keeps flags for
    EncodeSettings(s, image);
    EXPECT_EQ(image[26464], 0x02);
    EXPECT_EQ(image[26465], 0x00);
    EXPECT_EQ(image[26466], 0x00);
    EXPECT_EQ(image[26467], 0x10);
}

// ---- Whole-record and whole-image round trips ----------------------------------------

// Every field the image carries, each with its own value that fits its field.
void fillTransferred(RadioSettings& s) {
    // Each counted field takes the next value of `v`, so a field written to or read from the wrong
    // byte comes back with a different number.
    int next = 1;
    const auto v = [&next] { return static_cast<int16_t>(next++); };
    RadioOptions& o = s.Options;
    for (int bank = 0; bank < 2; ++bank) {
        // These bounds match the carried ranges: flags for groups 1 to 13 and channels 1 to 12,
        // plus emergency data 1 to 13 in bank 0 and 1 to 10 in bank 1.
        for (int g = 1; g <= 13; ++g) o.GroupValid[bank][g] = 1;
        for (int g = 1; g <= 12; ++g) o.GroupCh[bank][g] = v();
        for (int g = 1; g <= (bank == 0 ? 13 : 10); ++g) {
            o.EmgCh1[bank][g] = v();
            o.EmgCh2[bank][g] = v();
            o.EmgMode1[bank][g] = v();
            o.EmgMode2[bank][g] = v();
        }
    }
    // WorkBand 1 and BandHigh 5 stay within what the band byte reads back: a work band of 0 or 1,
    // and BandHigh up to 14.
    s.WorkBand = 1;
    o.BandHigh = 5;
    o.HfWorkGroup = v();
    o.HamWorkGroup = v();
    o.BandFlagA = o.BandFlagB = o.BandFlagC = 1;
    s.HfCurrentMem = static_cast<uint8_t>(v());
    s.HamCurrentMem = static_cast<uint8_t>(v());
    s.HfDwBand = static_cast<uint8_t>(v());
    s.HfDwChan = static_cast<uint8_t>(v());
    s.HfDwMode = static_cast<uint8_t>(v());
    s.HamDwBand = static_cast<uint8_t>(v());
    s.HamDwChan = static_cast<uint8_t>(v());
    s.HamDwMode = static_cast<uint8_t>(v());
    o.CwBeep = v();
    // Fixed values for fields with their own encodings. CwFreq is a signed 16-bit pattern, Tot 33
    // is stored as 99 thirds, TxOffset fits 16 unsigned bits and PubRoger 11 fits its nibble.
    o.CwFreq = -12345;
    o.VoltProtectMax = v();
    o.PubMode = v();
    o.FmEnable = o.AmEnable = o.UsbEnable = o.LsbEnable = o.PaEnable = o.CwEnable = 1;
    o.PubHiCut = o.PubNbAnl = o.PubEcho = o.PubAdd10K = 1;
    o.PubRoger = 11;
    o.PubRogerOn = o.PubFlag = 1;
    o.BeepOn = v();
    o.MicGain = v();
    o.Nog = v();
    o.Tot = 33;
    o.SwrProtect = v();
    o.ScanType = v();
    o.Fin = v();
    s.FreqStep = static_cast<uint8_t>(v());
    o.FreqCh = v();
    s.AsqLevel = v();
    s.TxOffset = 54321;
    o.MenuPage = v();
    s.MicType = static_cast<uint8_t>(v());
    s.RxNrc = static_cast<uint8_t>(v());
    o.Dim = v();
    o.FmDev = v();
    s.VoxLevel = static_cast<uint8_t>(v());
    s.VoxTime = static_cast<uint8_t>(v());
    s.EchoVol = static_cast<uint8_t>(v());
    s.EchoTime = static_cast<uint8_t>(v());
    s.Tdc = static_cast<uint8_t>(v());
    s.TxNrc = static_cast<uint8_t>(v());
    o.AudioTone = v();
    o.Agc = v();
    o.RfgDisplay = v();
    o.PowerDisplay = v();
    s.SqlDisplay = static_cast<uint8_t>(v());
    s.VolDisplay = static_cast<uint8_t>(v());
    s.VoxSpk = static_cast<uint8_t>(v());
    s.FinRange = static_cast<uint8_t>(v());
    s.VolPath = static_cast<uint8_t>(v());
    o.CwRx = v();
    o.CwBkin = v();
    o.CwOffset = v();
    s.ChSave = static_cast<uint8_t>(v());
    o.WxDisplay = v();
    s.WxSql = v();
    o.PowerOnText = "RV-38";
    // Keeps every counted value at or below 255, so each fits the single byte these fields occupy,
    // even after the minus-1 storing of group data.
    ASSERT_LE(next, 256);

    int tone = 1;
    for (int seq = 1; seq <= kToneSequences; ++seq) {
        ToneSeq& t = s.Tones[seq];
        // tone++ % 255 + 1 always lies in 1 to 255, so every head, tone and length fits a byte and
        // comes back exactly.
        t.Head1 = static_cast<int16_t>(tone++ % 255 + 1);
        t.Head2 = static_cast<int16_t>(tone++ % 255 + 1);
        for (int j = 1; j <= kToneSteps; ++j) {
            t.Step[j].Tone = static_cast<int16_t>(tone++ % 255 + 1);
            t.Step[j].Length = static_cast<int16_t>(tone++ % 255 + 1);
        }
    }

    o.WxChannel = 41;
    o.WxAlert = 42;
    o.WxScan = 43;
    o.WxVfo = 44;
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        BroadcastCh& b = s.Broadcast[i];
        b.Used = 1;
        // Written the way a decoded frequency is computed, so equality is exact.
        b.Freq = (16240000 + 2500 * i) / 100000.0;
        b.Bandwidth = static_cast<int16_t>(i % 2);
        // The last entry has no scan bit, so its ScanAdd is left to setUntransferred.
        if (i < kBroadcastEntries) b.ScanAdd = static_cast<int16_t>((i + 1) % 2);
    }
}

// Everything the image does not carry, from `seed`.
void setUntransferred(RadioSettings& s, int seed) {
    // Values start at seed * 1000, so seeds 1 and 2 give different numbers. A field that decoding
    // wrongly writes then differs from the expected document.
    int next = seed * 1000;
    const auto v = [&next] { return static_cast<int16_t>(next++); };
    // Byte fields take next % 251, which stays within 0 to 250.
    const auto b = [&next] { return static_cast<uint8_t>(next++ % 251); };
    s.DataVersion = seed == 1 ? "V300" : "V299";
    s.Model.ModelName = seed == 1 ? "ZB7171M" : "XY";
    s.Model.InfoCode = v();
    for (int bank = 0; bank < 2; ++bank) {
        for (int g = 0; g <= 15; ++g) s.CurrentPos[bank][g] = v();
        RadioOptions& o = s.Options;
        for (int g = 1; g <= 15; ++g) {
            s.ChCount[bank][g] = v();
            o.GroupName[bank][g] = std::to_string(next++ % 10000);
            o.DwCh1[bank][g] = v();
            o.DwCh2[bank][g] = v();
            // Groups beyond the carried ranges belong here, exactly the complement of the bounds
            // used in fillTransferred.
            if (g > 13) o.GroupValid[bank][g] = v();
            if (g > 12) o.GroupCh[bank][g] = v();
            if (g > (bank == 0 ? 13 : 10)) {
                o.EmgCh1[bank][g] = v();
                o.EmgCh2[bank][g] = v();
                o.EmgMode1[bank][g] = v();
                o.EmgMode2[bank][g] = v();
            }
        }
    }
    RadioOptions& o = s.Options;
    o.OptSpare1 = v();
    o.OptSpare2 = v();
    o.OptSpare3 = v();
    o.OptSpare4 = v();
    o.OptSpare5 = v();
    o.OptSpare6 = v();
    s.AdjustType = v();
    for (int k = 0; k <= 13; ++k) s.RssiCal[k] = v();
    s.TxGate = b();
    s.RxComp = b();
    for (int k = 0; k <= 2; ++k) s.SetSpare[k] = b();
    s.HfPublic = b();
    s.HamPublic = b();
    // Flag12 is not carried by the image, which the broadcast decode test also requires.
    for (int i = 1; i <= kBroadcastEntries; ++i) s.Broadcast[i].Flag12 = v();
    s.Broadcast[kBroadcastEntries].ScanAdd = v();  // the VFO entry has no scan bit
}

TEST(SettingsCodec, RecordSurvivesEncodeAndDecodeAndUntransferredFieldsStay) {
    RadioSettings original;
    fillTransferred(original);
    setUntransferred(original, 1);

    RadioSettings decoded;
    // `decoded` starts with seed-2 values in every untransferred field, and decoding must leave
    // them alone.
    setUntransferred(decoded, 2);
    decodeAll(encoded(original), decoded);

    RadioSettings expected = original;
    // The expected result is `original` with only its untransferred fields replaced by seed 2's.
    setUntransferred(expected, 2);
    // The parts are compared before the whole record, so a failure names the area involved.
    EXPECT_TRUE(decoded.Options == expected.Options);
    EXPECT_TRUE(decoded.Tones == expected.Tones);
    EXPECT_TRUE(decoded.Broadcast == expected.Broadcast);
    EXPECT_TRUE(decoded == expected);
}

// A radio image with random values in every area the codec owns, kept to what a radio
// can hold (a work band of 0 or 1, a timeout in whole thirds, known display codes,
// decimal weather frequencies), with junk in every bit the codec does not own. `owned`
// is what an encode of the decoded document must give back: the owned bits, the rest 0.
struct RandomImage {
    RadioImage image;
    // Maps an address to the byte the re-encode must write there: the random byte masked to the
    // owned bits, with every other bit 0.
    std::map<std::size_t, uint8_t> owned;
};

// Starts from a random value in every byte, then overwrites some areas with allowed content before
// owning them. `own` records the byte as it is at that moment, so each overwrite has to come
// before its own call.
RandomImage randomImage(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    RandomImage r;
    for (auto& b : r.image.bytes) b = static_cast<uint8_t>(byte(rng));
    const auto own = [&r](std::size_t address, uint8_t mask) { r.owned[address] = r.image[address] & mask; };
    const auto ownRange = [&own](std::size_t from, std::size_t to) {
        for (std::size_t a = from; a <= to; ++a) own(a, 0xFF);
    };

    // Group data.
    own(26464, 0xFF);
    own(26465, 0x1F);
    own(26466, 0xFF);
    own(26467, 0x1F);
    ownRange(25856, 25867);
    ownRange(25872, 25883);
    ownRange(25888, 25913);
    ownRange(25920, 25939);
    ownRange(25952, 25977);
    ownRange(25984, 26003);
    // Band and option bytes.
    r.image[26468] = static_cast<uint8_t>((byte(rng) & 0xF0) | (byte(rng) & 1));
    own(26468, 0xFF);
    ownRange(26469, 26470);
    // Only the low three bits here are band flags; 26886 and 26888 own six bits and 26887 owns
    // four.
    own(26471, 0x07);
    ownRange(26472, 26473);
    ownRange(26496, 26501);
    ownRange(26881, 26885);
    own(26886, 0x3F);
    own(26887, 0x0F);
    own(26888, 0x3F);
    // A multiple of 3 up to 255, so the timeout decodes to a whole value and re-encodes to the
    // same byte. The range below then owns it as set here.
    r.image[26892] = static_cast<uint8_t>(3 * (byte(rng) % 86));
    ownRange(26889, 26924);
    own(26452, 0xFF);
    own(26453, 0xFF);
    // Display text.
    const std::string shown = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ- ";
    for (std::size_t k = 0; k < 5; ++k) {
        const uint16_t code = DisplayCode(shown[static_cast<std::size_t>(byte(rng)) % shown.size()]);
        r.image[27008 + 2 * k] = static_cast<uint8_t>(code & 0xFF);
        r.image[27008 + 2 * k + 1] = static_cast<uint8_t>(code >> 8);
    }
    ownRange(27008, 27017);
    // Tone sequences.
    for (const std::size_t start : {26624, 26654, 26688, 26718, 26752, 26782, 26816, 26846}) {
        ownRange(start, start + 29);
    }
    // Weather bytes and channels: only entries in use travel back, and their scan bits.
    for (const std::size_t a : {26432, 26433, 26434, 26451}) own(a, 0xFF);
    // Two random decimal digits per byte, so every in-use frequency is one the decoder accepts.
    const auto bcd = [&] { return static_cast<uint8_t>((byte(rng) % 10) << 4 | (byte(rng) % 10)); };
    // An in-use entry owns its four frequency bytes and only bit 0 of the fifth byte, the
    // bandwidth.
    const auto entry = [&](std::size_t e) {
        for (std::size_t k = 0; k < 4; ++k) r.image[e + k] = bcd();
        ownRange(e, e + 3);
        own(e + 4, 0x01);
    };
    for (std::size_t k = 0; k < 5; ++k) {
        own(26443 + k, 0xFF);
        // Used-bitmap bytes 26443 to 26447 are owned whole. A scan bit comes back only where its
        // entry is in use, so the expected scan byte is scan & used.
        r.owned[26435 + k] = r.image[26435 + k] & r.image[26443 + k];
    }
    for (std::size_t i = 1; i <= 40; ++i) {
        const std::size_t bit = (i - 1) % 8;
        // Entry i is at 26112 + 8*(i-1) and is in use when bit (i-1)%8 of used byte (i-1)/8 is
        // set. For example, entry 10 is bit 1 of 26444 and lies at 26184.
        if ((r.image[26443 + (i - 1) / 8] >> bit) & 1) entry(26112 + 8 * (i - 1));
    }
    // Entry 41 has no bitmap bit; with decimal digits it always reads as in use, so it always
    // travels back.
    entry(27024);
    return r;
}

TEST(SettingsCodec, RandomRadioImageSurvivesDecodeAndEncode) {
    // A fixed seed, so a failing round repeats on every run.
    std::mt19937 rng(38);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const RandomImage r = randomImage(rng);
        RadioSettings s;
        decodeAll(r.image, s);

        RadioImage out;
        // 0xA5 under Prepare leaves junk in non-owned bits. Any owned byte whose extra bits the
        // encoder does not clear, or that it leaves unwritten, then fails the compare.
        out.bytes.fill(0xA5);
        out.Prepare();
        encodeAll(s, out);
        Diff wrong;
        // Only owned addresses are compared, so bytes outside the codec may hold anything.
        for (const auto& [address, value] : r.owned) {
            if (out[address] != value) wrong[address] = out[address];
        }
        EXPECT_EQ(wrong, Diff{});
    }
}

// ---- Tone sequences -------------------------------------------------------------------

TEST(ToneCodec, SequencesSitAtTheirStartsHeadsThenTonesThenLengths) {
    // The same starts as in randomImage, with four unused bytes after every second sequence.
    const std::size_t starts[] = {26624, 26654, 26688, 26718, 26752, 26782, 26816, 26846};
    const RadioImage baseline = encoded(RadioSettings{});
    for (int seq = 1; seq <= 8; ++seq) {
        SCOPED_TRACE("sequence " + std::to_string(seq));
        RadioSettings s;
        ToneSeq& t = s.Tones[seq];
        t.Head1 = 201;
        t.Head2 = 202;
        Bytes bytes = {201, 202};
        for (int j = 1; j <= 14; ++j) {
            t.Step[j].Tone = static_cast<int16_t>(j);
            t.Step[j].Length = static_cast<int16_t>(100 + j);
        }
        // Expected layout after the two heads (201, 202): the 14 tones 1 to 14, then the 14
        // lengths 101 to 114.
        for (int j = 1; j <= 14; ++j) bytes.push_back(static_cast<uint8_t>(j));
        for (int j = 1; j <= 14; ++j) bytes.push_back(static_cast<uint8_t>(100 + j));
        const RadioImage image = encoded(s);
        EXPECT_EQ(mismatches(withBytes(baseline, starts[seq - 1], bytes), image), Diff{});

        RadioSettings back;
        // DecodeTones alone must restore the whole sequence table.
        DecodeTones(image, back);
        EXPECT_TRUE(back.Tones == s.Tones);
    }
}

// The image is filled with 0x77 and not prepared, so every byte EncodeTones writes shows, and
// every other byte must still hold 0x77.
TEST(ToneCodec, ValuesOutsideAByteAreClamped) {
    RadioSettings s;
    s.Tones[2].Head1 = -1;
    s.Tones[2].Head2 = 256;
    s.Tones[2].Step[14].Tone = 1000;
    s.Tones[2].Step[14].Length = -300;
    RadioImage image;
    image.bytes.fill(0x77);
    EncodeTones(s, image);
    // Sequence 2 starts at 26654, where -1 clamps to 0 and 256 to 255. Step[14].Tone is at 2 + 13
    // = +15 and Step[14].Length is at 2 + 14 + 13 = +29.
    EXPECT_EQ(image[26654], 0x00);
    EXPECT_EQ(image[26655], 0xFF);
    EXPECT_EQ(image[26654 + 15], 0xFF);
    EXPECT_EQ(image[26654 + 29], 0x00);
    // The four bytes between the second and third sequence are not the codec's.
    for (std::size_t a = 26684; a < 26688; ++a) EXPECT_EQ(image[a], 0x77) << a;
}

// ---- Broadcast (weather) channels -----------------------------------------------------

TEST(BroadcastCodec, FrequencyIsEightDecimalDigitsMostSignificantFirst) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double freq;
        Bytes bytes;
    };
    // The digits are the frequency times 100000 in BCD, so 162.55 is 16255000, written as 16 25 50
    // 00, and 0.00001 is 00000001. 1000 would need nine digits and, like negatives, NaN and
    // infinity, goes out as four 0xFF bytes.
    const Case cases[] = {
        {88.5, {0x08, 0x85, 0x00, 0x00}},
        {162.55, {0x16, 0x25, 0x50, 0x00}},
        {162.4, {0x16, 0x24, 0x00, 0x00}},
        {0.00001, {0x00, 0x00, 0x00, 0x01}},
        {0.0, {0x00, 0x00, 0x00, 0x00}},
        {999.99999, {0x99, 0x99, 0x99, 0x99}},
        // No eight-digit form: sent erased.
        {1000.0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {-1.0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {nan, {0xFF, 0xFF, 0xFF, 0xFF}},
        {inf, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const int i : {1, 7, 41}) {
        // Entries 1 and 7 lie at 26112 + 8*(i-1), while entry 41 is at 27024, apart from the
        // others.
        const std::size_t e = i == 41 ? 27024 : 26112 + 8 * static_cast<std::size_t>(i - 1);
        for (const auto& c : cases) {
            SCOPED_TRACE("entry " + std::to_string(i) + " at " + std::to_string(c.freq));
            RadioSettings s;
            s.Broadcast[i].Used = 1;
            s.Broadcast[i].Freq = c.freq;
            s.Broadcast[i].Bandwidth = 1;
            RadioImage image;
            image.Prepare();
            EncodeBroadcast(s, image);
            Bytes found;
            for (std::size_t k = 0; k < 5; ++k) found.push_back(image[e + k]);
            Bytes expected = c.bytes;
            // The fifth byte is the bandwidth, 1 here, and it is written even when the frequency
            // is erased.
            expected.push_back(0x01);
            EXPECT_EQ(found, expected);

            RadioSettings back;
            DecodeBroadcast(image, back);
            // An erased frequency reads back as not in use; any other frequency must come back
            // exactly equal.
            const bool writable = c.bytes[0] != 0xFF;
            EXPECT_EQ(back.Broadcast[i].Used, writable ? 1 : 0);
            if (writable) {
                EXPECT_EQ(back.Broadcast[i].Freq, c.freq);
                EXPECT_EQ(back.Broadcast[i].Bandwidth, 1);
            }
        }
    }
}

TEST(BroadcastCodec, UsedAndScanBitsOfEachEntry) {
    struct Case {
        int entry;
        std::optional<std::size_t> bitByte;
        uint8_t mask;
        std::size_t at;
    };
    // The used bit is at byte 26443 + (i-1)/8 and the scan bit at 26435 + (i-1)/8, both bit
    // (i-1)%8. So entry 33 is bit 0 of byte 4, and entry 41 has neither.
    const Case cases[] = {
        {1, 0, 0x01, 26112},  {8, 0, 0x80, 26168},  {9, 1, 0x01, 26176},
        {33, 4, 0x01, 26368}, {40, 4, 0x80, 26424}, {41, std::nullopt, 0, 27024},
    };
    const RadioImage baseline = encoded(RadioSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        RadioSettings s;
        BroadcastCh& b = s.Broadcast[c.entry];
        b.Used = 1;
        b.ScanAdd = 1;
        b.Freq = 88.5;
        const RadioImage image = encoded(s);
        // Bandwidth stays at its default, so the fifth byte is 0x00.
        RadioImage expected = withBytes(baseline, c.at, {0x08, 0x85, 0x00, 0x00, 0x00});
        if (c.bitByte) {
            expected[26443 + *c.bitByte] = c.mask;
            expected[26435 + *c.bitByte] = c.mask;
        }
        EXPECT_EQ(mismatches(expected, image), Diff{});

        // Without its scan flag only the used bit is set.
        b.ScanAdd = 0;
        if (c.bitByte) expected[26435 + *c.bitByte] = 0;
        EXPECT_EQ(mismatches(expected, encoded(s)), Diff{});
    }
}

TEST(BroadcastCodec, EntriesNotInUseAreSkippedAndBitmapsAreOnlyAddedTo) {
    RadioImage image;
    image.Prepare();
    image = withBytes(image, 26112, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    image = withBytes(image, 27024, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    image[26443] = 0x80;  // bits already there stay: the encoder does not clear the maps
    image[26435] = 0x80;
    const RadioImage before = image;

    RadioSettings s;
    // Used values 0, 2 and -1 all leave the image unchanged, so only Used == 1 writes an entry or
    // sets its bits. The preset 0x80 bits of entry 8 also stay.
    for (const int used : {0, 2, -1}) {
        s.Broadcast[1].Used = static_cast<int16_t>(used);
        s.Broadcast[41].Used = static_cast<int16_t>(used);
        s.Broadcast[1].ScanAdd = 1;
        s.Broadcast[1].Freq = 88.5;
        s.Broadcast[41].Freq = 88.5;
        EncodeBroadcast(s, image);
        EXPECT_EQ(mismatches(before, image), Diff{}) << "Used " << used;
    }
}

TEST(BroadcastCodec, DecodeTakesOnlyDecimalFrequenciesAndKeepsBandwidthBitZero) {
    RadioImage image;
    image.Prepare();
    image[26443] = 0x07;                                              // entries 1..3 in use; 4 is not
    image[26435] = 0x0A;                                              // scan bits of entries 2 and 4
    image = withBytes(image, 26112, {0x01, 0x62, 0x55, 0x00, 0xFE});  // entry 1: 16.255 MHz
    image = withBytes(image, 26120, {0xFF, 0xFF, 0xFF, 0xFF, 0x01});  // entry 2: erased
    image = withBytes(image, 26128, {0x16, 0x2A, 0x00, 0x00, 0x01});  // entry 3: not decimal
    image = withBytes(image, 26136, {0x16, 0x24, 0x00, 0x00, 0x01});  // entry 4: not in use

    RadioSettings s;
    // Every entry starts with values the decoder would not produce, so the checks show which
    // fields it writes.
    for (auto& b : s.Broadcast) {
        b.Freq = 1.5;
        b.Bandwidth = 9;
        b.ScanAdd = 9;
        b.Flag12 = 9;
    }
    DecodeBroadcast(image, s);
    const auto& b = s.Broadcast;
    EXPECT_EQ(b[1].Used, 1);
    EXPECT_EQ(b[1].Freq, 16.255);
    // 0xFE has bit 0 clear, so the bandwidth is 0 even though the other bits are set.
    EXPECT_EQ(b[1].Bandwidth, 0);
    EXPECT_EQ(b[1].ScanAdd, 0);
    EXPECT_EQ(b[2].Used, 0);
    // An erased frequency is not in use, but its scan bit is still read from the bitmap.
    EXPECT_EQ(b[2].ScanAdd, 1);
    EXPECT_EQ(b[3].Used, 0);
    EXPECT_EQ(b[4].Used, 0);
    EXPECT_EQ(b[4].ScanAdd, 1);
    EXPECT_EQ(b[4].Freq, 1.5);  // an entry not in use keeps what it held
    EXPECT_EQ(b[4].Bandwidth, 9);
    // Flag12 is never taken from the image.
    for (const auto& entry : s.Broadcast) EXPECT_EQ(entry.Flag12, 9);
}

TEST(BroadcastCodec, LastEntryHasNoBitsAndIsInUseExactlyWhenDecimal) {
    struct Case {
        Bytes bytes;
        int used;
    };
    const Case cases[] = {
        {{0x08, 0x85, 0x00, 0x00, 0x01}, 1},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, 1},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0},
        {{0x08, 0x85, 0x00, 0x0F, 0x01}, 0},
    };
    for (const auto& c : cases) {
        RadioImage image;
        image.Prepare();
        image = withBytes(image, 27024, c.bytes);
        // All 40 scan bits and the byte after them are set, yet ScanAdd of entry 41 must stay 5,
        // so no bit is read for it.
        image = withBytes(image, 26435, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // all 40 scan bits
        image = withBytes(image, 26440, {0xFF});                          // one past them
        RadioSettings s;
        // Used starts opposite to the expected result, so the decoder has to write it in both
        // directions.
        s.Broadcast[41].Used = c.used == 1 ? 0 : 1;
        s.Broadcast[41].ScanAdd = 5;
        DecodeBroadcast(image, s);
        EXPECT_EQ(s.Broadcast[41].Used, c.used) << int(c.bytes[3]);
        EXPECT_EQ(s.Broadcast[41].ScanAdd, 5);
        if (c.used == 1) {
            // The in-use rows hold 1 and 0 in the fifth byte, and that value comes back as the
            // bandwidth.
            EXPECT_EQ(s.Broadcast[41].Bandwidth, c.bytes[4]);
        }
    }
}

}  // namespace
}  // namespace rv38
