#pragma once
// Texts of the channel window, English and Chinese.

#include <array>
#include <string>
#include <string_view>

#include "core/base/label_tables.h"
#include "core/model/bands.h"

namespace rv38 {

inline constexpr LabelTable kChannelCaption{{"", "Channel Information", "信道信息"}};
inline constexpr LabelTable kSelectBandLabel{{"", "Select HF/HAM", "模式选择"}};  // Label3
inline constexpr LabelTable kGroupLabel{{"", "Band", "组"}};                      // Label1
inline constexpr LabelTable kChannelHeader{{"", "CH No.", "信道"}};
inline constexpr LabelTable kCheckBandCaption{{"", "Check Radio &Band", "检查机器频段(&B)"}};
inline constexpr LabelTable kChannelEditCaption{{"", "Channel", "信道编辑"}};
// From the options tables.
inline constexpr LabelTable kWorkGroupLabel{{"", "Work Group", "工作组"}};
inline constexpr LabelTable kGroupValidLabel{{"", "Group Valid", "组有效"}};
inline constexpr LabelTable kGroupNameLabel{{"", "Group Name", "组名称"}};
inline constexpr LabelTable kEmgLabel{{"", "EMG ", "紧急信道"}};
inline constexpr LabelTable kEmgModeLabel{{"", "EMG Mode", "EMG Mode"}};
inline constexpr LabelTable kDwLabel{{"", "DW CHX", "DW信道"}};

// Combo8(i) of the details panel. The combined tone lists and the two mirrors are never
// seen; they are kept in step with the seen lists.
struct Detail {
    enum : int {
        RxCombinedTone = 0,
        RogerMirror = 1,
        HiCut = 2,
        NbAnl = 3,
        Echo = 4,
        Add10K = 5,
        Busy = 6,
        Repeater = 7,
        TxToneKind = 8,
        Public = 9,
        Scan = 10,
        Roger = 11,
        RepeaterMirror = 12,
        Mode = 13,
        TxCombinedTone = 14,
        RxToneKind = 15,
        RxCtcss = 16,
        TxCtcss = 17,
        RxDcs = 18,
        TxDcs = 19,
        Uk = 20,
        Count = 21,
    };
};

// Label5(i) names Combo8(i), except the UK flag's label, which comes after the others.
struct DetailLabel {
    enum : int { Uk = 16, Count = 17 };
};

// Label5(i) of the details panel; fixed texts stand in both slots.
inline constexpr std::array<LabelTable, DetailLabel::Count> kDetailLabels = {{
    {{"", "TXCDT", "TXCDT"}},          // 0 (unseen)
    {{"", "", ""}},                    // 1 (unseen)
    {{"", "HI-CUT", "HI-CUT"}},        // 2
    {{"", "NB/ANL", "NB/ANL"}},        // 3
    {{"", "ECHO", "ECHO"}},            // 4
    {{"", "+10KHz", "+10KHz"}},        // 5
    {{"", "BUSY", "BUSY"}},            // 6
    {{"", "REP", "REP"}},              // 7
    {{"", "TXCDT", "TXCDT"}},          // 8
    {{"", "Public", "Public"}},        // 9
    {{"", "Scan", "扫描"}},            // 10
    {{"", "Roger", "Roger"}},          // 11
    {{"", "", ""}},                    // 12 (unseen)
    {{"", "Mode", "Mode"}},            // 13
    {{"", "TXCDT", "编码"}},           // 14 (unseen)
    {{"", "RXCDT", "RXCDT"}},          // 15
    {{"", "Mem UK En", "Mem UK En"}},  // 16
}};

// An entry of the band list: "HF -- 24.7150 - 30.1050 MHz".
inline std::string BandEntry(int bank) {
    return std::string(kBankNames[static_cast<std::size_t>(bank)]) + " -- " +
           std::string(kBandTexts[static_cast<std::size_t>(bank)]);
}
inline constexpr std::string_view kChFreqHeader = "CH Freq";
inline constexpr std::string_view kVfoFreqHeader = "VFO Freq";
inline constexpr std::string_view kMemFreqHeader = "MEM Freq";
inline constexpr std::string_view kDetailsTitle = "More Information -- CH ";
// The grid's name for screen readers; no label stands beside it.
inline constexpr LabelTable kChannelGridName{{"", "Channel List", "信道列表"}};
inline constexpr std::array<std::string_view, 3> kRepeaterEntries = {"", "+", "-"};  // entry 0 from the Off/On list

}  // namespace rv38
