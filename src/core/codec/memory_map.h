#pragma once
// The radio's memory as the programming link exchanges it: one flat image of 27073 bytes.
// Every address and every bit field the codec reads or writes is named here. Bank 0 is
// HF, bank 1 is HAM.

#include <cstddef>
#include <cstdint>

namespace rv38::memmap {

// A field of `width` bits from bit `bit` up (bit 0 is the least significant) of the byte at
// `address`; a flag is one bit wide. Read and written with ReadBits and WriteBits.
struct Bit {
    std::size_t address;
    int bit;
    int width = 1;

    constexpr uint8_t mask() const { return static_cast<uint8_t>(((1u << width) - 1u) << bit); }
    bool operator==(const Bit&) const = default;
};
// A bit field of a record (a channel entry) at the record's address.
constexpr Bit operator+(std::size_t record, Bit field) { return {record + field.address, field.bit, field.width}; }

// Bitmaps number their members from 1: member n is bit (n - 1) mod 8 of byte
// base + (n - 1) div 8.
constexpr Bit BitmapBit(std::size_t base, int n) {
    constexpr std::size_t kBitsPerByte = 8;
    const auto i = static_cast<std::size_t>(n - 1);
    return {base + i / kBitsPerByte, static_cast<int>(i % kBitsPerByte)};
}

inline constexpr std::size_t kImageSize = 27073;
// The link moves addresses 0..27071 in 16-byte blocks; the last byte never travels.
inline constexpr std::size_t kTransferEnd = 27072;
inline constexpr std::size_t kBlockSize = 16;

// Preparation before every read or write: channel entries erased, bitmaps and group data
// zeroed; from kKeptFrom up the image keeps what it held.
inline constexpr std::size_t kErasedFrom = 0;
inline constexpr std::size_t kZeroedFrom = 25344;
inline constexpr std::size_t kKeptFrom = 26624;
inline constexpr uint8_t kErased = 0xFF;  // an erased byte, as a frequency that cannot be sent goes out

// ---- Channel entries (16 bytes each) ------------------------------------------------
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::size_t kOrdinarySlots = 60;     // per ordinary group
inline constexpr std::size_t kBankStride = 12480;     // bank 1's ordinary groups follow bank 0's
inline constexpr std::size_t kHfMemEntries = 22080;   // HF memory group, 99 entries
inline constexpr std::size_t kHamMemEntries = 23680;  // HAM memory group, 99 entries
inline constexpr std::size_t kHfVfoEntry = 25280;     // HF VFO
inline constexpr std::size_t kHamVfoEntry = 25296;    // HAM VFO
// Groups with channel entries of the ordinary shape.
inline constexpr int kHfOrdinaryGroups = 13;  // A..L and UK
inline constexpr int kHamOrdinaryGroups = 9;  // A..I

// Offsets within a channel entry.
namespace entry {
inline constexpr std::size_t RxFreq = 0;  // 3 BCD bytes, least significant pair first
inline constexpr std::size_t Zero3 = 3;
inline constexpr std::size_t Zero4 = 4;
inline constexpr std::size_t RxTone = 5;  // number within its kind
inline constexpr std::size_t Mode = 6;
inline constexpr std::size_t TxTone = 7;
inline constexpr std::size_t Zero8 = 8;
inline constexpr std::size_t Flags = 9;       // HiCut, NbAnl, Echo, Add10K, Busy
inline constexpr std::size_t RogerByte = 10;  // Roger, RogerOn, transmit tone kind, UkEnable
inline constexpr std::size_t ShiftByte = 11;  // RepOn, RepShift, ToneOn, receive tone kind, Public
inline constexpr std::size_t TxFreq = 12;     // 3 BCD bytes, least significant pair first
// Byte 15 is never written: it keeps what the image held.

inline constexpr Bit HiCut{Flags, 0};
inline constexpr Bit NbAnl{Flags, 1};
inline constexpr Bit Echo{Flags, 2};
inline constexpr Bit Add10K{Flags, 3};
inline constexpr Bit Busy{Flags, 4};
inline constexpr Bit Roger{RogerByte, 0, 4};
inline constexpr Bit RogerOn{RogerByte, 4};
inline constexpr Bit TxKind{RogerByte, 5, 2};  // kind of the transmit tone: 0 none, 1 CTCSS, 2 DCS
inline constexpr Bit UkEnable{RogerByte, 7};
inline constexpr Bit RepOn{ShiftByte, 0};
inline constexpr Bit RepShift{ShiftByte, 1, 2};
inline constexpr Bit ToneOn{ShiftByte, 3};
inline constexpr Bit RxKind{ShiftByte, 4, 2};  // kind of the receive tone, as TxKind
inline constexpr Bit Public{ShiftByte, 7};
}  // namespace entry

// ---- Present and scan bitmaps (BitmapBit of the channel number) ----------------------
inline constexpr std::size_t kBitmapStride = 8;  // per ordinary group
inline constexpr std::size_t kHfPresent = 25344;
inline constexpr std::size_t kHamPresent = 25472;
inline constexpr std::size_t kHfScan = 25600;
inline constexpr std::size_t kHamScan = 25728;
inline constexpr std::size_t kHfMemPresent = 26016;
inline constexpr std::size_t kHamMemPresent = 26032;
inline constexpr std::size_t kHfMemScan = 26048;
inline constexpr std::size_t kHamMemScan = 26064;
// The VFO's present bit and scan bit are one and the same bit.
inline constexpr Bit kHfVfoBit{25456, 0};
inline constexpr Bit kHamVfoBit{25552, 0};

// ---- Per-group data ----------------------------------------------------------------
inline constexpr std::size_t kGroupValid = 26464;  // a bitmap of groups 1..13 per bank
inline constexpr std::size_t kGroupValidStride = 2;
inline constexpr int kGroupValidGroups = 13;
inline constexpr std::size_t kGroupCh = 25856;  // 16 bytes per bank, groups 1..12, minus 1
inline constexpr std::size_t kGroupChStride = 16;
inline constexpr int kGroupChGroups = 12;
inline constexpr std::size_t kEmgCh = 25888;    // EmgCh1, EmgCh2 pairs (minus 1), 32 bytes per bank
inline constexpr std::size_t kEmgMode = 25952;  // EmgMode1, EmgMode2 pairs
inline constexpr std::size_t kEmgStride = 32;
inline constexpr std::size_t kEmgPair = 2;  // per group: the first, then the second
inline constexpr int kHfEmgGroups = 13;
inline constexpr int kHamEmgGroups = 10;

// ---- Band and option bytes ---------------------------------------------------------
inline constexpr std::size_t WxDisplay = 26452;
inline constexpr std::size_t WxSql = 26453;
inline constexpr std::size_t BandByte = 26468;
inline constexpr std::size_t HfWorkGroup = 26469;   // minus 1
inline constexpr std::size_t HamWorkGroup = 26470;  // minus 1
inline constexpr std::size_t BandFlags = 26471;
inline constexpr std::size_t HfCurrentMem = 26472;
inline constexpr std::size_t HamCurrentMem = 26473;
inline constexpr std::size_t HfDwBand = 26496;
inline constexpr std::size_t HfDwChan = 26497;
inline constexpr std::size_t HfDwMode = 26498;
inline constexpr std::size_t HamDwBand = 26499;
inline constexpr std::size_t HamDwChan = 26500;
inline constexpr std::size_t HamDwMode = 26501;
inline constexpr std::size_t CwBeep = 26881;
inline constexpr std::size_t CwFreq = 26882;  // low byte, then high byte
inline constexpr std::size_t VoltProtectMax = 26884;
inline constexpr std::size_t PubMode = 26885;
inline constexpr std::size_t ModeEnables = 26886;
inline constexpr std::size_t PubFlags = 26887;
inline constexpr std::size_t PubRogerByte = 26888;
inline constexpr std::size_t BeepOn = 26889;
inline constexpr std::size_t MicGain = 26890;
inline constexpr std::size_t Nog = 26891;
inline constexpr std::size_t Tot = 26892;  // times kTotScale
inline constexpr int kTotScale = 3;
inline constexpr std::size_t SwrProtect = 26893;
inline constexpr std::size_t ScanType = 26894;
inline constexpr std::size_t Fin = 26895;
inline constexpr std::size_t FreqStep = 26896;
inline constexpr std::size_t FreqCh = 26897;
inline constexpr std::size_t AsqLevel = 26898;
inline constexpr std::size_t TxOffset = 26899;  // low byte, then second byte
inline constexpr std::size_t MenuPage = 26901;
inline constexpr std::size_t MicType = 26902;
inline constexpr std::size_t RxNrc = 26903;
inline constexpr std::size_t Dim = 26904;
inline constexpr std::size_t FmDev = 26905;
inline constexpr std::size_t VoxLevel = 26906;
inline constexpr std::size_t VoxTime = 26907;
inline constexpr std::size_t EchoVol = 26908;
inline constexpr std::size_t EchoTime = 26909;
inline constexpr std::size_t Tdc = 26910;
inline constexpr std::size_t TxNrc = 26911;
inline constexpr std::size_t AudioTone = 26912;
inline constexpr std::size_t Agc = 26913;
inline constexpr std::size_t RfgDisplay = 26914;
inline constexpr std::size_t PowerDisplay = 26915;
inline constexpr std::size_t SqlDisplay = 26916;
inline constexpr std::size_t VolDisplay = 26917;
inline constexpr std::size_t VoxSpk = 26918;
inline constexpr std::size_t FinRange = 26919;
inline constexpr std::size_t VolPath = 26920;
inline constexpr std::size_t CwRx = 26921;
inline constexpr std::size_t CwBkin = 26922;
inline constexpr std::size_t CwOffset = 26923;
inline constexpr std::size_t ChSave = 26924;
inline constexpr std::size_t PowerOnText = 27008;  // five 16-bit segment codes, low byte first
inline constexpr std::size_t kPowerOnChars = 5;
inline constexpr std::size_t kPowerOnCharSize = 2;

// Bit fields of the band and option bytes.
inline constexpr Bit WorkBand{BandByte, 0, 4};
inline constexpr Bit BandHigh{BandByte, 4, 4};  // plus 1
inline constexpr Bit BandFlagA{BandFlags, 0};
inline constexpr Bit BandFlagB{BandFlags, 1};
inline constexpr Bit BandFlagC{BandFlags, 2};
inline constexpr Bit FmEnable{ModeEnables, 0};
inline constexpr Bit AmEnable{ModeEnables, 1};
inline constexpr Bit UsbEnable{ModeEnables, 2};
inline constexpr Bit LsbEnable{ModeEnables, 3};
inline constexpr Bit PaEnable{ModeEnables, 4};
inline constexpr Bit CwEnable{ModeEnables, 5};
inline constexpr Bit PubHiCut{PubFlags, 0};
inline constexpr Bit PubNbAnl{PubFlags, 1};
inline constexpr Bit PubEcho{PubFlags, 2};
inline constexpr Bit PubAdd10K{PubFlags, 3};
inline constexpr Bit PubRoger{PubRogerByte, 0, 4};
inline constexpr Bit PubRogerOn{PubRogerByte, 4};
inline constexpr Bit PubFlag{PubRogerByte, 5};

// ---- Roger-beep tone sequences (30 bytes each) --------------------------------------
inline constexpr std::size_t kToneSeqStart[8] = {26624, 26654, 26688, 26718, 26752, 26782, 26816, 26846};
inline constexpr std::size_t kToneHead1 = 0;
inline constexpr std::size_t kToneHead2 = 1;
inline constexpr std::size_t kToneTones = 2;     // steps 1..14
inline constexpr std::size_t kToneLengths = 16;  // steps 1..14

// ---- Broadcast (weather) channels ---------------------------------------------------
inline constexpr std::size_t kBroadcastEntry1 = 26112;  // entries 1..40, 8 bytes apart
inline constexpr std::size_t kBroadcastStride = 8;
inline constexpr std::size_t kBroadcastEntry41 = 27024;  // the VFO entry, without bits of its own
// Within an entry: 8 decimal digits of the frequency in 10 Hz units (BCD, most significant
// pair first), then the bandwidth, of which only bit 0 counts when read.
inline constexpr std::size_t kBroadcastFreq = 0;
inline constexpr std::size_t kBroadcastFreqBytes = 4;
inline constexpr std::size_t kBroadcastBandwidth = 4;
inline constexpr Bit kBroadcastBandwidthBit{kBroadcastBandwidth, 0};
inline constexpr std::size_t kBroadcastScanBits = 26435;  // bitmaps of entries 1..40
inline constexpr std::size_t kBroadcastUsedBits = 26443;
inline constexpr std::size_t WxChannel = 26432;
inline constexpr std::size_t WxAlert = 26433;
inline constexpr std::size_t WxScan = 26434;
inline constexpr std::size_t WxVfo = 26451;

}  // namespace rv38::memmap
