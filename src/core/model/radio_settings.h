#pragma once
// Everything of a document except the channels: data version, current positions, channel
// counts, model identity, options with the per-group data, roger-beep sequences, further
// option values and the weather (broadcast) channel table. Fields are declared in the order
// the data file stores them.

#include <cstdint>

#include "core/model/fixed_text.h"
#include "core/model/index_array.h"

namespace rv38 {

struct ModelInfo {
    FixedText<7> ModelName;
    int16_t InfoCode = 0;
    int16_t BandFlag = 0;
    FixedText<8> MadeDate;
    FixedText<5> InfoVersion;
    FixedText<6> ModelShort;
    int16_t BandFlag2 = 0;
    int16_t InfoLetter = 0;

    bool operator==(const ModelInfo&) const = default;
};

struct RadioOptions {
    PerGroup<int16_t> GroupValid;
    PerGroup<FixedText<4>> GroupName;
    PerGroup<int16_t> EmgCh1;
    PerGroup<int16_t> EmgCh2;
    int16_t BandHigh = 0;
    int16_t OptSpare1 = 0;
    int16_t HfWorkGroup = 0;
    int16_t HamWorkGroup = 0;
    int16_t OptSpare2 = 0;
    int16_t BandFlagA = 0;
    int16_t BandFlagB = 0;
    int16_t BandFlagC = 0;
    PerGroup<int16_t> GroupCh;
    PerGroup<int16_t> DwCh1;
    PerGroup<int16_t> DwCh2;
    PerGroup<int16_t> EmgMode1;
    PerGroup<int16_t> EmgMode2;
    int16_t OptSpare3 = 0;
    int16_t OptSpare4 = 0;
    int16_t PubHiCut = 0;
    int16_t PubNbAnl = 0;
    int16_t PubEcho = 0;
    int16_t PubAdd10K = 0;
    int16_t PubRoger = 0;
    int16_t PubRogerOn = 0;
    int16_t CwBeep = 0;
    int16_t CwFreq = 0;
    int16_t BeepOn = 0;
    int16_t MicGain = 0;
    int16_t Nog = 0;
    int16_t Tot = 0;
    int16_t SwrProtect = 0;
    int16_t ScanType = 0;
    int16_t OptSpare5 = 0;
    int16_t OptSpare6 = 0;
    FixedText<5> PowerOnText;
    int16_t VoltProtectMax = 0;
    int16_t PubMode = 0;
    int16_t FmEnable = 0;
    int16_t AmEnable = 0;
    int16_t UsbEnable = 0;
    int16_t LsbEnable = 0;
    int16_t CwEnable = 0;
    int16_t PaEnable = 0;
    int16_t WxChannel = 0;
    int16_t WxAlert = 0;
    int16_t WxScan = 0;
    int16_t WxVfo = 0;
    int16_t Fin = 0;
    int16_t FreqCh = 0;
    int16_t MenuPage = 0;
    int16_t Dim = 0;
    int16_t FmDev = 0;
    int16_t AudioTone = 0;
    int16_t Agc = 0;
    int16_t PubFlag = 0;
    int16_t RfgDisplay = 0;
    int16_t PowerDisplay = 0;
    int16_t WxDisplay = 0;
    int16_t CwRx = 0;
    int16_t CwBkin = 0;
    int16_t CwOffset = 0;

    bool operator==(const RadioOptions&) const = default;
};

struct ToneStep {
    int16_t Tone = 0;
    int16_t Length = 0;
    bool operator==(const ToneStep&) const = default;
};

constexpr int kToneSequences = 8;
constexpr int kToneSteps = 14;

struct ToneSeq {
    IndexArray<ToneStep, 1, kToneSteps> Step;
    int16_t Head1 = 0;
    int16_t Head2 = 0;
    bool operator==(const ToneSeq&) const = default;
};

constexpr int kBroadcastEntries = 41;                         // 40 weather channels and the VFO entry
constexpr int kListedWeatherEntries = kBroadcastEntries - 1;  // the VFO entry comes last

struct BroadcastCh {
    int16_t Used = 0;
    double Freq = 0.0;
    int16_t Flag12 = 0;
    int16_t Bandwidth = 0;
    int16_t ScanAdd = 0;
    bool operator==(const BroadcastCh&) const = default;
};

struct RadioSettings {
    FixedText<4> DataVersion;
    int16_t WorkBand = 0;
    PerBank<int16_t, 0, 15> CurrentPos;  // element 0: current group; g: current channel of g
    PerGroup<int16_t> ChCount;
    ModelInfo Model;
    RadioOptions Options;
    IndexArray<ToneSeq, 1, kToneSequences> Tones;
    int16_t AdjustType = 0;
    int16_t AsqLevel = 0;
    IndexArray<int16_t, 0, 13> RssiCal;
    int32_t TxOffset = 0;
    uint8_t MicType = 0;
    uint8_t RxNrc = 0;
    uint8_t TxGate = 0;
    uint8_t RxComp = 0;
    uint8_t VoxLevel = 0;
    uint8_t VoxTime = 0;
    uint8_t EchoVol = 0;
    uint8_t EchoTime = 0;
    uint8_t Tdc = 0;
    uint8_t TxNrc = 0;
    IndexArray<uint8_t, 0, 2> SetSpare;
    IndexArray<BroadcastCh, 1, kBroadcastEntries> Broadcast;
    uint8_t HfCurrentMem = 0;
    uint8_t HamCurrentMem = 0;
    uint8_t SqlDisplay = 0;
    uint8_t VolDisplay = 0;
    int16_t WxSql = 0;
    uint8_t VoxSpk = 0;
    uint8_t HfDwBand = 0;
    uint8_t HfDwChan = 0;
    uint8_t HfDwMode = 0;
    uint8_t HamDwBand = 0;
    uint8_t HamDwChan = 0;
    uint8_t HamDwMode = 0;
    uint8_t FinRange = 0;
    uint8_t VolPath = 0;
    uint8_t HfPublic = 0;
    uint8_t HamPublic = 0;
    uint8_t FreqStep = 0;
    uint8_t ChSave = 0;

    bool operator==(const RadioSettings&) const = default;
};

}  // namespace rv38
