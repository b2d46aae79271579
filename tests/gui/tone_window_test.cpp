// The roger-beep tone window with real widgets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "support/widget_input.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/shell/frm_main.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

void pick(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

struct ToneWindow : ::testing::Test {
    test::AppFixture f;
    std::unique_ptr<FrmToneTips> w;
    int refreshed = 0;

    ToneWindow() {
        MakeDefaultDocument(*f.app);  // sequences 1..5 usable
        w = std::make_unique<FrmToneTips>(*f.app, nullptr, [this] { ++refreshed; });
        w->show();
    }
    ToneSeq& seq(int n) { return f.app->Live.Settings.Tones[n]; }
};

TEST_F(ToneWindow, ShowsTheSequenceOfTheChosenTab) {
    EXPECT_EQ(w->windowTitle(), "Roger Beep");
    EXPECT_EQ(w->TabStrip1->count(), 8);
    EXPECT_EQ(w->TabStrip1->tabText(7), "8 RB Tone");
    EXPECT_EQ(w->Combo1_0->currentText(), "1");
    EXPECT_EQ(w->Combo3[0]->currentText(), "2100");
    EXPECT_EQ(w->Combo4[0]->currentText(), "100");
    EXPECT_EQ(w->Combo3[1]->currentText(), "None");
    w->TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(w->CurrentSequence, 4);
    EXPECT_EQ(w->Combo3[4]->currentText(), "1920");
    EXPECT_EQ(w->Combo4[4]->currentText(), "60");
    EXPECT_EQ(w->Combo1_0->count(), 11);
    EXPECT_EQ(w->Combo3[0]->count(), 217);
    // Every step's lists offer the same entries, each list its own choice, and are sized as
    // a list that measured its entries itself.
    QComboBox alone;
    alone.setFont(w->Combo3[13]->font());
    alone.addItems(ListEntries(w->Combo3[0]));
    EXPECT_EQ(ListEntries(w->Combo3[13]), ListEntries(w->Combo3[0]));
    EXPECT_EQ(w->Combo3[13]->sizeHint(), alone.sizeHint());
    EXPECT_EQ(w->Combo4[13]->count(), 256);
    EXPECT_NE(w->Combo3[1]->currentText(), w->Combo3[0]->currentText());

    // A stored frequency code with no entry shows "None" and stays stored.
    seq(6).Step[1].Tone = 25;
    w->TabStrip1->setCurrentIndex(5);
    EXPECT_EQ(w->Combo3[0]->currentText(), "None");
    EXPECT_EQ(seq(6).Step[1].Tone, 25);
}

TEST_F(ToneWindow, ChoicesAreStoredAndTheLastUsableSequenceStays) {
    pick(w->Combo2_0, 5);
    EXPECT_EQ(seq(1).Head2, 5);
    pick(w->Combo3[2], w->Combo3[2]->findText("1000"));
    EXPECT_EQ(seq(1).Step[3].Tone, 100);
    pick(w->Combo3[2], 0);
    EXPECT_EQ(seq(1).Step[3].Tone, 0);
    pick(w->Combo4[13], 7);
    EXPECT_EQ(seq(1).Step[14].Length, 7);
    EXPECT_GE(refreshed, 1);

    // Switch off 2..5: then 1 is the last usable one and cannot be switched off.
    for (int n = 2; n <= 5; ++n) {
        w->TabStrip1->setCurrentIndex(n - 1);
        pick(w->Combo1_0, 0);
        EXPECT_EQ(seq(n).Head1, 0) << n;
    }
    w->TabStrip1->setCurrentIndex(0);
    pick(w->Combo1_0, 0);
    EXPECT_EQ(seq(1).Head1, 1);
    EXPECT_EQ(w->Combo1_0->currentIndex(), 1) << "the list returns to the stored value";
}

TEST_F(ToneWindow, PlayRunsToTheEndOrUntilStop) {
    QSignalSpy finished(w.get(), &FrmToneTips::previewFinished);
    w->Command1->click();
    EXPECT_FALSE(w->Command1->isEnabled());
    ASSERT_TRUE(finished.wait(5000));  // 7 steps of 100 ms, silent here
    EXPECT_TRUE(w->Command1->isEnabled());

    // Sequence 5 lasts 1.2 s; Stop ends it after the step that is sounding.
    w->TabStrip1->setCurrentIndex(4);
    QElapsedTimer clock;
    clock.start();
    w->Command1->click();
    QTimer::singleShot(250, w.get(), [this] { w->Command2->click(); });
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(w->Command1->isEnabled());

    // Repeat "Off": nothing to play, the button comes back at once.
    seq(5).Head1 = 0;
    w->Command1->click();
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(w->Command1->isEnabled());
}

// Opening shows values without an entry as the first entry and stores nothing.
TEST(ToneWindowOpening, StoresNothing) {
    test::AppFixture f;
    MakeDefaultDocument(*f.app);
    ToneSeq& seq = f.app->Live.Settings.Tones[1];
    seq.Head1 = 20;
    seq.Head2 = 300;
    seq.Step[1].Tone = 25;
    seq.Step[2].Length = 400;
    const Document before = f.app->Live;
    FrmToneTips w(*f.app, nullptr, [] {});
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Combo1_0->currentText(), "Off");
    EXPECT_EQ(f.app->Live, before);
}

// The drawing rule works in twips: the graph fills its box at any size, its margins are
// 50 twips and the bars are as high as their tones in the box's height.
TEST_F(ToneWindow, TheBarGraphFillsItsBox) {
    ToneSeq& s = seq(6);
    s = ToneSeq{};
    s.Head1 = 1;
    s.Step[1] = ToneStep{255, 10};
    s.Step[2] = ToneStep{128, 20};
    s.Step[3] = ToneStep{64, 30};
    w->TabStrip1->setCurrentIndex(5);
    for (const QSize size : {QSize(900, 700), QSize(1400, 1000)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        const int width = w->Picture1->width();
        const int height = w->Picture1->height();
        const double perTwip = w->Picture1->logicalDpiX() / 1440.0;
        const std::vector<Bar> bars = w->Picture1->bars();
        ASSERT_EQ(bars.size(), 3u);
        EXPECT_NEAR(bars.front().left, 50 * perTwip, 1.0);
        EXPECT_NEAR(bars.back().right, width - 50 * perTwip, 2.0);
        const double room = height - 100 * perTwip;
        const int heights[3] = {255, 128, 64};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(bars[i].bottom, height - 50 * perTwip, 1.0) << i;
            EXPECT_NEAR(bars[i].bottom - bars[i].top, room * heights[i] / 256.0, 2.0) << i;
            if (i > 0) {
                EXPECT_EQ(bars[i].left, bars[i - 1].right) << i;
            }
        }
        const double unit = (width - 100 * perTwip) / 6.0;
        EXPECT_NEAR(bars[0].right - bars[0].left, unit, 2.0);
        EXPECT_NEAR(bars[2].right - bars[2].left, 3 * unit, 2.0);
    }
}

// A list changes by the wheel only while it has the focus.
TEST_F(ToneWindow, WheelChangesOnlyTheFocusedList) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Command1->setFocus();
    const Document before = f.app->Live;
    for (QComboBox* list : std::initializer_list<QComboBox*>{w->Combo3[0], w->Combo4[0], w->Combo1_0, w->Combo2_0}) {
        const int shown = list->currentIndex();
        test::Wheel(list, -120);
        EXPECT_EQ(list->currentIndex(), shown) << list->objectName().toStdString();
    }
    EXPECT_EQ(f.app->Live, before);
    w->Combo2_0->setFocus();
    ASSERT_TRUE(w->Combo2_0->hasFocus());
    test::Wheel(w->Combo2_0, -120);
    EXPECT_EQ(seq(1).Head2, before.Settings.Tones[1].Head2 + 1);
}

TEST(ToneWindowInMain, ChannelAndOptionsRogerListsFollowAChange) {
    test::AppFixture f;
    std::filesystem::create_directories(f.app->paths.ProgramFolder / "Init");
    MakeDefaultDocument(*f.app);
    test::MapIni settings;
    QtLinkHost link(*f.app);
    frmMain main(*f.app, settings, link, PortNaming::DeviceNames, [] { return std::vector<std::string>{}; });
    main.Form_Load();
    main.show();
    auto* channels = qobject_cast<frmCommChInfo*>(main.childWindow(ChildKind::Channel));
    ASSERT_NE(channels, nullptr);
    main.ShowChildWindow(ChildKind::Options);
    auto* options = qobject_cast<FrmOptFeatures*>(main.childWindow(ChildKind::Options));
    main.ShowChildWindow(ChildKind::Tones);
    auto* tones = qobject_cast<FrmToneTips*>(main.childWindow(ChildKind::Tones));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(tones, nullptr);
    EXPECT_EQ(ListEntries(channels->Combo8[11]), (QStringList{"Off", "1", "2", "3", "4", "5"}));

    // Channel 1 of HAM group A and the public channel use sequence 2.
    f.app->Live.Store(1, 1, 1).Roger = 2;
    f.app->Live.Store(1, 1, 1).RogerOn = 1;
    f.app->Live.Settings.Options.PubRoger = 2;
    tones->TabStrip1->setCurrentIndex(1);
    pick(tones->Combo1_0, 0);  // sequence 2 off

    EXPECT_EQ(ListEntries(channels->Combo8[11]), (QStringList{"Off", "1", "3", "4", "5"}));
    EXPECT_EQ(ListEntries(options->Combo2[5]), (QStringList{"OFF", "1", "3", "4", "5"}));
    EXPECT_EQ(f.app->Live.Store(1, 1, 1).Roger, 1);
    EXPECT_EQ(f.app->Live.Settings.Options.PubRoger, 1);
    PackSnapshot(*f.app);
}

}  // namespace
}  // namespace rv38
