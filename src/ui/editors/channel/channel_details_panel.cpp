#include "ui/editors/channel/channel_details_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/channel/channel_texts.h"
#include "core/editing/step_names.h"
#include "ui/editors/channel/channel_grid.h"
#include "ui/editors/channel/channel_window_state.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// Top of each list inside Frame2, by list index; -1 for the unseen ones.
constexpr std::array<int, Detail::Count> kDetailTops = {-1,   -1, 3240, 3600, 3960, 4320, 2160, 2520, 1080, 2880, 1800,
                                                        5040, -1, 4680, -1,   360,  720,  1440, 720,  1440, 5400};
// The label beside each list, by list index; -1 where none is seen.
constexpr std::array<int, Detail::Count> kDetailLabelOf = {
    -1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 13, -1, 15, -1, -1, -1, -1, DetailLabel::Uk};

// The lists the Public flag greys: a public channel takes these settings from the public
// channel. BUSY stays available.
constexpr int kPublicGoverned[] = {Detail::HiCut,       Detail::NbAnl, Detail::Echo, Detail::Add10K,
                                   Detail::RogerMirror, Detail::Roger, Detail::Mode};

// The label a choice in list `index` is named by in the edit history; the tone lists go by
// the label of their kind's list.
const LabelTable& stepLabelOf(int index) {
    switch (index) {
        case Detail::RxCombinedTone:
        case Detail::RxCtcss:
        case Detail::RxDcs: return kDetailLabels[Detail::RxToneKind];
        case Detail::TxCombinedTone:
        case Detail::TxCtcss:
        case Detail::TxDcs: return kDetailLabels[Detail::TxToneKind];
        default: {
            const int label = kDetailLabelOf[static_cast<std::size_t>(index)];
            return kDetailLabels[static_cast<std::size_t>(label >= 0 ? label : Detail::Mode)];
        }
    }
}

}  // namespace

ChannelDetailsPanel::ChannelDetailsPanel(ChannelWindowState& state, const ChannelGrid& grid, QWidget* frame,
                                         QObject* parent)
    : QObject(parent), state_(state), grid_(grid) {
    Frame2 = new QGroupBox(frame);
    Frame2->setObjectName("Frame2");
    PlaceTwips(Frame2, 7680, 240, 3615, 6375);
    for (int i = 0; i < DetailLabel::Count; ++i) Label5[i] = NewLabel(Frame2, QString("Label5_%1").arg(i));
    for (int i = 0; i < Detail::Count; ++i) {
        Combo8[i] = NewList(Frame2, QString("Combo8_%1").arg(i));
        if (kDetailTops[i] >= 0) {
            PlaceTwips(Combo8[i], 1200, kDetailTops[i], 2055, 345);
        } else {
            Combo8[i]->hide();  // unseen lists kept in step with the seen ones
        }
        connect(Combo8[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo8_Click(i); });
    }
    for (int i : {Detail::RxCombinedTone, Detail::RogerMirror, Detail::RepeaterMirror, Detail::TxCombinedTone}) {
        Label5[i]->hide();
    }
}

void ChannelDetailsPanel::relabel(int language) {
    for (int i = 0; i < DetailLabel::Count; ++i) {
        Label5[i]->setText(qs(kDetailLabels[static_cast<std::size_t>(i)][language]));
    }

    const QStringList offOn = {qs(kChannelOffOn.text(1, language)), qs(kChannelOffOn.text(2, language))};
    for (int i :
         {Detail::HiCut, Detail::NbAnl, Detail::Echo, Detail::Add10K, Detail::Busy, Detail::Public, Detail::Uk}) {
        FillList(Combo8[i], offOn);
    }
    FillList(Combo8[Detail::Scan], {qs(kDelAdd.text(1, language)), qs(kDelAdd.text(2, language))});
    FillList(Combo8[Detail::Repeater], {offOn[0], qs(kRepeaterEntries[1]), qs(kRepeaterEntries[2])});
    for (int i : {Detail::RogerMirror, Detail::RepeaterMirror}) FillList(Combo8[i], {"Off", "On"});
    for (int i : {Detail::RxCombinedTone, Detail::TxCombinedTone}) {
        FillList(Combo8[i], toQStringList(CombinedToneList()));
    }
    for (int i : {Detail::RxToneKind, Detail::TxToneKind}) FillList(Combo8[i], toQStringList(ToneKindList()));
    for (int i : {Detail::RxCtcss, Detail::TxCtcss}) FillList(Combo8[i], toQStringList(CtcssToneList()));
    for (int i : {Detail::RxDcs, Detail::TxDcs}) FillList(Combo8[i], toQStringList(DcsToneList()));
    FillList(Combo8[Detail::Roger], toQStringList(RogerChoiceList(state_.app.Live.Settings, language)));

    for (int i = 0; i < Detail::Count; ++i) {
        if (const int label = kDetailLabelOf[i]; label >= 0) AlignLabel(Label5[label], Combo8[i]);
    }
    // A code list stands below its direction's tone kind list, without a label of its own:
    // it goes by that label and the kind it shows ("RXCDT CTC").
    const auto codeList = [&](int list, int kindList, ToneKind kind) {
        NameControl(Combo8[list], Label5[kindList]->text() + " " + qs(ToneKindList()[static_cast<std::size_t>(kind)]));
    };
    codeList(Detail::RxCtcss, Detail::RxToneKind, ToneKind::Ctcss);
    codeList(Detail::RxDcs, Detail::RxToneKind, ToneKind::Dcs);
    codeList(Detail::TxCtcss, Detail::TxToneKind, ToneKind::Ctcss);
    codeList(Detail::TxDcs, Detail::TxToneKind, ToneKind::Dcs);
}

void ChannelDetailsPanel::SetEditNoVisable() { Frame2->hide(); }

ChannelData* ChannelDetailsPanel::currentChannel() {
    const int s = grid_.slotOfRow(grid_.currentRow(), SlotSearch::AnySlot);
    return s > 0 ? &state_.app.Live.Store(state_.bank(), state_.group(), s) : nullptr;
}

void ChannelDetailsPanel::ShowChIfoDataOther() {
    const int row = grid_.currentRow();
    if (row < 1) return;
    const int s = grid_.slotOfRow(row, SlotSearch::ProgrammedOnly);
    if (s == 0) {
        Frame2->hide();
        return;
    }
    const ChannelData copy = state_.app.Live.Store(state_.bank(), state_.group(), s);
    showChannel(copy, state_.group());
    // The UK flag is set in the HF memory group only.
    const bool ukEditable = state_.bank() == kHfBank && state_.group() == MemoryGroup(kHfBank);
    Combo8[Detail::Uk]->setEnabled(ukEditable);
    Label5[DetailLabel::Uk]->setEnabled(ukEditable);
}

void ChannelDetailsPanel::fillModeList() {
    // PA is no mode of a memory channel.
    FillList(Combo8[Detail::Mode], toQStringList(FillModeList(state_.app.Live.Settings.Options,
                                                              state_.group() != MemoryGroup(state_.bank()))));
}

void ChannelDetailsPanel::showChannel(const ChannelData& ch, int titleGroup) {
    Frame2->setTitle(qs(kDetailsTitle) + QString::fromStdString(GetCHName(ch.ChNo, 0, titleGroup)));
    Frame2->show();
    const NotReady quiet(state_.ready);
    const DetailsView v = ShowDetails(ch);
    SelectIndex(Combo8[Detail::RxCombinedTone], v.rxCombined);
    SelectIndex(Combo8[Detail::TxCombinedTone], v.txCombined);
    SelectIndex(Combo8[Detail::RogerMirror], ch.RogerOn);
    SelectIndex(Combo8[Detail::HiCut], v.hiCut);
    SelectIndex(Combo8[Detail::NbAnl], v.nbAnl);
    SelectIndex(Combo8[Detail::Echo], v.echo);
    SelectIndex(Combo8[Detail::Add10K], v.add10k);
    SelectIndex(Combo8[Detail::Busy], v.busy);
    SelectIndex(Combo8[Detail::Repeater], v.rep);
    SelectIndex(Combo8[Detail::Public], v.publicFlag);
    SelectIndex(Combo8[Detail::Scan], v.scan);
    SelectByText(Combo8[Detail::Roger], QString::fromStdString(v.roger));
    SelectIndex(Combo8[Detail::RepeaterMirror], ch.RepOn);
    fillModeList();
    SelectByText(Combo8[Detail::Mode], QString::fromStdString(v.mode));
    ApplyPublic(Combo8[Detail::Public]->currentIndex());
    SelectIndex(Combo8[Detail::RxToneKind], v.rxKind);
    SelectIndex(Combo8[Detail::Uk], v.uk);
    SelectIndex(Combo8[Detail::TxToneKind], v.txKind);
    // The code list of each direction's kind shows the tone of the combined list.
    auto codeLists = [](int kind, QComboBox* ctcss, QComboBox* dcs, QComboBox* combined) {
        ctcss->setVisible(kind == static_cast<int>(ToneKind::Ctcss));
        dcs->setVisible(kind == static_cast<int>(ToneKind::Dcs));
        if (kind == static_cast<int>(ToneKind::Ctcss)) SelectByText(ctcss, combined->currentText());
        if (kind == static_cast<int>(ToneKind::Dcs)) SelectByText(dcs, combined->currentText());
    };
    codeLists(Combo8[Detail::RxToneKind]->currentIndex(), Combo8[Detail::RxCtcss], Combo8[Detail::RxDcs],
              Combo8[Detail::RxCombinedTone]);
    codeLists(Combo8[Detail::TxToneKind]->currentIndex(), Combo8[Detail::TxCtcss], Combo8[Detail::TxDcs],
              Combo8[Detail::TxCombinedTone]);
}

void ChannelDetailsPanel::ApplyPublic(int publicFlag) {
    const bool enabled = publicFlag <= 0;
    for (int i : kPublicGoverned) {
        Label5[i]->setEnabled(enabled);
        Combo8[i]->setEnabled(enabled);
    }
    Label5[Detail::Busy]->setEnabled(true);
    Combo8[Detail::Busy]->setEnabled(true);
}

void ChannelDetailsPanel::Combo8_Click(int index) {
    if (!state_.ready) return;
    ChannelData* ch = currentChannel();
    if (!ch) return;
    const int v = Combo8[index]->currentIndex();
    if (v < 0) return;
    const std::string text = Combo8[index]->currentText().toStdString();
    state_.app.NameStep(ChannelStep(grid_.currentRow(), stepLabelOf(index)));
    switch (index) {
        case Detail::RxCombinedTone: ChooseCombinedTone(*ch, ToneDirection::Rx, v); break;
        case Detail::TxCombinedTone: ChooseCombinedTone(*ch, ToneDirection::Tx, v); break;
        case Detail::RxCtcss: ChooseCodeTone(*ch, ToneDirection::Rx, ToneKind::Ctcss, v); break;
        case Detail::RxDcs: ChooseCodeTone(*ch, ToneDirection::Rx, ToneKind::Dcs, v); break;
        case Detail::TxCtcss: ChooseCodeTone(*ch, ToneDirection::Tx, ToneKind::Ctcss, v); break;
        case Detail::TxDcs: ChooseCodeTone(*ch, ToneDirection::Tx, ToneKind::Dcs, v); break;
        case Detail::RxToneKind: ChooseToneKind(*ch, ToneDirection::Rx, static_cast<ToneKind>(v)); break;
        case Detail::TxToneKind: ChooseToneKind(*ch, ToneDirection::Tx, static_cast<ToneKind>(v)); break;
        case Detail::HiCut: ch->HiCut = static_cast<int16_t>(v); break;
        case Detail::NbAnl: ch->NbAnl = static_cast<int16_t>(v); break;
        case Detail::Echo: ch->Echo = static_cast<int16_t>(v); break;
        case Detail::Add10K: ch->Add10K = static_cast<int16_t>(v); break;
        case Detail::Busy: ch->Busy = static_cast<int16_t>(v); break;
        case Detail::Public:
            ch->Public = static_cast<int16_t>(v);
            ApplyPublic(v);
            break;
        case Detail::Scan: ch->Scan = static_cast<int16_t>(v); break;
        case Detail::Repeater: ChooseRepeater(*ch, v); break;
        case Detail::Roger: ChooseRoger(*ch, text); break;
        case Detail::Mode: ch->Mode = ModeCode(text); break;
        case Detail::Uk:
            if (!ChooseUk(*ch, v)) state_.app.ask(Msg::UkNeedsFrequency);
            break;
        default: return;  // the mirrors store nothing
    }
    // Show what the choice left in the channel (a kind opens its code list, and so on).
    if (const int s = grid_.slotOfRow(grid_.currentRow(), SlotSearch::ProgrammedOnly)) {
        const ChannelData copy = state_.app.Live.Store(state_.bank(), state_.group(), s);
        showChannel(copy, state_.group());
    }
}

void ChannelDetailsPanel::ShowRB() {
    // Refreshing the list stores nothing. The tone editor has already moved the references
    // off a sequence that no longer plays, the same whether this window is open or not; the
    // list shows what the channel holds now (a minimized window's too).
    const NotReady quiet(state_.ready);
    FillList(Combo8[Detail::Roger], toQStringList(RogerChoiceList(state_.app.Live.Settings, state_.app.UiLanguage)));
    const int s = grid_.slotOfRow(grid_.currentRow(), SlotSearch::ProgrammedOnly);
    if (Frame2->isHidden() || s == 0) return;
    const ChannelData& ch = state_.app.Live.Store(state_.bank(), state_.group(), s);
    SelectByText(Combo8[Detail::Roger], QString::fromStdString(ShowDetails(ch).roger));
}

void ChannelDetailsPanel::RecheckShownMode() {
    QComboBox* modes = Combo8[Detail::Mode];
    if (!Frame2->isVisible() || !modes->isVisible()) return;
    // The mode rule has moved every channel, the shown one too, off a mode no longer
    // enabled: the list follows the enables and shows what the channel holds, storing
    // nothing (a CW channel stays CW while CW is enabled).
    const NotReady quiet(state_.ready);
    fillModeList();
    if (const ChannelData* ch = currentChannel()) SelectByText(modes, QString::fromStdString(ModeText(ch->Mode)));
}

}  // namespace rv38
