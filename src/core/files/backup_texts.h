#pragma once
// Texts of the File menu's restore window, English and Chinese.

#include "core/base/label_tables.h"

namespace rv38 {

inline constexpr LabelTable kRestoreCaption{{"", "Restore from Backup", "从备份恢复"}};
inline constexpr LabelTable kRestoreFolderLabel{
    {"", "Backups of every read and write, newest first, kept in:", "每次读取和写入的备份（最新的在前），保存在："}};
inline constexpr LabelTable kRestoreWhenHeader{{"", "Date and Time", "日期和时间"}};
inline constexpr LabelTable kRestoreKindHeader{{"", "Kind", "类型"}};
inline constexpr LabelTable kRestoreModelHeader{{"", "Model", "机型"}};
inline constexpr LabelTable kRestoreChannelsHeader{{"", "Channels", "信道数"}};
inline constexpr LabelTable kRestoreKindRead{{"", "Read", "读取"}};
inline constexpr LabelTable kRestoreKindWrite{{"", "Write", "写入"}};
// A write that did not finish: the radio holds part of this image.
// The channel count of a backup whose document cannot be read: only its image is left.
inline constexpr LabelTable kRestoreNoDocument{{"", "no document", "无文档"}};
inline constexpr LabelTable kRestoreKindWriteIncomplete{{"", "Write (not completed)", "写入（未完成）"}};
inline constexpr LabelTable kRestoreOpen{{"", "&Open", "打开(&O)"}};
inline constexpr LabelTable kRestoreWriteImage{{"", "&Write Image to Radio", "将映像写入电台(&W)"}};
inline constexpr LabelTable kRestoreClose{{"", "Close", "关闭"}};
inline constexpr LabelTable kRestoreNone{
    {"", "No backup yet: one is made with every read and write.", "尚无备份：每次读取和写入时都会生成备份。"}};

}  // namespace rv38
