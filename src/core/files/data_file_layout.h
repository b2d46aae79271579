#pragma once
// Byte layout of the data file (one 2077-byte record holding the settings) and of the
// channel file (66-byte records, one per channel slot). Little-endian, packed, fields in
// declaration order. Arrays over bank and group hold 30 elements with the bank varying
// fastest: bank b, group g is element (g - 1) * 2 + b.

#include <cstddef>

namespace rv38::layout {

inline constexpr std::size_t kDataFileSize = 2077;
inline constexpr std::size_t kChannelRecordSize = 66;

// Settings record.
inline constexpr std::size_t DataVersion = 0;  // text 4
inline constexpr std::size_t WorkBand = 4;     // int16
inline constexpr std::size_t CurrentPos = 6;   // 2 x 16 int16, bank fastest
inline constexpr std::size_t ChCount = 70;     // 30 int16
// ModelInfo
inline constexpr std::size_t ModelName = 130;  // text 7
inline constexpr std::size_t InfoCode = 137;
inline constexpr std::size_t BandFlag = 139;
inline constexpr std::size_t MadeDate = 141;     // text 8
inline constexpr std::size_t InfoVersion = 149;  // text 5
inline constexpr std::size_t ModelShort = 154;   // text 6
inline constexpr std::size_t BandFlag2 = 160;
inline constexpr std::size_t InfoLetter = 162;
// RadioOptions: int16 unless said otherwise; the per-group arrays hold 30 elements.
inline constexpr std::size_t GroupValid = 164;
inline constexpr std::size_t GroupName = 224;  // 30 text 4
inline constexpr std::size_t EmgCh1 = 344;
inline constexpr std::size_t EmgCh2 = 404;
inline constexpr std::size_t BandHigh = 464;
inline constexpr std::size_t OptSpare1 = 466;
inline constexpr std::size_t HfWorkGroup = 468;
inline constexpr std::size_t HamWorkGroup = 470;
inline constexpr std::size_t OptSpare2 = 472;
inline constexpr std::size_t BandFlagA = 474;
inline constexpr std::size_t BandFlagB = 476;
inline constexpr std::size_t BandFlagC = 478;
inline constexpr std::size_t GroupCh = 480;
inline constexpr std::size_t DwCh1 = 540;
inline constexpr std::size_t DwCh2 = 600;
inline constexpr std::size_t EmgMode1 = 660;
inline constexpr std::size_t EmgMode2 = 720;
inline constexpr std::size_t OptSpare3 = 780;
inline constexpr std::size_t OptSpare4 = 782;
inline constexpr std::size_t PubHiCut = 784;
inline constexpr std::size_t PubNbAnl = 786;
inline constexpr std::size_t PubEcho = 788;
inline constexpr std::size_t PubAdd10K = 790;
inline constexpr std::size_t PubRoger = 792;
inline constexpr std::size_t PubRogerOn = 794;
inline constexpr std::size_t CwBeep = 796;
inline constexpr std::size_t CwFreq = 798;
inline constexpr std::size_t BeepOn = 800;
inline constexpr std::size_t MicGain = 802;
inline constexpr std::size_t Nog = 804;
inline constexpr std::size_t Tot = 806;
inline constexpr std::size_t SwrProtect = 808;
inline constexpr std::size_t ScanType = 810;
inline constexpr std::size_t OptSpare5 = 812;
inline constexpr std::size_t OptSpare6 = 814;
inline constexpr std::size_t PowerOnText = 816;  // text 5
inline constexpr std::size_t VoltProtectMax = 821;
inline constexpr std::size_t PubMode = 823;
inline constexpr std::size_t FmEnable = 825;
inline constexpr std::size_t AmEnable = 827;
inline constexpr std::size_t UsbEnable = 829;
inline constexpr std::size_t LsbEnable = 831;
inline constexpr std::size_t CwEnable = 833;
inline constexpr std::size_t PaEnable = 835;
inline constexpr std::size_t WxChannel = 837;
inline constexpr std::size_t WxAlert = 839;
inline constexpr std::size_t WxScan = 841;
inline constexpr std::size_t WxVfo = 843;
inline constexpr std::size_t Fin = 845;
inline constexpr std::size_t FreqCh = 847;
inline constexpr std::size_t MenuPage = 849;
inline constexpr std::size_t Dim = 851;
inline constexpr std::size_t FmDev = 853;
inline constexpr std::size_t AudioTone = 855;
inline constexpr std::size_t Agc = 857;
inline constexpr std::size_t PubFlag = 859;
inline constexpr std::size_t RfgDisplay = 861;
inline constexpr std::size_t PowerDisplay = 863;
inline constexpr std::size_t WxDisplay = 865;
inline constexpr std::size_t CwRx = 867;
inline constexpr std::size_t CwBkin = 869;
inline constexpr std::size_t CwOffset = 871;
// Roger-beep sequences: 8 of 60 bytes, each 14 steps of 4 bytes, then the two heads.
inline constexpr std::size_t Tones = 873;
inline constexpr std::size_t ToneSeqSize = 60;
inline constexpr std::size_t ToneStepSize = 4;  // within a sequence, from 0
inline constexpr std::size_t ToneStepTone = 0;  // within a step
inline constexpr std::size_t ToneStepLength = 2;
inline constexpr std::size_t ToneHead1 = 56;  // within a sequence
inline constexpr std::size_t ToneHead2 = 58;
// Option values outside the options record
inline constexpr std::size_t AdjustType = 1353;
inline constexpr std::size_t AsqLevel = 1355;
inline constexpr std::size_t RssiCal = 1357;   // 14 int16
inline constexpr std::size_t TxOffset = 1385;  // int32
inline constexpr std::size_t MicType = 1389;   // bytes from here to TxNrc
inline constexpr std::size_t RxNrc = 1390;
inline constexpr std::size_t TxGate = 1391;
inline constexpr std::size_t RxComp = 1392;
inline constexpr std::size_t VoxLevel = 1393;
inline constexpr std::size_t VoxTime = 1394;
inline constexpr std::size_t EchoVol = 1395;
inline constexpr std::size_t EchoTime = 1396;
inline constexpr std::size_t Tdc = 1397;
inline constexpr std::size_t TxNrc = 1398;
inline constexpr std::size_t SetSpare = 1399;  // 3 bytes
// Broadcast (weather) channels
inline constexpr std::size_t Broadcast = 1402;
inline constexpr std::size_t BroadcastSize = 16;
inline constexpr std::size_t BroadcastUsed = 0;  // within an entry
inline constexpr std::size_t BroadcastFreq = 2;  // double
inline constexpr std::size_t BroadcastFlag12 = 10;
inline constexpr std::size_t BroadcastBandwidth = 12;
inline constexpr std::size_t BroadcastScanAdd = 14;
// Option bytes
inline constexpr std::size_t HfCurrentMem = 2058;
inline constexpr std::size_t HamCurrentMem = 2059;
inline constexpr std::size_t SqlDisplay = 2060;
inline constexpr std::size_t VolDisplay = 2061;
inline constexpr std::size_t WxSql = 2062;   // int16
inline constexpr std::size_t VoxSpk = 2064;  // bytes from here to the end
inline constexpr std::size_t HfDwBand = 2065;
inline constexpr std::size_t HfDwChan = 2066;
inline constexpr std::size_t HfDwMode = 2067;
inline constexpr std::size_t HamDwBand = 2068;
inline constexpr std::size_t HamDwChan = 2069;
inline constexpr std::size_t HamDwMode = 2070;
inline constexpr std::size_t FinRange = 2071;
inline constexpr std::size_t VolPath = 2072;
inline constexpr std::size_t HfPublic = 2073;
inline constexpr std::size_t HamPublic = 2074;
inline constexpr std::size_t FreqStep = 2075;
inline constexpr std::size_t ChSave = 2076;

// Channel record, offsets within a record.
namespace channel {
inline constexpr std::size_t ChNo = 0;
inline constexpr std::size_t Valid = 2;
inline constexpr std::size_t Scan = 4;
inline constexpr std::size_t RxFreq = 6;      // text 8
inline constexpr std::size_t SpareFreq = 14;  // text 8
inline constexpr std::size_t Spare = 22;
inline constexpr std::size_t Mode = 24;
inline constexpr std::size_t RxTone = 26;
inline constexpr std::size_t TxTone = 28;
inline constexpr std::size_t HiCut = 30;
inline constexpr std::size_t NbAnl = 32;
inline constexpr std::size_t Echo = 34;
inline constexpr std::size_t Add10K = 36;
inline constexpr std::size_t Busy = 38;
inline constexpr std::size_t Roger = 40;
inline constexpr std::size_t RogerOn = 42;
inline constexpr std::size_t RepOn = 44;
inline constexpr std::size_t RepShift = 46;
inline constexpr std::size_t ToneOn = 48;
inline constexpr std::size_t Public = 50;
inline constexpr std::size_t TxToneKind = 52;
inline constexpr std::size_t RxToneKind = 54;
inline constexpr std::size_t TxFreq = 56;  // text 8
inline constexpr std::size_t UkEnable = 64;
}  // namespace channel

}  // namespace rv38::layout
