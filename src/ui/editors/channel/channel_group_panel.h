#pragma once
// The group settings panel of the channel window: whether the shown group is in use, its
// emergency channels and modes and its dual-watch channels, a choice stored at once.

#include <QObject>
#include <array>

#include "ui/editors/channel/channel_lists.h"

class QComboBox;
class QLabel;
class QWidget;

namespace rv38 {

class ChannelWindowState;

class ChannelGroupPanel : public QObject {
    Q_OBJECT
public:
    // Builds the labels and lists in `frame`.
    ChannelGroupPanel(ChannelWindowState& state, QWidget* frame, QObject* parent);

    std::array<QLabel*, GroupSetting::Count> Label2{};
    std::array<QComboBox*, GroupSetting::Count> Combo1{};

    // Label texts and the fixed lists in a language; the labels placed beside their lists.
    void relabel(int language);
    // Shows the items that belong to a group and hides the others.
    void ShowGroupItems(int group);
    // Rebuilds the channel lists for the group shown and shows its emergency modes.
    void InitValidComboList();
    // Selects the stored emergency and dual-watch channels in the channel lists.
    void ShowValidComboText();
    // Shows the group's Group Valid flag (a selection like any other: stored while Ready).
    void showGroupValid();

signals:
    // Switching the group on gave it a first channel.
    void firstChannelMade();

private:
    void Combo1_Click(int index);

    ChannelWindowState& state_;
};

}  // namespace rv38
