#pragma once
// Texts of the channel plan window, English and Chinese.

#include "core/base/label_tables.h"

namespace rv38 {

inline constexpr LabelTable kPlanCaption{{"", "Fill Group from Channel Plan", "用频道方案填充组"}};
inline constexpr LabelTable kPlanFileMenu{{"", "&File", "文件(&F)"}};
inline constexpr LabelTable kPlanAdd{{"", "&Add Plan...", "添加方案(&A)..."}};
// The title of Add Plan's file dialog: the menu entry without its letter.
inline constexpr LabelTable kPlanAddTitle{{"", "Add Plan", "添加方案"}};
// Before the radio-wide settings a plan makes ("Sets Tx Offset 0.1000 MHz.").
inline constexpr LabelTable kPlanSets{{"", "Sets ", "设置 "}};
inline constexpr LabelTable kPlanList{{"", "&Plans:", "方案(&P)："}};
inline constexpr LabelTable kPlanRegion{{"", "Region:", "地区："}};
inline constexpr LabelTable kPlanFollows{{"", "Follows:", "依据："}};
inline constexpr LabelTable kPlanNote{{"", "Note:", "说明："}};
inline constexpr LabelTable kPlanPreview{{"", "Channels:", "信道："}};
inline constexpr LabelTable kPlanBank{{"", "&Bank:", "频段(&B)："}};
inline constexpr LabelTable kPlanGroup{{"", "&Group:", "组(&G)："}};
inline constexpr LabelTable kPlanReplace{{"", "&Replace the group's channels", "替换组内信道(&R)"}};
inline constexpr LabelTable kPlanKeep{
    {"", "&Keep channels whose numbers the plan does not use", "保留方案未使用编号的信道(&K)"}};
inline constexpr LabelTable kPlanApply{{"", "&Apply", "应用(&A)"}};
inline constexpr LabelTable kPlanOwn{{"", "(your own)", "（自定义）"}};

}  // namespace rv38
