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

}  // namespace rv38
