/*
 * Each visitor gets one list of names, offsets and typed values for the settings record and for a
 * channel record. FieldWidth and FieldWidthOf give how many bytes a member takes on disk.
 * ForEachPerBank and ForEachElement turn a starting offset and that width into each element's
 * offset, for visitors that handle arrays element by element. The visit functions accept the
 * record as const or mutable, so one walk serves both filling the model and reading it out.
 * Settings offsets are absolute within the record, even inside Model and Options, while channel
 * offsets count from the start of one record.
 */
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

// On-disk width of a field: sizeof for scalars, and N for FixedText<N>, whose text takes exactly N
// bytes in the file.
template <class T>
struct FieldWidth {
    static constexpr std::size_t value = sizeof(T);
};
template <std::size_t N>
struct FieldWidth<FixedText<N>> {
    static constexpr std::size_t value = N;
};
// Const is stripped so that a const FixedText<N> from a const record still matches the text
// specialization rather than falling back to sizeof.
template <class T>
constexpr std::size_t FieldWidthOf = FieldWidth<std::remove_const_t<T>>::value;

// Calls fn(offset, element) for every element of a per-bank array in file order.
template <class Array, class Fn>
void ForEachPerBank(std::size_t offset, Array& array, Fn&& fn) {
    using Row = std::remove_cvref_t<decltype(array[0])>;
    using Elem = std::remove_cvref_t<decltype(array[0][Row::first])>;
    // The element at group k, bank b lands at offset + ((k - first) * kBankCount + b) * width; for
    // example, GroupName (text 4 at 224), second group, bank 1 is element 3, at 224 + 3 * 4 = 236.
    std::size_t at = offset;
    // Group is the outer loop although the array is indexed bank first, so the walk follows the
    // file order, where the bank varies fastest.
    for (int k = Row::first; k <= Row::last; ++k) {
        for (int bank = 0; bank < kBankCount; ++bank) {
            fn(at, array[bank][k]);
            at += FieldWidthOf<Elem>;
        }
    }
}

// Element i lands at offset + (i - first) * width; RssiCal's 14 int16 at 1357 put the last at 1357
// + 13 * 2 = 1383, ending just before TxOffset at 1385.
template <class Array, class Fn>
void ForEachElement(std::size_t offset, Array& array, Fn&& fn) {
    using A = std::remove_cvref_t<Array>;
    for (int i = A::first; i <= A::last; ++i) {
        fn(offset + static_cast<std::size_t>(i - A::first) * FieldWidthOf<decltype(array[i])>, array[i]);
    }
}

// Every offset is passed explicitly, so the order of these calls only sets the order in which a
// visitor meets the fields; adding a field means a layout constant plus one call here.
template <class V, class S>  // S is RadioSettings or const RadioSettings
void VisitSettingsFields(V& v, S& s) {
    namespace L = layout;
    v.field("DataVersion", L::DataVersion, s.DataVersion);
    v.field("WorkBand", L::WorkBand, s.WorkBand);
    v.perBank("CurrentPos", L::CurrentPos, s.CurrentPos);
    v.perBank("ChCount", L::ChCount, s.ChCount);

    // The reference keeps the constness of s, so a const walk cannot change the model.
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
        // Each per-group array spans 30 elements of its width, e.g. GroupValid 164 to 224, where
        // GroupName starts.
        v.perBank("GroupValid", L::GroupValid, o.GroupValid);
        v.perBank("GroupName", L::GroupName, o.GroupName);
        v.perBank("EmgCh1", L::EmgCh1, o.EmgCh1);
        v.perBank("EmgCh2", L::EmgCh2, o.EmgCh2);
        v.field("BandHigh", L::BandHigh, o.BandHigh);
        v.field("OptSpare1", L::OptSpare1, o.OptSpare1);
        v.field("HfWorkGroup", L::HfWorkGroup, o.HfWorkGroup);
        v.field("HamWorkGroup", L::HamWorkGroup, o.HamWorkGroup);
        v.field("OptSpare2", L::OptSpare2, o.OptSpare2);
        v.field("BandFlagA", L::BandFlagA, o.BandFlagA);
        v.field("BandFlagB", L::BandFlagB, o.BandFlagB);
        v.field("BandFlagC", L::BandFlagC, o.BandFlagC);
        v.perBank("GroupCh", L::GroupCh, o.GroupCh);
        v.perBank("DwCh1", L::DwCh1, o.DwCh1);
        v.perBank("DwCh2", L::DwCh2, o.DwCh2);
        v.perBank("EmgMode1", L::EmgMode1, o.EmgMode1);
        v.perBank("EmgMode2", L::EmgMode2, o.EmgMode2);
        v.field("OptSpare3", L::OptSpare3, o.OptSpare3);
        v.field("OptSpare4", L::OptSpare4, o.OptSpare4);
        v.field("PubHiCut", L::PubHiCut, o.PubHiCut);
        v.field("PubNbAnl", L::PubNbAnl, o.PubNbAnl);
        v.field("PubEcho", L::PubEcho, o.PubEcho);
        v.field("PubAdd10K", L::PubAdd10K, o.PubAdd10K);
        v.field("PubRoger", L::PubRoger, o.PubRoger);
        v.field("PubRogerOn", L::PubRogerOn, o.PubRogerOn);
        v.field("CwBeep", L::CwBeep, o.CwBeep);
        v.field("CwFreq", L::CwFreq, o.CwFreq);
        v.field("BeepOn", L::BeepOn, o.BeepOn);
        v.field("MicGain", L::MicGain, o.MicGain);
        v.field("Nog", L::Nog, o.Nog);
        v.field("Tot", L::Tot, o.Tot);
        v.field("SwrProtect", L::SwrProtect, o.SwrProtect);
        v.field("ScanType", L::ScanType, o.ScanType);
        v.field("OptSpare5", L::OptSpare5, o.OptSpare5);
        v.field("OptSpare6", L::OptSpare6, o.OptSpare6);
        v.field("PowerOnText", L::PowerOnText, o.PowerOnText);
        v.field("VoltProtectMax", L::VoltProtectMax, o.VoltProtectMax);
        v.field("PubMode", L::PubMode, o.PubMode);
        v.field("FmEnable", L::FmEnable, o.FmEnable);
        v.field("AmEnable", L::AmEnable, o.AmEnable);
        v.field("UsbEnable", L::UsbEnable, o.UsbEnable);
        v.field("LsbEnable", L::LsbEnable, o.LsbEnable);
        v.field("CwEnable", L::CwEnable, o.CwEnable);
        v.field("PaEnable", L::PaEnable, o.PaEnable);
        v.field("WxChannel", L::WxChannel, o.WxChannel);
        v.field("WxAlert", L::WxAlert, o.WxAlert);
        v.field("WxScan", L::WxScan, o.WxScan);
        v.field("WxVfo", L::WxVfo, o.WxVfo);
        v.field("Fin", L::Fin, o.Fin);
        v.field("FreqCh", L::FreqCh, o.FreqCh);
        v.field("MenuPage", L::MenuPage, o.MenuPage);
        v.field("Dim", L::Dim, o.Dim);
        v.field("FmDev", L::FmDev, o.FmDev);
        v.field("AudioTone", L::AudioTone, o.AudioTone);
        v.field("Agc", L::Agc, o.Agc);
        v.field("PubFlag", L::PubFlag, o.PubFlag);
        v.field("RfgDisplay", L::RfgDisplay, o.RfgDisplay);
        v.field("PowerDisplay", L::PowerDisplay, o.PowerDisplay);
        v.field("WxDisplay", L::WxDisplay, o.WxDisplay);
        v.field("CwRx", L::CwRx, o.CwRx);
        v.field("CwBkin", L::CwBkin, o.CwBkin);
        v.field("CwOffset", L::CwOffset, o.CwOffset);
    });

    // The records helper numbers the sequences and steps from 1, and those numbers index Tones and
    // Step directly. Sequence k starts at 873 + 60 * (k - 1), and step j starts at that base + 4 *
    // (j - 1); for example, sequence 2, step 3 has its Tone at 873 + 60 + 8 = 941. The 14 steps
    // fill 56 bytes, so Head1 and Head2 follow at 56 and 58, and 8 sequences end at 1353, the
    // AdjustType offset.
    v.records("Tones", kToneSequences, L::Tones, L::ToneSeqSize, [&](int k, std::size_t base) {
        auto& seq = s.Tones[k];
        v.records("Step", kToneSteps, base, L::ToneStepSize, [&](int j, std::size_t at) {
            v.field("Tone", at + L::ToneStepTone, seq.Step[j].Tone);
            v.field("Length", at + L::ToneStepLength, seq.Step[j].Length);
        });
        v.field("Head1", base + L::ToneHead1, seq.Head1);
        v.field("Head2", base + L::ToneHead2, seq.Head2);
    });

    v.field("AdjustType", L::AdjustType, s.AdjustType);
    v.field("AsqLevel", L::AsqLevel, s.AsqLevel);
    v.array("RssiCal", L::RssiCal, s.RssiCal);
    // TxOffset is int32 and takes 1385 to 1388; single-byte fields start at MicType.
    v.field("TxOffset", L::TxOffset, s.TxOffset);
    v.field("MicType", L::MicType, s.MicType);
    v.field("RxNrc", L::RxNrc, s.RxNrc);
    v.field("TxGate", L::TxGate, s.TxGate);
    v.field("RxComp", L::RxComp, s.RxComp);
    v.field("VoxLevel", L::VoxLevel, s.VoxLevel);
    v.field("VoxTime", L::VoxTime, s.VoxTime);
    v.field("EchoVol", L::EchoVol, s.EchoVol);
    v.field("EchoTime", L::EchoTime, s.EchoTime);
    v.field("Tdc", L::Tdc, s.Tdc);
    v.field("TxNrc", L::TxNrc, s.TxNrc);
    v.array("SetSpare", L::SetSpare, s.SetSpare);

    // Each 16-byte entry holds Used, then an unaligned 8-byte double at 2, then Flag12 at 10. From
    // 1402 up to HfCurrentMem at 2058 there are 656 bytes, room for 41 entries.
    v.records("Broadcast", kBroadcastEntries, L::Broadcast, L::BroadcastSize, [&](int i, std::size_t base) {
        auto& b = s.Broadcast[i];
        v.field("Used", base + L::BroadcastUsed, b.Used);
        v.field("Freq", base + L::BroadcastFreq, b.Freq);
        v.field("Flag12", base + L::BroadcastFlag12, b.Flag12);
        v.field("Bandwidth", base + L::BroadcastBandwidth, b.Bandwidth);
        v.field("ScanAdd", base + L::BroadcastScanAdd, b.ScanAdd);
    });

    v.field("HfCurrentMem", L::HfCurrentMem, s.HfCurrentMem);
    v.field("HamCurrentMem", L::HamCurrentMem, s.HamCurrentMem);
    v.field("SqlDisplay", L::SqlDisplay, s.SqlDisplay);
    v.field("VolDisplay", L::VolDisplay, s.VolDisplay);
    // WxSql is the one int16 in a run of single bytes, taking 2062 and 2063.
    v.field("WxSql", L::WxSql, s.WxSql);
    v.field("VoxSpk", L::VoxSpk, s.VoxSpk);
    v.field("HfDwBand", L::HfDwBand, s.HfDwBand);
    v.field("HfDwChan", L::HfDwChan, s.HfDwChan);
    v.field("HfDwMode", L::HfDwMode, s.HfDwMode);
    v.field("HamDwBand", L::HamDwBand, s.HamDwBand);
    v.field("HamDwChan", L::HamDwChan, s.HamDwChan);
    v.field("HamDwMode", L::HamDwMode, s.HamDwMode);
    v.field("FinRange", L::FinRange, s.FinRange);
    v.field("VolPath", L::VolPath, s.VolPath);
    v.field("HfPublic", L::HfPublic, s.HfPublic);
    v.field("HamPublic", L::HamPublic, s.HamPublic);
    v.field("FreqStep", L::FreqStep, s.FreqStep);
    // ChSave at 2076 is the final byte of the 2077-byte data file.
    v.field("ChSave", L::ChSave, s.ChSave);
}

// The channel offsets are relative to the start of a 66-byte record; UkEnable, an int16 at 64,
// ends the record exactly.
template <class V, class C>  // C is ChannelData or const ChannelData
void VisitChannelFields(V& v, C& c) {
    namespace L = layout::channel;
    v.field("ChNo", L::ChNo, c.ChNo);
    v.field("Valid", L::Valid, c.Valid);
    v.field("Scan", L::Scan, c.Scan);
    // The frequency is held as 8 bytes of text, not as a number; TxFreq at 56 is the same.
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
