#pragma once
// The one walk over every field of the settings record and of a channel record, with each
// field's name and file offset. The binary file codec and the JSON dump are visitors of
// this walk, so a field is listed once.
//
// A visitor provides:
//   field(name, offset, value)            int16_t, int32_t, uint8_t, double, FixedText<N>
//   perBank(name, offset, array)          PerBank<T, Lo, Hi> (bank varies fastest on disk)
//   array(name, offset, array)            IndexArray<T, Lo, Hi> of scalars
//   object(name, fn)                      a sub-record; fn() visits its fields
//   records(name, count, first, stride, fn)  records 1..count at first + stride * (i - 1);
//                                         fn(i, offset of record i) visits one

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/files/data_file_layout.h"
#include "core/model/channel_store.h"
#include "core/model/radio_settings.h"

namespace rv38 {

template <class T>
struct FieldWidth {
    static constexpr std::size_t value = sizeof(T);
};
template <std::size_t N>
struct FieldWidth<FixedText<N>> {
    static constexpr std::size_t value = N;
};
template <class T>
constexpr std::size_t FieldWidthOf = FieldWidth<std::remove_const_t<T>>::value;

// Calls fn(offset, element) for every element of a per-bank array in file order.
template <class Array, class Fn>
void ForEachPerBank(std::size_t offset, Array& array, Fn&& fn) {
    using Row = std::remove_cvref_t<decltype(array[0])>;
    using Elem = std::remove_cvref_t<decltype(array[0][Row::first])>;
    std::size_t at = offset;
    for (int k = Row::first; k <= Row::last; ++k) {
        for (int bank = 0; bank < 2; ++bank) {
            fn(at, array[bank][k]);
            at += FieldWidthOf<Elem>;
        }
    }
}

template <class Array, class Fn>
void ForEachElement(std::size_t offset, Array& array, Fn&& fn) {
    using A = std::remove_cvref_t<Array>;
    for (int i = A::first; i <= A::last; ++i) {
        fn(offset + static_cast<std::size_t>(i - A::first) * FieldWidthOf<decltype(array[i])>,
           array[i]);
    }
}

template <class V, class S>  // S is RadioSettings or const RadioSettings
void VisitSettingsFields(V& v, S& s) {
    namespace L = layout;
    v.field("DataVersion", L::DataVersion, s.DataVersion);
    v.field("WorkBand", L::WorkBand, s.WorkBand);
    v.perBank("CurrentPos", L::CurrentPos, s.CurrentPos);
    v.perBank("ChCount", L::ChCount, s.ChCount);

    auto& m = s.Model;
    v.object("Model", [&] {
        v.field("ModelName", L::ModelName, m.ModelName);
        v.field("InfoCode", L::InfoCode, m.InfoCode);
        v.field("BandFlag", L::BandFlag, m.BandFlag);
        v.field("MadeDate", L::MadeDate, m.MadeDate);
        v.field("InfoVersion", L::InfoVersion, m.InfoVersion);
        v.field("ModelShort", L::ModelShort, m.ModelShort);
        v.field("BandFlag2", L::BandFlag2, m.BandFlag2);
        v.field("InfoLetter", L::InfoLetter, m.InfoLetter);
    });

    auto& o = s.Options;
    v.object("Options", [&] {
        v.perBank("GroupValid", L::GroupValid, o.GroupValid);
        v.perBank("GroupName", L::GroupName, o.GroupName);
        v.perBank("EmgCh1", L::EmgCh1, o.EmgCh1);
        v.perBank("EmgCh2", L::EmgCh2, o.EmgCh2);
        v.field("BandHigh", L::BandHigh, o.BandHigh);
        v.field("OptSpare1", L::BandHigh + 2, o.OptSpare1);
        v.field("HfWorkGroup", L::BandHigh + 4, o.HfWorkGroup);
        v.field("HamWorkGroup", L::BandHigh + 6, o.HamWorkGroup);
        v.field("OptSpare2", L::BandHigh + 8, o.OptSpare2);
        v.field("BandFlagA", L::BandHigh + 10, o.BandFlagA);
        v.field("BandFlagB", L::BandHigh + 12, o.BandFlagB);
        v.field("BandFlagC", L::BandHigh + 14, o.BandFlagC);
        v.perBank("GroupCh", L::GroupCh, o.GroupCh);
        v.perBank("DwCh1", L::DwCh1, o.DwCh1);
        v.perBank("DwCh2", L::DwCh2, o.DwCh2);
        v.perBank("EmgMode1", L::EmgMode1, o.EmgMode1);
        v.perBank("EmgMode2", L::EmgMode2, o.EmgMode2);
        v.field("OptSpare3", L::OptSpare3, o.OptSpare3);
        v.field("OptSpare4", L::OptSpare3 + 2, o.OptSpare4);
        v.field("PubHiCut", L::PubHiCut, o.PubHiCut);
        v.field("PubNbAnl", L::PubHiCut + 2, o.PubNbAnl);
        v.field("PubEcho", L::PubHiCut + 4, o.PubEcho);
        v.field("PubAdd10K", L::PubHiCut + 6, o.PubAdd10K);
        v.field("PubRoger", L::PubHiCut + 8, o.PubRoger);
        v.field("PubRogerOn", L::PubHiCut + 10, o.PubRogerOn);
        v.field("CwBeep", L::PubHiCut + 12, o.CwBeep);
        v.field("CwFreq", L::PubHiCut + 14, o.CwFreq);
        v.field("BeepOn", L::PubHiCut + 16, o.BeepOn);
        v.field("MicGain", L::PubHiCut + 18, o.MicGain);
        v.field("Nog", L::PubHiCut + 20, o.Nog);
        v.field("Tot", L::PubHiCut + 22, o.Tot);
        v.field("SwrProtect", L::PubHiCut + 24, o.SwrProtect);
        v.field("ScanType", L::PubHiCut + 26, o.ScanType);
        v.field("OptSpare5", L::OptSpare5, o.OptSpare5);
        v.field("OptSpare6", L::OptSpare5 + 2, o.OptSpare6);
        v.field("PowerOnText", L::PowerOnText, o.PowerOnText);
        v.field("VoltProtectMax", L::VoltProtectMax, o.VoltProtectMax);
        v.field("PubMode", L::VoltProtectMax + 2, o.PubMode);
        v.field("FmEnable", L::VoltProtectMax + 4, o.FmEnable);
        v.field("AmEnable", L::VoltProtectMax + 6, o.AmEnable);
        v.field("UsbEnable", L::VoltProtectMax + 8, o.UsbEnable);
        v.field("LsbEnable", L::VoltProtectMax + 10, o.LsbEnable);
        v.field("CwEnable", L::VoltProtectMax + 12, o.CwEnable);
        v.field("PaEnable", L::VoltProtectMax + 14, o.PaEnable);
        v.field("WxChannel", L::VoltProtectMax + 16, o.WxChannel);
        v.field("WxAlert", L::VoltProtectMax + 18, o.WxAlert);
        v.field("WxScan", L::VoltProtectMax + 20, o.WxScan);
        v.field("WxVfo", L::VoltProtectMax + 22, o.WxVfo);
        v.field("Fin", L::VoltProtectMax + 24, o.Fin);
        v.field("FreqCh", L::VoltProtectMax + 26, o.FreqCh);
        v.field("MenuPage", L::VoltProtectMax + 28, o.MenuPage);
        v.field("Dim", L::VoltProtectMax + 30, o.Dim);
        v.field("FmDev", L::VoltProtectMax + 32, o.FmDev);
        v.field("AudioTone", L::VoltProtectMax + 34, o.AudioTone);
        v.field("Agc", L::VoltProtectMax + 36, o.Agc);
        v.field("PubFlag", L::PubFlag, o.PubFlag);
        v.field("RfgDisplay", L::RfgDisplay, o.RfgDisplay);
        v.field("PowerDisplay", L::RfgDisplay + 2, o.PowerDisplay);
        v.field("WxDisplay", L::RfgDisplay + 4, o.WxDisplay);
        v.field("CwRx", L::RfgDisplay + 6, o.CwRx);
        v.field("CwBkin", L::RfgDisplay + 8, o.CwBkin);
        v.field("CwOffset", L::RfgDisplay + 10, o.CwOffset);
    });

    v.records("Tones", kToneSequences, L::Tones, L::ToneSeqSize, [&](int k, std::size_t base) {
        auto& seq = s.Tones[k];
        v.records("Step", kToneSteps, base, 4, [&](int j, std::size_t at) {
            v.field("Tone", at, seq.Step[j].Tone);
            v.field("Length", at + 2, seq.Step[j].Length);
        });
        v.field("Head1", base + L::ToneHead1, seq.Head1);
        v.field("Head2", base + L::ToneHead2, seq.Head2);
    });

    v.field("AdjustType", L::AdjustType, s.AdjustType);
    v.field("AsqLevel", L::AsqLevel, s.AsqLevel);
    v.array("RssiCal", L::RssiCal, s.RssiCal);
    v.field("TxOffset", L::TxOffset, s.TxOffset);
    v.field("MicType", L::MicType, s.MicType);
    v.field("RxNrc", L::MicType + 1, s.RxNrc);
    v.field("TxGate", L::TxGate, s.TxGate);
    v.field("RxComp", L::RxComp, s.RxComp);
    v.field("VoxLevel", L::RxComp + 1, s.VoxLevel);
    v.field("VoxTime", L::RxComp + 2, s.VoxTime);
    v.field("EchoVol", L::RxComp + 3, s.EchoVol);
    v.field("EchoTime", L::RxComp + 4, s.EchoTime);
    v.field("Tdc", L::RxComp + 5, s.Tdc);
    v.field("TxNrc", L::RxComp + 6, s.TxNrc);
    v.array("SetSpare", L::SetSpare, s.SetSpare);

    v.records("Broadcast", kBroadcastEntries, L::Broadcast, L::BroadcastSize, [&](int i, std::size_t base) {
        auto& b = s.Broadcast[i];
        v.field("Used", base + L::BroadcastUsed, b.Used);
        v.field("Freq", base + L::BroadcastFreq, b.Freq);
        v.field("Flag12", base + L::BroadcastFlag12, b.Flag12);
        v.field("Bandwidth", base + L::BroadcastBandwidth, b.Bandwidth);
        v.field("ScanAdd", base + L::BroadcastScanAdd, b.ScanAdd);
    });

    v.field("HfCurrentMem", L::HfCurrentMem, s.HfCurrentMem);
    v.field("HamCurrentMem", L::HfCurrentMem + 1, s.HamCurrentMem);
    v.field("SqlDisplay", L::SqlDisplay, s.SqlDisplay);
    v.field("VolDisplay", L::SqlDisplay + 1, s.VolDisplay);
    v.field("WxSql", L::WxSql, s.WxSql);
    v.field("VoxSpk", L::VoxSpk, s.VoxSpk);
    v.field("HfDwBand", L::VoxSpk + 1, s.HfDwBand);
    v.field("HfDwChan", L::VoxSpk + 2, s.HfDwChan);
    v.field("HfDwMode", L::VoxSpk + 3, s.HfDwMode);
    v.field("HamDwBand", L::VoxSpk + 4, s.HamDwBand);
    v.field("HamDwChan", L::VoxSpk + 5, s.HamDwChan);
    v.field("HamDwMode", L::VoxSpk + 6, s.HamDwMode);
    v.field("FinRange", L::VoxSpk + 7, s.FinRange);
    v.field("VolPath", L::VoxSpk + 8, s.VolPath);
    v.field("HfPublic", L::VoxSpk + 9, s.HfPublic);
    v.field("HamPublic", L::VoxSpk + 10, s.HamPublic);
    v.field("FreqStep", L::VoxSpk + 11, s.FreqStep);
    v.field("ChSave", L::VoxSpk + 12, s.ChSave);
}

template <class V, class C>  // C is ChannelData or const ChannelData
void VisitChannelFields(V& v, C& c) {
    namespace L = layout::channel;
    v.field("ChNo", L::ChNo, c.ChNo);
    v.field("Valid", L::Valid, c.Valid);
    v.field("Scan", L::Scan, c.Scan);
    v.field("RxFreq", L::RxFreq, c.RxFreq);
    v.field("SpareFreq", L::SpareFreq, c.SpareFreq);
    v.field("Spare", L::Spare, c.Spare);
    v.field("Mode", L::Mode, c.Mode);
    v.field("RxTone", L::RxTone, c.RxTone);
    v.field("TxTone", L::TxTone, c.TxTone);
    v.field("HiCut", L::HiCut, c.HiCut);
    v.field("NbAnl", L::NbAnl, c.NbAnl);
    v.field("Echo", L::Echo, c.Echo);
    v.field("Add10K", L::Add10K, c.Add10K);
    v.field("Busy", L::Busy, c.Busy);
    v.field("Roger", L::Roger, c.Roger);
    v.field("RogerOn", L::RogerOn, c.RogerOn);
    v.field("RepOn", L::RepOn, c.RepOn);
    v.field("RepShift", L::RepShift, c.RepShift);
    v.field("ToneOn", L::ToneOn, c.ToneOn);
    v.field("Public", L::Public, c.Public);
    v.field("TxToneKind", L::TxToneKind, c.TxToneKind);
    v.field("RxToneKind", L::RxToneKind, c.RxToneKind);
    v.field("TxFreq", L::TxFreq, c.TxFreq);
    v.field("UkEnable", L::UkEnable, c.UkEnable);
}

}  // namespace rv38
