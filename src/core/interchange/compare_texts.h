#pragma once
// Texts of File > Compare With: the choice of the other document and the list of
// differences, English and Chinese.

#include "core/base/label_tables.h"

namespace rv38 {

// The choice: a backup from the list, or a file.
inline constexpr LabelTable kCompareSourceCaption{{"", "Compare With", "比较对象"}};
inline constexpr LabelTable kCompareSourceLabel{{"",
                                                 "Compare the open document with a backup of a read or write, or "
                                                 "with a data file:",
                                                 "将当前文档与一次读取或写入的备份比较，或与一个数据文件比较："}};
inline constexpr LabelTable kCompareWithBackup{{"", "C&ompare", "比较(&O)"}};
inline constexpr LabelTable kCompareWithFile{{"", "&File...", "文件(&F)..."}};

// The differences.
inline constexpr LabelTable kCompareCaption{{"", "Compare Documents", "比较文档"}};
inline constexpr LabelTable kCompareThisLabel{{"", "This document: ", "本文档："}};
inline constexpr LabelTable kCompareOtherLabel{{"", "Other document: ", "另一文档："}};
inline constexpr LabelTable kCompareCountLabel{{"", "Differences: ", "差异数："}};
inline constexpr LabelTable kCompareEqual{{"", "The documents are equal.", "两个文档相同。"}};
inline constexpr LabelTable kCompareWhatHeader{{"", "What", "项目"}};
inline constexpr LabelTable kCompareThisHeader{{"", "This Document", "本文档"}};
inline constexpr LabelTable kCompareOtherHeader{{"", "Other Document", "另一文档"}};
// A channel or weather entry that only the other document has.
inline constexpr LabelTable kCompareAbsent{{"", "(none)", "（无）"}};
// Compares what a write sends, as the radio holds it, in place of the whole documents.
inline constexpr LabelTable kCompareRadioOnly{{"", "Only what the &radio holds", "只比较电台保存的内容(&R)"}};

// The words of a difference (core/interchange/document_diff.h).
inline constexpr LabelTable kCompareAdded{{"", "added", "已添加"}};
inline constexpr LabelTable kCompareDeleted{{"", "deleted", "已删除"}};
inline constexpr LabelTable kCompareEmptyValue{{"", "(empty)", "（空）"}};
// Between the place and the label: "HF A 7, VFO Freq".
inline constexpr LabelTable kCompareSeparator{{"", ", ", "，"}};
// Values a write sends that no window shows or names.
inline constexpr LabelTable kCompareGroupChannel{{"", "Group Channel", "组信道"}};
inline constexpr LabelTable kCompareHiddenValue{{"", "Hidden setting", "隐藏设置"}};
inline constexpr LabelTable kCompareModel{{"", "Model", "型号"}};

}  // namespace rv38
