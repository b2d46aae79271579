#pragma once
// The details panel of the channel window: every setting of the channel on the grid's
// current row as a list, a choice stored into the channel at once.

#include <QObject>
#include <array>

#include "ui/editors/channel/channel_lists.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace rv38 {

class ChannelGrid;
class ChannelWindowState;
struct ChannelData;

class ChannelDetailsPanel : public QObject {
    Q_OBJECT
public:
    // Builds Frame2 with its labels and lists in `frame`.
    ChannelDetailsPanel(ChannelWindowState& state, const ChannelGrid& grid, QWidget* frame, QObject* parent);

    QGroupBox* Frame2 = nullptr;
    std::array<QLabel*, DetailLabel::Count> Label5{};
    std::array<QComboBox*, Detail::Count> Combo8{};

    // Label texts and the fixed lists in a language; the labels placed beside their lists.
    void relabel(int language);
    // Shows a channel; the title names it as in group `titleGroup` (0: by its number).
    void showChannel(const ChannelData& channel, int titleGroup);
    // Shows the channel of the grid's current row, or hides the panel when it has none.
    void ShowChIfoDataOther();
    void SetEditNoVisable();
    // Rebuilds the roger-beep list (after the roger-beep sequences change).
    void ShowRB();
    // Brings the shown mode in line with the mode enables (after they change).
    void RecheckShownMode();

private:
    void Combo8_Click(int index);
    void ApplyPublic(int publicFlag);
    void fillModeList();
    // The channel of the grid's current row, deleted ones included; null when none.
    ChannelData* currentChannel();

    ChannelWindowState& state_;
    const ChannelGrid& grid_;
};

}  // namespace rv38
