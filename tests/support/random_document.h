#pragma once
// Documents and images filled with random values that the radio can hold, for round trips
// through the codec, and the list of what a radio image does not carry.

#include <random>
#include <string>

#include "core/codec/radio_image.h"
#include "core/files/data_file.h"
#include "core/model/document.h"

namespace rv38::test {

class Randomizer {
public:
    explicit Randomizer(unsigned seed) : rng_(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    int16_t i16(int low, int high) { return static_cast<int16_t>(between(low, high)); }
    uint8_t u8() { return static_cast<uint8_t>(between(0, 255)); }
    int16_t flag() { return i16(0, 1); }
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + between(0, 9));
        return s;
    }
    // Six digits as the radio keeps them, then "00"; never the one value read as "28".
    std::string frequency() {
        std::string f;
        do f = digits(6) + "00";
        while (f == "02809000");
        return f;
    }

private:
    std::mt19937 rng_;
};

// A channel the radio can hold, with the editor's tone kinds as a read sets them.
inline ChannelData RandomChannel(Randomizer& r, int channel) {
    ChannelData c;
    c.ChNo = static_cast<int16_t>(channel);
    c.Valid = 1;
    c.Scan = r.flag();
    c.RxFreq = r.frequency();
    c.SpareFreq = r.digits(8);
    c.Spare = r.i16(-1000, 1000);
    c.Mode = r.i16(0, 5);
    c.RxTone = r.i16(0, 142);
    c.TxTone = r.i16(0, 142);
    c.HiCut = r.flag();
    c.NbAnl = r.flag();
    c.Echo = r.flag();
    c.Add10K = r.flag();
    c.Busy = r.flag();
    c.Roger = r.i16(0, 15);
    c.RogerOn = r.flag();
    c.RepOn = r.flag();
    c.RepShift = r.i16(0, 3);
    c.ToneOn = r.flag();
    c.Public = r.flag();
    c.TxFreq = r.frequency();
    c.UkEnable = r.flag();
    // Kinds follow the number the radio stores: 1..38 CTCSS, from 39 (number 1) DCS.
    auto kind = [&](int tone) -> int16_t { return c.ToneOn == 0 || tone == 0 ? 0 : tone <= 39 ? 1 : 2; };
    const int rawTx = c.TxTone <= 38 ? c.TxTone : c.TxTone - 38;
    const int rawRx = c.RxTone <= 38 ? c.RxTone : c.RxTone - 38;
    c.TxToneKind = kind(rawTx);
    c.RxToneKind = kind(rawRx);
    return c;
}

// Every field random; slots of the radio programmed about half the time (the VFOs always).
inline Document RandomDocument(unsigned seed) {
    Randomizer r(seed);
    Document doc;
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= kMaxGroups; ++g) {
            for (int c = 1; c <= GroupSize(b, g); ++c) {
                if (g == VfoGroup(b)) {
                    // The VFO's present bit is also its scan bit.
                    doc.Store(b, g, c) = RandomChannel(r, c);
                    doc.Store(b, g, c).Scan = 1;
                } else if (r.between(0, 1)) {
                    doc.Store(b, g, c) = RandomChannel(r, c);
                } else {
                    ChannelData leftover = RandomChannel(r, c);
                    leftover.Valid = 0;
                    doc.Store(b, g, c) = leftover;
                }
            }
        }
    }
    RecountChannels(doc);

    RadioSettings& s = doc.Settings;
    RadioOptions& o = s.Options;
    s.DataVersion = "V300";
    s.WorkBand = r.flag();
    for (int b = 0; b < 2; ++b) {
        for (int k = 0; k <= 15; ++k) s.CurrentPos[b][k] = r.i16(0, 60);
        for (int g = 1; g <= 15; ++g) {
            o.GroupValid[b][g] = r.flag();
            o.GroupName[b][g] = std::string(1, static_cast<char>('A' + r.between(0, 25))) + '\0';
            o.EmgCh1[b][g] = r.i16(1, 256);
            o.EmgCh2[b][g] = r.i16(1, 256);
            o.GroupCh[b][g] = r.i16(1, 256);
            o.DwCh1[b][g] = r.i16(1, 60);
            o.DwCh2[b][g] = r.i16(1, 60);
            o.EmgMode1[b][g] = r.i16(0, 255);
            o.EmgMode2[b][g] = r.i16(0, 255);
        }
    }
    s.Model.ModelName = "ZB7171K";
    s.Model.InfoCode = 248;
    s.Model.MadeDate = r.digits(8);
    o.BandHigh = r.i16(-1, 14);
    o.OptSpare1 = r.i16(0, 9);
    o.HfWorkGroup = r.i16(1, 256);
    o.HamWorkGroup = r.i16(1, 256);
    o.OptSpare2 = r.i16(0, 9);
    for (int16_t* f :
         {&o.BandFlagA, &o.BandFlagB, &o.BandFlagC, &o.FmEnable, &o.AmEnable, &o.UsbEnable, &o.LsbEnable, &o.CwEnable,
          &o.PaEnable, &o.PubHiCut, &o.PubNbAnl, &o.PubEcho, &o.PubAdd10K, &o.PubRogerOn, &o.PubFlag}) {
        *f = r.flag();
    }
    o.OptSpare3 = r.i16(0, 9);
    o.OptSpare4 = r.i16(0, 9);
    o.PubRoger = r.i16(0, 15);
    o.CwFreq = r.i16(-32768, 32767);
    o.Tot = r.i16(0, 85);
    for (int16_t* f :
         {&o.CwBeep,    &o.BeepOn,    &o.MicGain, &o.Nog,       &o.SwrProtect, &o.ScanType,   &o.VoltProtectMax,
          &o.PubMode,   &o.WxChannel, &o.WxAlert, &o.WxScan,    &o.WxVfo,      &o.Fin,        &o.FreqCh,
          &o.MenuPage,  &o.Dim,       &o.FmDev,   &o.AudioTone, &o.Agc,        &o.RfgDisplay, &o.PowerDisplay,
          &o.WxDisplay, &o.CwRx,      &o.CwBkin,  &o.CwOffset,  &s.AsqLevel,   &s.WxSql}) {
        *f = r.i16(0, 255);
    }
    o.OptSpare5 = r.i16(0, 9);
    o.OptSpare6 = r.i16(0, 9);
    static const std::string shown = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ- ";  // no "O": it reads back as "0"
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += shown[static_cast<std::size_t>(r.between(0, static_cast<int>(shown.size()) - 1))];
    o.PowerOnText = text;
    for (int k = 1; k <= kToneSequences; ++k) {
        s.Tones[k].Head1 = r.i16(0, 255);
        s.Tones[k].Head2 = r.i16(0, 255);
        for (int j = 1; j <= kToneSteps; ++j) s.Tones[k].Step[j] = ToneStep{r.i16(0, 255), r.i16(0, 255)};
    }
    s.AdjustType = r.flag();
    for (int i = 0; i <= 13; ++i) s.RssiCal[i] = r.i16(0, 99);
    s.TxOffset = r.between(0, 65535);
    for (uint8_t* f :
         {&s.MicType,  &s.RxNrc,    &s.TxGate,   &s.RxComp,       &s.VoxLevel,      &s.VoxTime,    &s.EchoVol,
          &s.EchoTime, &s.Tdc,      &s.TxNrc,    &s.HfCurrentMem, &s.HamCurrentMem, &s.SqlDisplay, &s.VolDisplay,
          &s.VoxSpk,   &s.HfDwBand, &s.HfDwChan, &s.HfDwMode,     &s.HamDwBand,     &s.HamDwChan,  &s.HamDwMode,
          &s.FinRange, &s.VolPath,  &s.HfPublic, &s.HamPublic,    &s.FreqStep,      &s.ChSave}) {
        *f = r.u8();
    }
    for (int i = 0; i < 3; ++i) s.SetSpare[i] = r.u8();
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        BroadcastCh& e = s.Broadcast[i];
        e.Used = i == kBroadcastEntries ? 1 : r.flag();
        e.Freq = r.between(0, 99999999) / 100000.0;
        e.Flag12 = r.flag();
        e.Bandwidth = r.flag();
        e.ScanAdd = e.Used == 1 ? r.flag() : int16_t{0};  // an unused entry has no scan flag in the radio
    }
    return doc;
}

// Copies into `dst` what a radio image does not carry, taken from `src`. A slot that is
// not programmed in `reference` carries only its scan bit.
inline void OverlayUntransferred(const Document& src, Document& dst, const Document& reference) {
    const RadioSettings& s = src.Settings;
    RadioSettings& d = dst.Settings;
    d.DataVersion = s.DataVersion;
    d.CurrentPos = s.CurrentPos;
    d.Model = s.Model;
    d.AdjustType = s.AdjustType;
    d.RssiCal = s.RssiCal;
    d.TxGate = s.TxGate;
    d.RxComp = s.RxComp;
    d.SetSpare = s.SetSpare;
    d.HfPublic = s.HfPublic;
    d.HamPublic = s.HamPublic;
    const RadioOptions& so = s.Options;
    RadioOptions& o = d.Options;
    o.GroupName = so.GroupName;
    o.DwCh1 = so.DwCh1;
    o.DwCh2 = so.DwCh2;
    o.OptSpare1 = so.OptSpare1;
    o.OptSpare2 = so.OptSpare2;
    o.OptSpare3 = so.OptSpare3;
    o.OptSpare4 = so.OptSpare4;
    o.OptSpare5 = so.OptSpare5;
    o.OptSpare6 = so.OptSpare6;
    for (int b = 0; b < 2; ++b) {
        for (int g = 14; g <= 15; ++g) o.GroupValid[b][g] = so.GroupValid[b][g];
        for (int g = 13; g <= 15; ++g) o.GroupCh[b][g] = so.GroupCh[b][g];
        for (int g = b == 0 ? 14 : 11; g <= 15; ++g) {
            o.EmgCh1[b][g] = so.EmgCh1[b][g];
            o.EmgCh2[b][g] = so.EmgCh2[b][g];
            o.EmgMode1[b][g] = so.EmgMode1[b][g];
            o.EmgMode2[b][g] = so.EmgMode2[b][g];
        }
    }
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        d.Broadcast[i].Flag12 = s.Broadcast[i].Flag12;
        if (reference.Settings.Broadcast[i].Used != 1) {
            d.Broadcast[i].Freq = s.Broadcast[i].Freq;
            d.Broadcast[i].Bandwidth = s.Broadcast[i].Bandwidth;
        }
    }
    // The VFO entry has no scan bit in the radio.
    d.Broadcast[kBroadcastEntries].ScanAdd = s.Broadcast[kBroadcastEntries].ScanAdd;
    for (int b = 0; b < 2; ++b) {
        for (int g = 1; g <= kMaxGroups; ++g) {
            for (int c = 1; c <= kMaxChannels; ++c) {
                const ChannelData& from = src.Store(b, g, c);
                ChannelData& to = dst.Store(b, g, c);
                if (IsRealSlot(b, g, c) && reference.Store(b, g, c).Valid == 1) {
                    to.SpareFreq = from.SpareFreq;
                    to.Spare = from.Spare;
                } else if (IsRealSlot(b, g, c)) {
                    const int16_t valid = to.Valid;
                    const int16_t scan = to.Scan;
                    to = from;
                    to.Valid = valid;
                    to.Scan = scan;
                } else {
                    to = from;
                }
            }
        }
    }
}

}  // namespace rv38::test
