/*
 * Keeps the group lists of the channel window in step with the radio options of the shown bank and
 * group. The constructor builds seven labelled lists and ties each one's index change to
 * Combo1_Click with that list's index. relabel sets the texts and the fixed mode and Off/On lists,
 * ShowGroupItems sets what is visible, InitValidComboList fills the channel lists and picks the
 * modes, and ShowValidComboText and showGroupValid select the stored values. Combo1_Click writes a
 * choice back into the options unless state_.ready is false, and it refills the lists itself when
 * a choice creates a channel.
 */
#include "ui/editors/channel/channel_group_panel.h"

#include <QComboBox>
#include <QLabel>
#include <utility>

#include "core/app/app_context.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/step_names.h"
#include "ui/editors/channel/channel_window_state.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// Top and left of each list, by list index.
constexpr std::array<int, GroupSetting::Count> kGroupTops = {720, 1440, 1080, 3960, 4320, 1800, 360};
// Both tables are indexed by GroupSetting value and sized by GroupSetting::Count, so each list's
// place follows its index; PlaceTwips reads the values as twips.
constexpr std::array<int, GroupSetting::Count> kGroupLefts = {2040, 2040, 2040, 1440, 1440, 2040, 2040};

// The items of the lettered groups and "UK"; the memory and VFO groups have none of them.
constexpr int kLetteredGroupItems[] = {GroupSetting::GroupValid, GroupSetting::EmgCh1, GroupSetting::EmgMode1,
                                       GroupSetting::EmgCh2, GroupSetting::EmgMode2};

// A choice in list `index` as the edit history names it: "Group A EMG 1".
StepName stepName(std::string_view group, int index) {
    // Each numbered list adds its own "1" or "2" to the step name; any index without a case,
    // GroupValid among them, is named as the group-valid step.
    switch (index) {
        case GroupSetting::EmgCh1: return GroupStep(group, kEmgLabel, "1");
        case GroupSetting::EmgCh2: return GroupStep(group, kEmgLabel, "2");
        case GroupSetting::EmgMode1: return GroupStep(group, kEmgModeLabel, "1");
        case GroupSetting::EmgMode2: return GroupStep(group, kEmgModeLabel, "2");
        case GroupSetting::DwCh1: return GroupStep(group, kDwLabel, "1");
        case GroupSetting::DwCh2: return GroupStep(group, kDwLabel, "2");
        default: return GroupStep(group, kGroupValidLabel);
    }
}

}  // namespace

// Labels get only a name here; relabel sets their text and places them beside their lists. The
// lambda captures i by value, so each list reports its own index.
ChannelGroupPanel::ChannelGroupPanel(ChannelWindowState& state, QWidget* frame, QObject* parent)
    : QObject(parent), state_(state) {
    for (int i = 0; i < GroupSetting::Count; ++i) {
        Label2[i] = NewLabel(frame, QString("Label2_%1").arg(i));
        Combo1[i] = NewList(frame, QString("Combo1_%1").arg(i));
        PlaceTwips(Combo1[i], kGroupLefts[i], kGroupTops[i], 1575, 345);
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    }
}

void ChannelGroupPanel::relabel(int language) {
    Label2[GroupSetting::GroupValid]->setText(qs(kGroupValidLabel[language]));
    Label2[GroupSetting::EmgCh1]->setText(qs(kEmgLabel[language]) + "1");
    Label2[GroupSetting::EmgCh2]->setText(qs(kEmgLabel[language]) + "2");
    Label2[GroupSetting::EmgMode1]->setText(qs(kEmgModeLabel[language]) + "1");
    Label2[GroupSetting::EmgMode2]->setText(qs(kEmgModeLabel[language]) + "2");
    Label2[GroupSetting::DwCh1]->setText(qs(kDwLabel[language]) + "1");
    Label2[GroupSetting::DwCh2]->setText(qs(kDwLabel[language]) + "2");
    for (int i : {GroupSetting::EmgMode1, GroupSetting::EmgMode2}) {
        // The emergency mode lists offer ModeListWithoutPA, while InitValidComboList selects from
        // them by text, so a stored mode missing from this list selects nothing.
        FillList(Combo1[i], toQStringList(ModeListWithoutPA()));
    }
    // Index 0 is Off and 1 is On, the same numbers showGroupValid reads from the GroupValid
    // option.
    FillList(Combo1[GroupSetting::GroupValid], {"Off", "On"});
    for (int i = 0; i < GroupSetting::Count; ++i) AlignLabel(Label2[i], Combo1[i]);
}

void ChannelGroupPanel::ShowGroupItems(int g) {
    const int b = state_.bank();
    // Groups 1 to MemoryGroup(b) - 1 show the five items; group 0 and any group from
    // MemoryGroup(b) up hide them.
    const bool lettered = g >= 1 && g < MemoryGroup(b);
    for (int i : kLetteredGroupItems) {
        Label2[i]->setVisible(lettered);
        Combo1[i]->setVisible(lettered);
    }
    // The dual-watch lists stay in every group, without their labels.
    Label2[GroupSetting::DwCh1]->hide();
    Label2[GroupSetting::DwCh2]->hide();
    Combo1[GroupSetting::DwCh1]->show();
    Combo1[GroupSetting::DwCh2]->show();
}

void ChannelGroupPanel::showGroupValid() {
    const int b = state_.bank();
    const int g = state_.group();
    // The HF VFO group keeps the list as it is.
    if (b == kHfBank && g == VfoGroup(kHfBank)) return;
    const int v = state_.app.Live.Settings.Options.GroupValid[b][g];
    // A stored value other than 0 or 1 shows as Off; for example, 2 selects index 0.
    Combo1[GroupSetting::GroupValid]->setCurrentIndex(v == 0 || v == 1 ? v : 0);
}

void ChannelGroupPanel::InitValidComboList() {
    const int b = state_.bank();
    const int g = state_.group();
    // "UK" offers its own channels as every other group does: the lists of the group shown
    // before named channels UK does not have.
    if (g == 0) return;
    const RadioOptions& o = state_.app.Live.Settings.Options;
    // All four channel lists get the same entries for the shown bank and group; ShowValidComboText
    // chooses their selections afterward.
    const QStringList channels = toQStringList(FillChannelList(state_.app.Live, b, g));
    auto mode = [&](int i, int value) {
        // A code outside the full mode list selects nothing.
        const QString text = value >= 0 && value < kModeCount ? QString::fromStdString(ModeText(value)) : QString();
        // findText returns -1 for a text that is not in the list, which leaves the list without a
        // selection.
        Combo1[i]->setCurrentIndex(Combo1[i]->findText(text));
    };
    FillList(Combo1[GroupSetting::EmgCh1], channels);
    FillList(Combo1[GroupSetting::EmgCh2], channels);
    mode(GroupSetting::EmgMode1, o.EmgMode1[b][g]);
    FillList(Combo1[GroupSetting::DwCh1], channels);
    FillList(Combo1[GroupSetting::DwCh2], channels);
    mode(GroupSetting::EmgMode2, o.EmgMode2[b][g]);
}

void ChannelGroupPanel::ShowValidComboText() {
    const int b = state_.bank();
    const int g = state_.group();
    // The HF VFO and the HAM memory group leave the lists without a selection.
    if ((b == kHfBank && g == VfoGroup(b)) || (b == kHamBank && g == MemoryGroup(b)) || g == 0) return;
    const RadioOptions& o = state_.app.Live.Settings.Options;
    const std::pair<int, int> references[] = {{GroupSetting::EmgCh1, o.EmgCh1[b][g]},
                                              {GroupSetting::EmgCh2, o.EmgCh2[b][g]},
                                              {GroupSetting::DwCh1, o.DwCh1[b][g]},
                                              {GroupSetting::DwCh2, o.DwCh2[b][g]}};
    // Each stored channel ID is shown by the name GetCHName gives it, the same text Combo1_Click
    // turns back into an ID with GetCHID.
    for (const auto& [i, value] : references) SelectByText(Combo1[i], QString::fromStdString(GetCHName(value, 0, 0)));
}

void ChannelGroupPanel::Combo1_Click(int index) {
    // An empty group 0 or a list with no selection, as after clearing, changes nothing in the
    // options.
    if (!state_.ready) return;
    const int b = state_.bank();
    const int g = state_.group();
    if (g == 0) return;
    QComboBox* list = Combo1[index];
    if (list->currentIndex() < 0) return;
    RadioOptions& o = state_.app.Live.Settings.Options;
    const std::string text = list->currentText().toStdString();
    // The step is named from the group list's text before the option changes, so the change is
    // recorded under that step.
    state_.app.NameStep(stepName(state_.groupList->currentText().toStdString(), index));
    switch (index) {
        case GroupSetting::EmgCh1: o.EmgCh1[b][g] = GetCHID(text); break;
        case GroupSetting::EmgCh2: o.EmgCh2[b][g] = GetCHID(text); break;
        case GroupSetting::DwCh1: o.DwCh1[b][g] = GetCHID(text); break;
        case GroupSetting::DwCh2: o.DwCh2[b][g] = GetCHID(text); break;
        case GroupSetting::EmgMode1: o.EmgMode1[b][g] = ModeCode(text); break;
        case GroupSetting::EmgMode2: o.EmgMode2[b][g] = ModeCode(text); break;
        case GroupSetting::GroupValid: {
            // The programmed count is taken before the change, so a channel created by turning the
            // group on can be detected afterward.
            const int before = CountProgrammed(state_.app.Live.Store, b, g);
            // ChooseGroupValid can return a different index than the one chosen; when it does,
            // that index is shown instead of the user's choice.
            const int shown = ChooseGroupValid(state_.app.Live, b, g, list->currentIndex());
            if (shown != list->currentIndex()) {
                // The guard on state_.ready stops this index change from being handled as a new
                // choice and stored a second time.
                const NotReady quiet(state_.ready);
                list->setCurrentIndex(shown);  // the last group in use stays on
            }
            if (CountProgrammed(state_.app.Live.Store, b, g) != before) {
                // The new channel is in the lists at once, with the references naming it.
                const NotReady quiet(state_.ready);
                InitValidComboList();
                ShowValidComboText();
                emit firstChannelMade();
            }
            break;
        }
        default: break;
    }
}

}  // namespace rv38
