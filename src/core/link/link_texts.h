#pragma once
// Texts of the progress window and the write's confirmation, English and Chinese.

#include "core/base/label_tables.h"

namespace rv38 {

inline constexpr LabelTable kProgressCaptionRead{{"", "Read data from radio", "从对讲机读取数据"}};
inline constexpr LabelTable kProgressCaptionWrite{{"", "Write data to radio", "向对讲机写入数据"}};
inline constexpr LabelTable kProgressLabel{{"", "Completion percentage:", "完成进度:"}};
inline constexpr LabelTable kProgressCaptionVerify{{"", "Verify data in radio", "校验对讲机中的数据"}};
// The check box of the write's confirmation.
inline constexpr LabelTable kVerifyAfterWriting{
    {"", "Verify after writing (reads the radio back: takes twice as long)", "写入后校验（从电台读回，耗时加倍）"}};

}  // namespace rv38
