#pragma once
// Texts of the progress window, English and Chinese.

#include "core/base/label_tables.h"

namespace rv38 {

inline constexpr LabelTable kProgressCaptionRead{{"", "Read data from radio", "从对讲机读取数据"}};
inline constexpr LabelTable kProgressCaptionWrite{{"", "Write data to radio", "向对讲机写入数据"}};
inline constexpr LabelTable kProgressLabel{{"", "Completion percentage:", "完成进度:"}};

}  // namespace rv38
