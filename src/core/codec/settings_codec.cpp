#include "core/codec/settings_codec.h"

#include <array>
#include <cmath>
#include <string>

#include "core/codec/image_bytes.h"
#include "core/model/radio_settings.h"
#include "core/base/text_util.h"

namespace rv38 {

namespace m = memmap;

namespace {

struct DisplayGlyph {
    char c;
    uint16_t code;
};

// "0" comes before "O" so that their shared code reads back as "0".
constexpr std::array<DisplayGlyph, 38> kGlyphs = {{
    {' ', 0x0000}, {'0', 0x1598}, {'1', 0x0090}, {'2', 0x13A8}, {'3', 0x12B8}, {'4', 0x06B0},
    {'5', 0x1638}, {'6', 0x1738}, {'7', 0x0098}, {'8', 0x17B8}, {'9', 0x16B8}, {'A', 0x07B8},
    {'B', 0x10BE}, {'C', 0x1508}, {'D', 0x109E}, {'E', 0x1728}, {'F', 0x0728}, {'G', 0x1538},
    {'H', 0x07B0}, {'I', 0x100E}, {'J', 0x2148}, {'K', 0x0741}, {'L', 0x1500}, {'M', 0x45D0},
    {'N', 0x4591}, {'O', 0x1598}, {'P', 0x07A8}, {'Q', 0x1599}, {'R', 0x07A9}, {'S', 0x5038},
    {'T', 0x000E}, {'U', 0x1590}, {'V', 0x2540}, {'W', 0x2591}, {'X', 0x6041}, {'Y', 0x4042},
    {'Z', 0x3048}, {'-', 0x0220},
}};

// A group reference the radio counts from 0: the document's 1 is byte 0. A reference of
// 0 (no channel) cannot be expressed and goes out as the first channel.
uint8_t minusOne(int value) { return ClampByte(value - 1); }

int emgGroups(int bank) { return bank == 0 ? m::kHfEmgGroups : m::kHamEmgGroups; }

// Round to the nearest integer, halves to even (the radio keeps timeouts in thirds).
int16_t roundHalfEven(double value) { return static_cast<int16_t>(std::nearbyint(value)); }

void putBits(RadioImage& image, std::size_t at, std::initializer_list<int> flags) {
    uint8_t byte = 0;
    int bit = 0;
    for (const int flag : flags) byte = static_cast<uint8_t>(byte | FlagBit(flag) << bit++);
    image[at] = byte;
}

int16_t bit(const RadioImage& image, std::size_t at, int n) { return (image[at] >> n) & 1; }

std::size_t broadcastEntry(int i) {
    return i == kBroadcastEntries ? m::kBroadcastEntry41
                                  : m::kBroadcastEntries + m::kBroadcastStride * static_cast<std::size_t>(i - 1);
}
ImageBit broadcastBit(std::size_t base, int i) {
    return {base + static_cast<std::size_t>((i - 1) / 8), static_cast<uint8_t>(1u << ((i - 1) % 8))};
}

}  // namespace

uint16_t DisplayCode(char c) {
    for (const auto& g : kGlyphs) {
        if (g.c == c) return g.code;
    }
    return 0;
}

char DisplayChar(uint16_t code) {
    for (const auto& g : kGlyphs) {
        if (g.code == code) return g.c;
    }
    return ' ';
}

void EncodeSettings(const RadioSettings& s, RadioImage& image) {
    const RadioOptions& o = s.Options;
    for (int bank = 0; bank < 2; ++bank) {
        const std::size_t base = m::kGroupValid + 2 * static_cast<std::size_t>(bank);
        image[base] = 0;
        image[base + 1] = 0;
        for (int g = 1; g <= m::kGroupValidGroups; ++g) {
            if (o.GroupValid[bank][g] > 0) SetBit(image, {base + static_cast<std::size_t>((g - 1) / 8),
                                                          static_cast<uint8_t>(1u << ((g - 1) % 8))});
        }
    }
    for (int bank = 0; bank < 2; ++bank) {
        for (int g = 1; g <= emgGroups(bank); ++g) {
            const std::size_t at = m::kEmgStride * static_cast<std::size_t>(bank) + 2 * static_cast<std::size_t>(g - 1);
            image[m::kEmgCh + at] = minusOne(o.EmgCh1[bank][g]);
            image[m::kEmgCh + at + 1] = minusOne(o.EmgCh2[bank][g]);
            image[m::kEmgMode + at] = ClampByte(o.EmgMode1[bank][g]);
            image[m::kEmgMode + at + 1] = ClampByte(o.EmgMode2[bank][g]);
        }
    }
    image[m::BandByte] = static_cast<uint8_t>(ClampBits(s.WorkBand, 4) | ClampBits(o.BandHigh + 1, 4) << 4);
    image[m::HfWorkGroup] = minusOne(o.HfWorkGroup);
    image[m::HamWorkGroup] = minusOne(o.HamWorkGroup);
    putBits(image, m::BandFlags, {o.BandFlagA, o.BandFlagB, o.BandFlagC});
    image[m::HfCurrentMem] = s.HfCurrentMem;
    image[m::HamCurrentMem] = s.HamCurrentMem;
    for (int bank = 0; bank < 2; ++bank) {
        for (int g = 1; g <= m::kGroupChGroups; ++g) {
            image[m::kGroupCh + m::kGroupChStride * static_cast<std::size_t>(bank) + static_cast<std::size_t>(g - 1)] =
                minusOne(o.GroupCh[bank][g]);
        }
    }

    image[m::CwBeep] = ClampByte(o.CwBeep);
    const auto cw = static_cast<uint16_t>(o.CwFreq);  // the 16-bit pattern, both bytes
    image[m::CwFreq] = static_cast<uint8_t>(cw & 0xFF);
    image[m::CwFreq + 1] = static_cast<uint8_t>(cw >> 8);
    image[m::VoltProtectMax] = ClampByte(o.VoltProtectMax);
    image[m::PubMode] = ClampByte(o.PubMode);
    putBits(image, m::ModeEnables, {o.FmEnable, o.AmEnable, o.UsbEnable, o.LsbEnable, o.PaEnable, o.CwEnable});
    putBits(image, m::PubFlags, {o.PubHiCut, o.PubNbAnl, o.PubEcho, o.PubAdd10K});
    image[m::PubRogerByte] = static_cast<uint8_t>(ClampBits(o.PubRoger, 4) | FlagBit(o.PubRogerOn) << 4 |
                                                  FlagBit(o.PubFlag) << 5);
    image[m::BeepOn] = ClampByte(o.BeepOn);
    image[m::MicGain] = ClampByte(o.MicGain);
    image[m::Nog] = ClampByte(o.Nog);
    image[m::Tot] = ClampByte(o.Tot * 3);
    image[m::SwrProtect] = ClampByte(o.SwrProtect);
    image[m::ScanType] = ClampByte(o.ScanType);
    image[m::Fin] = ClampByte(o.Fin);
    image[m::FreqStep] = s.FreqStep;
    image[m::FreqCh] = ClampByte(o.FreqCh);
    image[m::AsqLevel] = ClampByte(s.AsqLevel);
    const auto offset = static_cast<uint16_t>(s.TxOffset & 0xFFFF);  // only the low 16 bits travel
    image[m::TxOffset] = static_cast<uint8_t>(offset & 0xFF);
    image[m::TxOffset + 1] = static_cast<uint8_t>(offset >> 8);
    image[m::MenuPage] = ClampByte(o.MenuPage);
    image[m::MicType] = s.MicType;
    image[m::RxNrc] = s.RxNrc;
    image[m::Dim] = ClampByte(o.Dim);
    image[m::FmDev] = ClampByte(o.FmDev);
    image[m::VoxLevel] = s.VoxLevel;
    image[m::VoxTime] = s.VoxTime;
    image[m::EchoVol] = s.EchoVol;
    image[m::EchoTime] = s.EchoTime;
    image[m::Tdc] = s.Tdc;
    image[m::TxNrc] = s.TxNrc;
    image[m::AudioTone] = ClampByte(o.AudioTone);
    image[m::Agc] = ClampByte(o.Agc);
    image[m::RfgDisplay] = ClampByte(o.RfgDisplay);
    image[m::PowerDisplay] = ClampByte(o.PowerDisplay);
    image[m::SqlDisplay] = s.SqlDisplay;
    image[m::VolDisplay] = s.VolDisplay;
    image[m::VoxSpk] = s.VoxSpk;
    image[m::FinRange] = s.FinRange;
    image[m::VolPath] = s.VolPath;
    image[m::CwRx] = ClampByte(o.CwRx);
    image[m::CwBkin] = ClampByte(o.CwBkin);
    image[m::CwOffset] = ClampByte(o.CwOffset);
    image[m::ChSave] = s.ChSave;
    image[m::HfDwBand] = s.HfDwBand;
    image[m::HfDwChan] = s.HfDwChan;
    image[m::HfDwMode] = s.HfDwMode;
    image[m::HamDwBand] = s.HamDwBand;
    image[m::HamDwChan] = s.HamDwChan;
    image[m::HamDwMode] = s.HamDwMode;
    image[m::WxDisplay] = ClampByte(o.WxDisplay);
    image[m::WxSql] = ClampByte(s.WxSql);

    for (int k = 0; k < m::kPowerOnChars; ++k) {
        const uint16_t code = DisplayCode(o.PowerOnText.bytes[static_cast<std::size_t>(k)]);
        const std::size_t at = m::PowerOnText + 2 * static_cast<std::size_t>(k);
        image[at] = static_cast<uint8_t>(code & 0xFF);
        image[at + 1] = static_cast<uint8_t>(code >> 8);
    }
}

void DecodeSettings(const RadioImage& image, RadioSettings& s) {
    RadioOptions& o = s.Options;
    for (int bank = 0; bank < 2; ++bank) {
        const std::size_t base = m::kGroupValid + 2 * static_cast<std::size_t>(bank);
        for (int g = 1; g <= m::kGroupValidGroups; ++g) {
            o.GroupValid[bank][g] = bit(image, base + static_cast<std::size_t>((g - 1) / 8), (g - 1) % 8);
        }
        for (int g = 1; g <= emgGroups(bank); ++g) {
            const std::size_t at = m::kEmgStride * static_cast<std::size_t>(bank) + 2 * static_cast<std::size_t>(g - 1);
            o.EmgCh1[bank][g] = static_cast<int16_t>(image[m::kEmgCh + at] + 1);
            o.EmgCh2[bank][g] = static_cast<int16_t>(image[m::kEmgCh + at + 1] + 1);
            o.EmgMode1[bank][g] = image[m::kEmgMode + at];
            o.EmgMode2[bank][g] = image[m::kEmgMode + at + 1];
        }
        for (int g = 1; g <= m::kGroupChGroups; ++g) {
            o.GroupCh[bank][g] = static_cast<int16_t>(
                image[m::kGroupCh + m::kGroupChStride * static_cast<std::size_t>(bank) + static_cast<std::size_t>(g - 1)] + 1);
        }
    }
    const uint8_t band = image[m::BandByte];
    s.WorkBand = (band & 0x0F) >= 2 ? 0 : band & 0x0F;
    o.BandHigh = static_cast<int16_t>((band >> 4) - 1);
    o.HfWorkGroup = static_cast<int16_t>(image[m::HfWorkGroup] + 1);
    o.HamWorkGroup = static_cast<int16_t>(image[m::HamWorkGroup] + 1);
    o.BandFlagA = bit(image, m::BandFlags, 0);
    o.BandFlagB = bit(image, m::BandFlags, 1);
    o.BandFlagC = bit(image, m::BandFlags, 2);
    s.HfCurrentMem = image[m::HfCurrentMem];
    s.HamCurrentMem = image[m::HamCurrentMem];

    o.CwBeep = image[m::CwBeep];
    o.CwFreq = static_cast<int16_t>(static_cast<uint16_t>(image[m::CwFreq] | image[m::CwFreq + 1] << 8));
    o.VoltProtectMax = image[m::VoltProtectMax];
    o.PubMode = image[m::PubMode];
    o.FmEnable = bit(image, m::ModeEnables, 0);
    o.AmEnable = bit(image, m::ModeEnables, 1);
    o.UsbEnable = bit(image, m::ModeEnables, 2);
    o.LsbEnable = bit(image, m::ModeEnables, 3);
    o.PaEnable = bit(image, m::ModeEnables, 4);
    o.CwEnable = bit(image, m::ModeEnables, 5);
    o.PubHiCut = bit(image, m::PubFlags, 0);
    o.PubNbAnl = bit(image, m::PubFlags, 1);
    o.PubEcho = bit(image, m::PubFlags, 2);
    o.PubAdd10K = bit(image, m::PubFlags, 3);
    o.PubRoger = image[m::PubRogerByte] & 0x0F;
    o.PubRogerOn = bit(image, m::PubRogerByte, 4);
    o.PubFlag = bit(image, m::PubRogerByte, 5);
    o.BeepOn = image[m::BeepOn];
    o.MicGain = image[m::MicGain];
    o.Nog = image[m::Nog];
    o.Tot = roundHalfEven(image[m::Tot] / 3.0);
    o.SwrProtect = image[m::SwrProtect];
    o.ScanType = image[m::ScanType];
    o.Fin = image[m::Fin];
    s.FreqStep = image[m::FreqStep];
    o.FreqCh = image[m::FreqCh];
    s.AsqLevel = image[m::AsqLevel];
    s.TxOffset = image[m::TxOffset] | image[m::TxOffset + 1] << 8;
    o.MenuPage = image[m::MenuPage];
    s.MicType = image[m::MicType];
    s.RxNrc = image[m::RxNrc];
    o.Dim = image[m::Dim];
    o.FmDev = image[m::FmDev];
    s.VoxLevel = image[m::VoxLevel];
    s.VoxTime = image[m::VoxTime];
    s.EchoVol = image[m::EchoVol];
    s.EchoTime = image[m::EchoTime];
    s.Tdc = image[m::Tdc];
    s.TxNrc = image[m::TxNrc];
    o.AudioTone = image[m::AudioTone];
    o.Agc = image[m::Agc];
    o.RfgDisplay = image[m::RfgDisplay];
    o.PowerDisplay = image[m::PowerDisplay];
    s.SqlDisplay = image[m::SqlDisplay];
    s.VolDisplay = image[m::VolDisplay];
    s.VoxSpk = image[m::VoxSpk];
    s.FinRange = image[m::FinRange];
    s.VolPath = image[m::VolPath];
    o.CwRx = image[m::CwRx];
    o.CwBkin = image[m::CwBkin];
    o.CwOffset = image[m::CwOffset];
    s.ChSave = image[m::ChSave];
    s.HfDwBand = image[m::HfDwBand];
    s.HfDwChan = image[m::HfDwChan];
    s.HfDwMode = image[m::HfDwMode];
    s.HamDwBand = image[m::HamDwBand];
    s.HamDwChan = image[m::HamDwChan];
    s.HamDwMode = image[m::HamDwMode];
    o.WxDisplay = image[m::WxDisplay];
    s.WxSql = image[m::WxSql];

    std::string text;
    for (int k = 0; k < m::kPowerOnChars; ++k) {
        const std::size_t at = m::PowerOnText + 2 * static_cast<std::size_t>(k);
        text += DisplayChar(static_cast<uint16_t>(image[at] | image[at + 1] << 8));
    }
    o.PowerOnText = text;
}

void EncodeTones(const RadioSettings& s, RadioImage& image) {
    for (int seq = 1; seq <= kToneSequences; ++seq) {
        const ToneSeq& t = s.Tones[seq];
        const std::size_t p = m::kToneSeqStart[seq - 1];
        image[p + m::kToneHead1] = ClampByte(t.Head1);
        image[p + m::kToneHead2] = ClampByte(t.Head2);
        for (int j = 1; j <= kToneSteps; ++j) {
            image[p + m::kToneTones + static_cast<std::size_t>(j - 1)] = ClampByte(t.Step[j].Tone);
            image[p + m::kToneLengths + static_cast<std::size_t>(j - 1)] = ClampByte(t.Step[j].Length);
        }
    }
}

void DecodeTones(const RadioImage& image, RadioSettings& s) {
    for (int seq = 1; seq <= kToneSequences; ++seq) {
        ToneSeq& t = s.Tones[seq];
        const std::size_t p = m::kToneSeqStart[seq - 1];
        t.Head1 = image[p + m::kToneHead1];
        t.Head2 = image[p + m::kToneHead2];
        for (int j = 1; j <= kToneSteps; ++j) {
            t.Step[j].Tone = image[p + m::kToneTones + static_cast<std::size_t>(j - 1)];
            t.Step[j].Length = image[p + m::kToneLengths + static_cast<std::size_t>(j - 1)];
        }
    }
}

void EncodeBroadcast(const RadioSettings& s, RadioImage& image) {
    const RadioOptions& o = s.Options;
    image[m::WxChannel] = ClampByte(o.WxChannel);
    image[m::WxAlert] = ClampByte(o.WxAlert);
    image[m::WxScan] = ClampByte(o.WxScan);
    image[m::WxVfo] = ClampByte(o.WxVfo);
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        const BroadcastCh& b = s.Broadcast[i];
        if (b.Used != 1) continue;
        if (i < kBroadcastEntries) {
            SetBit(image, broadcastBit(m::kBroadcastUsedBits, i));
            if (b.ScanAdd > 0) SetBit(image, broadcastBit(m::kBroadcastScanBits, i));
        }
        const std::size_t e = broadcastEntry(i);
        // Eight decimal digits of the frequency in 10 Hz units, most significant pair
        // first; a frequency that has no such form goes out erased.
        const double units = std::round(b.Freq * 100000.0);
        if (std::isfinite(units) && units >= 0 && units <= 99999999) {
            std::string digits = std::to_string(static_cast<long long>(units));
            digits.insert(0, 8 - digits.size(), '0');
            for (std::size_t k = 0; k < 4; ++k) image[e + k] = BcdByte(digits[2 * k], digits[2 * k + 1]);
        } else {
            for (std::size_t k = 0; k < 4; ++k) image[e + k] = 0xFF;
        }
        image[e + m::kBroadcastBandwidth] = ClampByte(b.Bandwidth);
    }
}

void DecodeBroadcast(const RadioImage& image, RadioSettings& s) {
    RadioOptions& o = s.Options;
    o.WxChannel = image[m::WxChannel];
    o.WxAlert = image[m::WxAlert];
    o.WxScan = image[m::WxScan];
    o.WxVfo = image[m::WxVfo];
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        BroadcastCh& b = s.Broadcast[i];
        if (i == kBroadcastEntries) {
            b.Used = 1;  // the VFO entry has no bits of its own: it is always read
        } else {
            b.Used = TestBit(image, broadcastBit(m::kBroadcastUsedBits, i)) ? 1 : 0;
            b.ScanAdd = TestBit(image, broadcastBit(m::kBroadcastScanBits, i)) ? 1 : 0;
        }
        if (b.Used != 1) continue;
        const std::size_t e = broadcastEntry(i);
        std::string digits;
        for (std::size_t k = 0; k < 4; ++k) digits += HexPair(image[e + k]);
        if (!AllDigits(digits)) {
            b.Used = 0;
            continue;
        }
        b.Freq = std::stoll(digits) / 100000.0;
        b.Bandwidth = image[e + m::kBroadcastBandwidth] & 1;
    }
}

}  // namespace rv38
