#pragma once
// Names of the steps of the edit history, in both interface languages, as the Edit menu
// shows them after "Undo" and "Redo": "Channel 7 frequency", "Option HF Public",
// "Roger beep 3", "Weather channel 4".

#include <string_view>

#include "core/app/undo_history.h"
#include "core/base/label_tables.h"

namespace rv38 {

inline constexpr LabelTable kStepChannel{{"", "Channel", "信道"}};
inline constexpr LabelTable kStepGroup{{"", "Group", "组"}};
inline constexpr LabelTable kStepOption{{"", "Option", "可选功能"}};
inline constexpr LabelTable kStepFrequency{{"", "frequency", "频率"}};
inline constexpr LabelTable kStepTxFrequency{{"", "second frequency", "第二频率"}};
inline constexpr LabelTable kStepDeleted{{"", "deleted", "删除"}};
inline constexpr LabelTable kStepWorkGroup{{"", "Work group", "工作组"}};
inline constexpr LabelTable kStepRogerBeep{{"", "Roger beep", "Roger 音"}};
inline constexpr LabelTable kStepTone{{"", "tone", "音频"}};
inline constexpr LabelTable kStepLength{{"", "length", "时长"}};
inline constexpr LabelTable kStepWeatherChannel{{"", "Weather channel", "气象信道"}};
inline constexpr LabelTable kStepWeatherSettings{{"", "Weather settings", "气象设置"}};

// A text of both languages as it stands (a window's label; a trailing colon is dropped).
StepName LabelStep(const LabelTable& what);
// "Channel 7 frequency", "信道 7 频率".
StepName ChannelStep(int channel, const LabelTable& what);
// "Group A Group Valid", "组 A 组有效"; "Group A EMG 1" with the suffix "1".
StepName GroupStep(std::string_view group, const LabelTable& what, std::string_view suffix = {});
// "Option HF Public": an option's label of both languages.
StepName OptionStep(std::string_view english, std::string_view chinese);
// "Roger beep 3", "Weather channel 4".
StepName NumberedStep(const LabelTable& what, int number);
// "Roger beep 3 tone 5", "Roger 音 3 音频 5": one step of a roger-beep sequence.
StepName ToneStep(int sequence, const LabelTable& what, int step);

}  // namespace rv38
