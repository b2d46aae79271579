// Edit > Fill Group from Channel Plan with the real window and the main window behind it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/plans/frm_channel_plan.h"

namespace rv38 {
namespace {

struct ChannelPlanWindow : test::MainWindowFixture {
    test::TempDir own;

    int rowOf(const FrmChannelPlan& w, const std::string& id) {
        for (std::size_t i = 0; i < w.plans().size(); ++i)
            if (w.plans()[i].id == id) return static_cast<int>(i);
        return -1;
    }
};

// A plan applied through the window's own buttons is one step of the history, named after
// the plan; the channel window then shows the group; undo takes the whole plan back.
TEST_F(ChannelPlanWindow, APlanIsOneStepAndTheChannelWindowShowsTheGroup) {
    const Document before = f.app->Live;
    FrmChannelPlan w(*f.app, *window, RV38_PLANS, own.path());
    ASSERT_GE(rowOf(w, "cept-40-fm"), 0);
    w.PlanList->setCurrentRow(rowOf(w, "cept-40-fm"));
    EXPECT_EQ(w.Preview->rowCount(), 40);
    EXPECT_EQ(w.Preview->item(22, 1)->text(), "27.2550");
    w.BankList->setCurrentIndex(kHfBank);
    w.GroupList->setCurrentIndex(1);  // B
    w.KeepChoice->click();
    w.ReplaceChoice->click();
    w.CommandApply->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    window->ShowChildWindow(ChildKind::Channel);
    EXPECT_EQ(f.app->Live.Store(kHfBank, 2, 23).RxFreq.str().substr(0, 6), "272550");
    EXPECT_EQ(f.app->Live.Settings.Options.GroupValid[kHfBank][2], 1);
    EXPECT_EQ(entry("mnuUndo")->text(), "&Undo Channel Plan CEPT 40 FM");
    const auto* channels = window->findChild<frmCommChInfo*>();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->bank(), kHfBank);
    EXPECT_EQ(channels->group(), 2);

    entry("mnuUndo")->trigger();
    EXPECT_TRUE(SameEdits(f.app->Live, before)) << "undo takes the whole plan back";
}

// The 10 m plan's repeaters need Tx Offset 0.1000 MHz: the window says the plan sets it,
// applying sets it in the same step and says so, and undo takes it back with the channels.
TEST_F(ChannelPlanWindow, APlanSetsTheTxOffsetItsRepeatersNeedInTheSameStep) {
    f.app->Live.Settings.TxOffset = 100;
    f.app->CommitStep();
    const Document before = f.app->Live;
    FrmChannelPlan w(*f.app, *window, RV38_PLANS, own.path());
    w.PlanList->setCurrentRow(rowOf(w, "10m-fm-r1"));
    EXPECT_TRUE(w.NoteText->text().endsWith("Sets Tx Offset 0.1000 MHz.")) << w.NoteText->text().toStdString();
    w.BankList->setCurrentIndex(kHamBank);
    w.GroupList->setCurrentIndex(0);
    w.CommandApply->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(f.app->Live.Settings.TxOffset, 1000);
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::PlanNotices);
    EXPECT_EQ(f.dialogs.shown.back().text, "The plan 10 m FM (IARU Region 1) is in HAM A.");
    EXPECT_EQ(f.dialogs.shown.back().detail, "Tx Offset set to 0.1000 MHz, as its repeater channels need.");
    entry("mnuUndo")->trigger();
    EXPECT_TRUE(SameEdits(f.app->Live, before)) << "one step: channels and Tx Offset";
}

// A plan that does not fit says why and the window stays; File > Add Plan copies a CSV
// file into the user's folder and lists it.
TEST_F(ChannelPlanWindow, ARefusedPlanSaysWhyAndAUsersPlanIsAdded) {
    const Document before = f.app->Live;
    FrmChannelPlan w(*f.app, *window, RV38_PLANS, own.path() / "plans");
    w.PlanList->setCurrentRow(rowOf(w, "cept-40-fm"));
    w.BankList->setCurrentIndex(kHamBank);
    w.GroupList->setCurrentIndex(0);
    w.CommandApply->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::PlanRefused);
    EXPECT_EQ(f.dialogs.shown.back().text, "The plan CEPT 40 FM does not fit HAM A:");
    // One reason shared by every channel is said once, naming the plan's channels.
    EXPECT_EQ(
        f.dialogs.shown.back().detail.rfind(
            "CEPT 40 FM, all 40 channels, RxMHz: 26.9650 - 27.4050 is outside the band 28.0000 - 29.7000 MHz.", 0),
        0u)
        << f.dialogs.shown.back().detail;
    EXPECT_TRUE(SameEdits(f.app->Live, before));

    const auto file = own / "club.csv";
    std::ofstream(file) << "Bank,Group,Channel,RxMHz,TxMHz,Mode\nHF,A,1,27.1850,27.1850,AM\n";
    f.dialogs.file(file.string());
    w.AddPlan->trigger();
    EXPECT_EQ(f.dialogs.titles.back(), "Add Plan") << "the title, not the menu entry with its letter";
    EXPECT_TRUE(std::filesystem::exists(own / "plans" / "club.csv"));
    ASSERT_GE(w.PlanList->currentRow(), 0);
    EXPECT_EQ(w.plans()[static_cast<std::size_t>(w.PlanList->currentRow())].id, "club");
    EXPECT_TRUE(w.PlanList->currentItem()->text().endsWith("(your own)"));

    // A second file of the same name replaces the first only when the user says so.
    const auto other = own / "other";
    std::filesystem::create_directories(other);
    std::ofstream(other / "club.csv") << "Channel,RxMHz,TxMHz\n1,27.2050,27.2050\n";
    f.dialogs.file((other / "club.csv").string());
    f.dialogs.answer(Answer::No);
    w.AddPlan->trigger();
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::ReplaceExisting);
    std::ifstream kept(own / "plans" / "club.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}).substr(0, 10), "Bank,Group");
}

}  // namespace
}  // namespace rv38
