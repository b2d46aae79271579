#include "core/codec/settings_codec.h"

#include <array>
#include <cmath>

#include "core/base/text_util.h"
#include "core/codec/image_bytes.h"
#include "core/model/channel_store.h"
#include "core/model/radio_settings.h"

namespace rv38 {

namespace m = memmap;

namespace {

struct DisplayGlyph {
    char c;
    uint16_t code;
};

// "0" comes before "O" so that their shared code reads back as "0".
constexpr std::array<DisplayGlyph, 38> kGlyphs = {{
    {' ', 0x0000}, {'0', 0x1598}, {'1', 0x0090}, {'2', 0x13A8}, {'3', 0x12B8}, {'4', 0x06B0}, {'5', 0x1638},
    {'6', 0x1738}, {'7', 0x0098}, {'8', 0x17B8}, {'9', 0x16B8}, {'A', 0x07B8}, {'B', 0x10BE}, {'C', 0x1508},
    {'D', 0x109E}, {'E', 0x1728}, {'F', 0x0728}, {'G', 0x1538}, {'H', 0x07B0}, {'I', 0x100E}, {'J', 0x2148},
    {'K', 0x0741}, {'L', 0x1500}, {'M', 0x45D0}, {'N', 0x4591}, {'O', 0x1598}, {'P', 0x07A8}, {'Q', 0x1599},
    {'R', 0x07A9}, {'S', 0x5038}, {'T', 0x000E}, {'U', 0x1590}, {'V', 0x2540}, {'W', 0x2591}, {'X', 0x6041},
    {'Y', 0x4042}, {'Z', 0x3048}, {'-', 0x0220},
}};

std::size_t offset(int n) { return static_cast<std::size_t>(n); }

int emgGroups(int bank) { return bank == 0 ? m::kHfEmgGroups : m::kHamEmgGroups; }

// Stored value = document value + bias. The radio counts groups and channels from 0 where
// the document counts from 1; a reference of 0 (no channel) cannot be expressed and goes
// out as the first channel.
constexpr int kStoredMinusOne = -1;
constexpr int kStoredPlusOne = 1;

// The one walk over the settings the image carries, each field with its place in the
// image. ImageWriter and ImageReader below are its two directions, so a field is listed
// once. S is RadioSettings or const RadioSettings. A visitor provides:
//   byte(address, field, bias)       one byte holding field + bias
//   bits(bit, field, bias)           a named bit field holding field + bias
//   packed(address, size, fn)        bytes made of the bit fields fn() visits: written
//                                    whole, so bits no field names go out as 0
//   word(address, field)             the low 16 bits of field, low byte first
//   scaled(address, factor, field)   field times factor in one byte
//   band(bit, field)                 the working band: a band the radio lacks reads as HF
//   display(address, field)          the power-on text as segment codes
// Values are clamped into what their byte or bit field can hold.
template <class V, class S>
void visitSettings(V& v, S& s) {
    auto& o = s.Options;
    for (int bank = 0; bank < kBankCount; ++bank) {
        const std::size_t valid = m::kGroupValid + m::kGroupValidStride * offset(bank);
        v.packed(valid, m::kGroupValidStride, [&] {
            for (int g = 1; g <= m::kGroupValidGroups; ++g) v.bits(m::BitmapBit(valid, g), o.GroupValid[bank][g]);
        });
        for (int g = 1; g <= emgGroups(bank); ++g) {
            const std::size_t pair = m::kEmgStride * offset(bank) + m::kEmgPair * offset(g - 1);
            v.byte(m::kEmgCh + pair, o.EmgCh1[bank][g], kStoredMinusOne);
            v.byte(m::kEmgCh + pair + 1, o.EmgCh2[bank][g], kStoredMinusOne);
            v.byte(m::kEmgMode + pair, o.EmgMode1[bank][g]);
            v.byte(m::kEmgMode + pair + 1, o.EmgMode2[bank][g]);
        }
        for (int g = 1; g <= m::kGroupChGroups; ++g) {
            v.byte(m::kGroupCh + m::kGroupChStride * offset(bank) + offset(g - 1), o.GroupCh[bank][g], kStoredMinusOne);
        }
    }
    v.packed(m::BandByte, 1, [&] {
        v.band(m::WorkBand, s.WorkBand);
        v.bits(m::BandHigh, o.BandHigh, kStoredPlusOne);
    });
    v.byte(m::HfWorkGroup, o.HfWorkGroup, kStoredMinusOne);
    v.byte(m::HamWorkGroup, o.HamWorkGroup, kStoredMinusOne);
    v.packed(m::BandFlags, 1, [&] {
        v.bits(m::BandFlagA, o.BandFlagA);
        v.bits(m::BandFlagB, o.BandFlagB);
        v.bits(m::BandFlagC, o.BandFlagC);
    });
    v.byte(m::HfCurrentMem, s.HfCurrentMem);
    v.byte(m::HamCurrentMem, s.HamCurrentMem);

    v.byte(m::CwBeep, o.CwBeep);
    v.word(m::CwFreq, o.CwFreq);  // the 16-bit pattern, negative values included
    v.byte(m::VoltProtectMax, o.VoltProtectMax);
    v.byte(m::PubMode, o.PubMode);
    v.packed(m::ModeEnables, 1, [&] {
        v.bits(m::FmEnable, o.FmEnable);
        v.bits(m::AmEnable, o.AmEnable);
        v.bits(m::UsbEnable, o.UsbEnable);
        v.bits(m::LsbEnable, o.LsbEnable);
        v.bits(m::PaEnable, o.PaEnable);
        v.bits(m::CwEnable, o.CwEnable);
    });
    v.packed(m::PubFlags, 1, [&] {
        v.bits(m::PubHiCut, o.PubHiCut);
        v.bits(m::PubNbAnl, o.PubNbAnl);
        v.bits(m::PubEcho, o.PubEcho);
        v.bits(m::PubAdd10K, o.PubAdd10K);
    });
    v.packed(m::PubRogerByte, 1, [&] {
        v.bits(m::PubRoger, o.PubRoger);
        v.bits(m::PubRogerOn, o.PubRogerOn);
        v.bits(m::PubFlag, o.PubFlag);
    });
    v.byte(m::BeepOn, o.BeepOn);
    v.byte(m::MicGain, o.MicGain);
    v.byte(m::Nog, o.Nog);
    v.scaled(m::Tot, m::kTotScale, o.Tot);
    v.byte(m::SwrProtect, o.SwrProtect);
    v.byte(m::ScanType, o.ScanType);
    v.byte(m::Fin, o.Fin);
    v.byte(m::FreqStep, s.FreqStep);
    v.byte(m::FreqCh, o.FreqCh);
    v.byte(m::AsqLevel, s.AsqLevel);
    v.word(m::TxOffset, s.TxOffset);  // only the low 16 bits travel
    v.byte(m::MenuPage, o.MenuPage);
    v.byte(m::MicType, s.MicType);
    v.byte(m::RxNrc, s.RxNrc);
    v.byte(m::Dim, o.Dim);
    v.byte(m::FmDev, o.FmDev);
    v.byte(m::VoxLevel, s.VoxLevel);
    v.byte(m::VoxTime, s.VoxTime);
    v.byte(m::EchoVol, s.EchoVol);
    v.byte(m::EchoTime, s.EchoTime);
    v.byte(m::Tdc, s.Tdc);
    v.byte(m::TxNrc, s.TxNrc);
    v.byte(m::AudioTone, o.AudioTone);
    v.byte(m::Agc, o.Agc);
    v.byte(m::RfgDisplay, o.RfgDisplay);
    v.byte(m::PowerDisplay, o.PowerDisplay);
    v.byte(m::SqlDisplay, s.SqlDisplay);
    v.byte(m::VolDisplay, s.VolDisplay);
    v.byte(m::VoxSpk, s.VoxSpk);
    v.byte(m::FinRange, s.FinRange);
    v.byte(m::VolPath, s.VolPath);
    v.byte(m::CwRx, o.CwRx);
    v.byte(m::CwBkin, o.CwBkin);
    v.byte(m::CwOffset, o.CwOffset);
    v.byte(m::ChSave, s.ChSave);
    v.byte(m::HfDwBand, s.HfDwBand);
    v.byte(m::HfDwChan, s.HfDwChan);
    v.byte(m::HfDwMode, s.HfDwMode);
    v.byte(m::HamDwBand, s.HamDwBand);
    v.byte(m::HamDwChan, s.HamDwChan);
    v.byte(m::HamDwMode, s.HamDwMode);
    v.byte(m::WxDisplay, o.WxDisplay);
    v.byte(m::WxSql, s.WxSql);
    v.display(m::PowerOnText, o.PowerOnText);
}

// The roger-beep sequences: the two head bytes, then the tones and the lengths of the steps.
template <class V, class S>
void visitTones(V& v, S& s) {
    for (int seq = 1; seq <= kToneSequences; ++seq) {
        auto& t = s.Tones[seq];
        const std::size_t p = m::kToneSeqStart[seq - 1];
        v.byte(p + m::kToneHead1, t.Head1);
        v.byte(p + m::kToneHead2, t.Head2);
        for (int j = 1; j <= kToneSteps; ++j) {
            v.byte(p + m::kToneTones + offset(j - 1), t.Step[j].Tone);
            v.byte(p + m::kToneLengths + offset(j - 1), t.Step[j].Length);
        }
    }
}

// The option bytes of the weather channels (the table itself has rules of its own).
template <class V, class O>
void visitBroadcastOptions(V& v, O& o) {
    v.byte(m::WxChannel, o.WxChannel);
    v.byte(m::WxAlert, o.WxAlert);
    v.byte(m::WxScan, o.WxScan);
    v.byte(m::WxVfo, o.WxVfo);
}

struct ImageWriter {
    RadioImage& image;

    void byte(std::size_t address, int value, int bias = 0) { image[address] = ClampByte(value + bias); }
    void bits(m::Bit field, int value, int bias = 0) { WriteBits(image, field, value + bias); }
    template <class Fn>
    void packed(std::size_t address, std::size_t size, Fn&& fn) {
        for (std::size_t k = 0; k < size; ++k) image[address + k] = 0;
        fn();
    }
    void band(m::Bit field, int value) { WriteBits(image, field, value); }
    void word(std::size_t address, int32_t value) { WriteWord(image, address, static_cast<uint16_t>(value)); }
    void scaled(std::size_t address, int factor, int value) { image[address] = ClampByte(value * factor); }
    void display(std::size_t address, const FixedText<m::kPowerOnChars>& text) {
        for (std::size_t k = 0; k < m::kPowerOnChars; ++k) {
            WriteWord(image, address + m::kPowerOnCharSize * k, DisplayCode(text.bytes[k]));
        }
    }
};

struct ImageReader {
    const RadioImage& image;

    template <class T>
    void byte(std::size_t address, T& field, int bias = 0) {
        field = static_cast<T>(image[address] - bias);
    }
    template <class T>
    void bits(m::Bit bit, T& field, int bias = 0) {
        field = static_cast<T>(ReadBits(image, bit) - bias);
    }
    template <class Fn>
    void packed(std::size_t, std::size_t, Fn&& fn) {
        fn();
    }
    template <class T>
    void band(m::Bit bit, T& field) {
        const int band = ReadBits(image, bit);
        field = static_cast<T>(band < kBankCount ? band : 0);
    }
    template <class T>
    void word(std::size_t address, T& field) {
        field = static_cast<T>(ReadWord(image, address));
    }
    template <class T>
    void scaled(std::size_t address, int factor, T& field) {
        field = static_cast<T>(RoundHalfEven(static_cast<double>(image[address]) / factor));
    }
    void display(std::size_t address, FixedText<m::kPowerOnChars>& text) {
        for (std::size_t k = 0; k < m::kPowerOnChars; ++k) {
            text.bytes[k] = DisplayChar(ReadWord(image, address + m::kPowerOnCharSize * k));
        }
    }
};

std::size_t broadcastEntry(int i) {
    return i == kBroadcastEntries ? m::kBroadcastEntry41 : m::kBroadcastEntry1 + m::kBroadcastStride * offset(i - 1);
}

// A weather frequency in the image: eight decimal digits in 10 Hz units, a pair of
// digits (0..99) to a byte.
constexpr double kBroadcastUnitsPerMHz = 100000.0;
constexpr double kBroadcastMaxUnits = 99999999;
constexpr int64_t kPairBase = 100;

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

void EncodeSettings(const RadioSettings& settings, RadioImage& image) {
    ImageWriter writer{image};
    visitSettings(writer, settings);
}

void DecodeSettings(const RadioImage& image, RadioSettings& settings) {
    ImageReader reader{image};
    visitSettings(reader, settings);
}

void EncodeTones(const RadioSettings& settings, RadioImage& image) {
    ImageWriter writer{image};
    visitTones(writer, settings);
}

void DecodeTones(const RadioImage& image, RadioSettings& settings) {
    ImageReader reader{image};
    visitTones(reader, settings);
}

void EncodeBroadcast(const RadioSettings& s, RadioImage& image) {
    ImageWriter writer{image};
    visitBroadcastOptions(writer, s.Options);
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        const BroadcastCh& b = s.Broadcast[i];
        if (b.Used != 1) continue;
        // Bits are only ever set: a prepared image starts with empty bitmaps.
        if (i < kBroadcastEntries) {
            WriteBits(image, m::BitmapBit(m::kBroadcastUsedBits, i), 1);
            if (b.ScanAdd > 0) WriteBits(image, m::BitmapBit(m::kBroadcastScanBits, i), 1);
        }
        const std::size_t freq = broadcastEntry(i) + m::kBroadcastFreq;
        // A frequency that has no eight-digit form goes out erased.
        const double units = std::round(b.Freq * kBroadcastUnitsPerMHz);
        if (std::isfinite(units) && units >= 0 && units <= kBroadcastMaxUnits) {
            // Most significant pair first: the last byte takes the lowest two digits.
            auto rest = static_cast<int64_t>(units);
            for (std::size_t k = m::kBroadcastFreqBytes; k-- > 0; rest /= kPairBase) {
                image[freq + k] = BcdOf(static_cast<int>(rest % kPairBase));
            }
        } else {
            for (std::size_t k = 0; k < m::kBroadcastFreqBytes; ++k) image[freq + k] = m::kErased;
        }
        image[broadcastEntry(i) + m::kBroadcastBandwidth] = ClampByte(b.Bandwidth);
    }
}

void DecodeBroadcast(const RadioImage& image, RadioSettings& s) {
    ImageReader reader{image};
    visitBroadcastOptions(reader, s.Options);
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        BroadcastCh& b = s.Broadcast[i];
        if (i == kBroadcastEntries) {
            b.Used = 1;  // the VFO entry has no bits of its own: it is always read
        } else {
            b.Used = static_cast<int16_t>(ReadBits(image, m::BitmapBit(m::kBroadcastUsedBits, i)));
            b.ScanAdd = static_cast<int16_t>(ReadBits(image, m::BitmapBit(m::kBroadcastScanBits, i)));
        }
        if (b.Used != 1) continue;
        const std::size_t e = broadcastEntry(i);
        int64_t units = 0;
        bool decimal = true;
        for (std::size_t k = 0; k < m::kBroadcastFreqBytes; ++k) {
            const uint8_t pair = image[e + m::kBroadcastFreq + k];
            decimal = decimal && IsBcd(pair);
            units = units * kPairBase + BcdValue(pair);
        }
        if (!decimal) {
            b.Used = 0;
            continue;
        }
        b.Freq = static_cast<double>(units) / kBroadcastUnitsPerMHz;
        b.Bandwidth = static_cast<int16_t>(ReadBits(image, e + m::kBroadcastBandwidthBit));
    }
}

}  // namespace rv38
