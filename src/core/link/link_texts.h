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

// The window that writes several radios at once.
inline constexpr LabelTable kSeveralCaption{{"", "Write to Several Radios", "写入多台对讲机"}};
inline constexpr LabelTable kSeveralPortsLabel{{"", "&Radios to write:", "要写入的对讲机(&R)："}};
inline constexpr LabelTable kSeveralOtherLabel{{"", "&Other port:", "其他端口(&O)："}};
inline constexpr LabelTable kSeveralAdd{{"", "&Add", "添加(&A)"}};
inline constexpr LabelTable kSeveralWrite{{"", "&Write", "写入(&W)"}};
inline constexpr LabelTable kSeveralPortColumn{{"", "Port", "端口"}};
inline constexpr LabelTable kSeveralProgressColumn{{"", "Progress", "进度"}};
inline constexpr LabelTable kSeveralModelColumn{{"", "Model", "机型"}};
inline constexpr LabelTable kSeveralResultColumn{{"", "Result", "结果"}};
inline constexpr LabelTable kSeveralReasonColumn{{"", "Reason", "原因"}};
inline constexpr LabelTable kSeveralWriting{{"", "writing", "写入中"}};
inline constexpr LabelTable kSeveralVerifying{{"", "verifying", "校验中"}};
inline constexpr LabelTable kSeveralCancelled{{"", "cancelled", "已取消"}};

}  // namespace rv38
