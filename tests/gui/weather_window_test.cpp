// The weather channel window with real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "core/files/document_files.h"
#include "core/link/link_commands.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/gui_exchange.h"
#include "support/processes.h"
#include "support/widget_input.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_progress.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

struct WeatherWindow : ::testing::Test {
    test::AppFixture f;
    std::unique_ptr<FrmTVCH> w;

    WeatherWindow() { MakeDefaultDocument(*f.app); }
    void open() {
        w = std::make_unique<FrmTVCH>(*f.app);
        w->show();
        QCoreApplication::processEvents();
    }
    void typeFrequency(int row, const QString& text) {
        w->EditCell(row, 1);
        ASSERT_TRUE(w->Text1->isVisible());
        w->Text1->selectAll();
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        QTest::keyClicks(w->Text1, text);
        QTest::keyClick(w->Text1, Qt::Key_Return);
    }
    QStringList channelList() { return ListEntries(w->Combo1); }
};

TEST_F(WeatherWindow, OpeningShowsAndStoresTheSettings) {
    RadioOptions& o = f.app->Live.Settings.Options;
    o.WxAlert = 7;
    f.app->Live.Settings.WxSql = 12;
    o.WxChannel = 4;  // channel 5, which is empty
    f.app->Live.Settings.Broadcast[3] = BroadcastCh{1, 162.4, 0, 1, 1};
    open();
    EXPECT_EQ(w->windowTitle(), "Weather Channel");
    EXPECT_EQ(w->SettingList[0]->currentText(), "OFF");
    EXPECT_EQ(o.WxAlert, 0);
    EXPECT_EQ(w->SettingList[4]->currentText(), "Off");
    EXPECT_EQ(f.app->Live.Settings.WxSql, 0);
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    EXPECT_EQ(channelList(), QStringList{"3"});
    EXPECT_EQ(w->cellText(3, 1), "162.40000");
    EXPECT_EQ(w->cellText(3, 3), "Wide");
    EXPECT_EQ(w->MSFlexGrid1->rowCount(), 41);
    EXPECT_EQ(w->MSFlexGrid1->verticalHeaderItem(40)->text(), "VFO");
    EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(1));
}

// Opening stores the shown entry of each setting list: the stored value itself when it has
// an entry, the first entry otherwise. Nothing else of the document changes.
TEST_F(WeatherWindow, OpeningKeepsSettingsThatHaveAnEntry) {
    struct Case {
        const char* what;
        int16_t alert, scan, vfo, display, sql;  // stored before opening
        int16_t shownAlert, shownScan, shownVfo, shownDisplay, shownSql;
    };
    const Case cases[] = {
        {"last entries", 1, 1, 1, 1, 5, 1, 1, 1, 1, 5},
        {"first entries", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"last Wx Sql", 0, 1, 0, 1, 9, 0, 1, 0, 1, 9},
        {"out of range", 7, -1, 2, 3, 12, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RadioSettings& s = f.app->Live.Settings;
        s.Options.WxAlert = c.alert;
        s.Options.WxScan = c.scan;
        s.Options.WxVfo = c.vfo;
        s.Options.WxDisplay = c.display;
        s.WxSql = c.sql;
        Document expected = f.app->Live;
        expected.Settings.Options.WxAlert = c.shownAlert;
        expected.Settings.Options.WxScan = c.shownScan;
        expected.Settings.Options.WxVfo = c.shownVfo;
        expected.Settings.Options.WxDisplay = c.shownDisplay;
        expected.Settings.WxSql = c.shownSql;
        open();
        EXPECT_EQ(f.app->Live, expected) << c.what;
        const int16_t shown[5] = {c.shownAlert, c.shownScan, c.shownVfo, c.shownDisplay, c.shownSql};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w->SettingList[static_cast<std::size_t>(i)]->currentIndex(), shown[i]) << c.what << i;
        w.reset();
    }
}

TEST_F(WeatherWindow, TypingFrequenciesThroughTheGrid) {
    open();
    typeFrequency(6, "162.553");
    EXPECT_EQ(w->cellText(6, 1), "162.55000");
    EXPECT_EQ(w->cellText(6, 3), "Wide");
    EXPECT_EQ(channelList(), QStringList{"6"});
    EXPECT_FALSE(w->Text1->isVisible());

    // Letters and paste are refused.
    w->EditCell(7, 1);
    QTest::keyClicks(w->Text1, "1x6y2.4");
    QTest::keyClick(w->Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text1->text(), "162.4");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(channelList(), (QStringList{"6", "7"}));

    typeFrequency(41, "100");
    EXPECT_EQ(w->cellText(41, 1), "136.00000");
    EXPECT_EQ(channelList(), (QStringList{"6", "7"})) << "the VFO row is never listed";

    typeFrequency(6, "");
    EXPECT_EQ(w->cellText(6, 1), "");
    EXPECT_EQ(f.app->Live.Settings.Broadcast[6].Used, 0);
    EXPECT_EQ(channelList(), QStringList{"7"});

    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    EXPECT_EQ(f.app->Live.Settings.Options.WxChannel, 6);
}

TEST_F(WeatherWindow, ScanChoiceIsStoredAtTheNextClickOrOnClose) {
    f.app->Live.Settings.Broadcast[1] = BroadcastCh{1, 162.55, 0, 1, 1};
    f.app->Live.Settings.Broadcast[2] = BroadcastCh{1, 162.4, 0, 1, 1};
    open();
    w->EditCell(1, 4);
    QComboBox* scan = w->ColumnList[2];
    ASSERT_TRUE(scan->isVisible());
    EXPECT_EQ(scan->currentText(), "Add");
    scan->setCurrentIndex(0);
    emit scan->activated(0);
    EXPECT_EQ(f.app->Live.Settings.Broadcast[1].ScanAdd, 1) << "not yet stored";
    QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton);
    EXPECT_EQ(f.app->Live.Settings.Broadcast[1].ScanAdd, 0);
    EXPECT_EQ(w->cellText(1, 4), "Del");

    // The bandwidth column stores on the choice itself.
    w->EditCell(2, 3);
    w->ColumnList[1]->setCurrentIndex(0);
    emit w->ColumnList[1]->activated(0);
    EXPECT_EQ(f.app->Live.Settings.Broadcast[2].Bandwidth, 0);

    w->EditCell(2, 4);
    w->ColumnList[2]->setCurrentIndex(0);
    w->close();
    EXPECT_EQ(f.app->Live.Settings.Broadcast[2].ScanAdd, 0);
}

TEST_F(WeatherWindow, TheTableSurvivesFilesAndTheRadio) {
    open();
    typeFrequency(1, "162.55");
    typeFrequency(2, "162.40625");
    typeFrequency(40, "173.995");
    typeFrequency(41, "162.475");
    w->EditCell(2, 4);
    w->ColumnList[2]->setCurrentIndex(0);
    w->Save_TVChannel();
    w->SettingList[3]->setCurrentIndex(1);  // WX Display "CH"
    w->SettingList[4]->setCurrentIndex(5);  // Wx Sql 5
    const RadioSettings set = f.app->Live.Settings;

    const std::string file = (f.dir.path() / "weather.dat").string();
    f.app->CurrentFileName = file;
    ASSERT_TRUE(SaveDataFile(*f.app));
    test::AppFixture opened;
    ASSERT_EQ(OpenDataFile(*opened.app, file), OpenResult::Loaded);

    test::TempDir dir;
    test::Simulator sim(RV38_SIM, {"--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    test::RunRadioExchange(*opened.app, opened.dialogs, sim.device(), false);
    test::AppFixture back;
    MakeDefaultDocument(*back.app);
    test::RunRadioExchange(*back.app, back.dialogs, sim.device(), true);
    const RadioSettings& b = back.app->Live.Settings;
    for (int i = 1; i <= 41; ++i) {
        EXPECT_EQ(b.Broadcast[i].Used == 1, set.Broadcast[i].Used == 1) << i;
        if (set.Broadcast[i].Used != 1) continue;
        EXPECT_DOUBLE_EQ(b.Broadcast[i].Freq, set.Broadcast[i].Freq) << i;
        EXPECT_EQ(b.Broadcast[i].Bandwidth, set.Broadcast[i].Bandwidth) << i;
        if (i < 41) {
            EXPECT_EQ(b.Broadcast[i].ScanAdd, set.Broadcast[i].ScanAdd) << i;
        }
    }
    EXPECT_EQ(b.Options.WxDisplay, 1);
    EXPECT_EQ(b.WxSql, 5);
}

// The current-channel list never stays blank while a channel is in use.
TEST_F(WeatherWindow, TheCurrentChannelShowsOnceItIsInUse) {
    f.app->Live.Settings.Options.WxChannel = 2;  // channel 3, not in use yet
    open();
    EXPECT_EQ(w->Combo1->currentText(), "");
    typeFrequency(5, "162.4");
    EXPECT_EQ(w->Combo1->currentText(), "5") << "the first in use becomes current";
    typeFrequency(3, "162.55");
    EXPECT_EQ(channelList(), (QStringList{"3", "5"}));
    EXPECT_EQ(w->Combo1->currentText(), "5");
}

// Clearing the current channel's frequency makes the first channel still in use current,
// and the list shows it.
TEST_F(WeatherWindow, ClearingTheCurrentChannelMovesItToTheFirstInUse) {
    open();
    typeFrequency(4, "162.4");
    typeFrequency(9, "162.55");
    w->Combo1->setFocus();
    QTest::keyClick(w->Combo1, Qt::Key_End);  // channel 9
    ASSERT_EQ(f.app->Live.Settings.Options.WxChannel, 8);
    typeFrequency(9, "");
    EXPECT_EQ(f.app->Live.Settings.Options.WxChannel, 3);
    EXPECT_EQ(w->Combo1->currentText(), "4");
    typeFrequency(4, "");
    EXPECT_EQ(f.app->Live.Settings.Options.WxChannel, 3) << "none in use: it stays";
    EXPECT_EQ(w->Combo1->currentText(), "");
}

// The arrow keys move in the grid; Tab and Shift+Tab leave it for the next control.
TEST_F(WeatherWindow, TabLeavesTheGrid) {
    open();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        w->MSFlexGrid1->setFocus();
        w->MSFlexGrid1->setCurrentCell(2, 0);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Down);
        EXPECT_EQ(w->MSFlexGrid1->currentRow(), 3);
        QTest::keyClick(w->MSFlexGrid1, key);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus != w->MSFlexGrid1 && !w->MSFlexGrid1->isAncestorOf(focus)) << key;
    }
    // From an open editor, Tab stores what was typed and goes on as from the grid.
    w->MSFlexGrid1->setFocus();
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Tab);
    QWidget* afterGrid = QApplication::focusWidget();
    w->EditCell(4, 1);
    QTest::keyClicks(w->Text1, "162.4");
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), afterGrid);
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_DOUBLE_EQ(f.app->Live.Settings.Broadcast[4].Freq, 162.4);
}

// A digit or a point typed on a frequency cell opens its editor with what was typed; other
// keys and other columns open nothing.
TEST_F(WeatherWindow, TypingOnAFrequencyCellOpensItsEditor) {
    open();
    w->MSFlexGrid1->setFocus();
    w->MSFlexGrid1->setCurrentCell(2, 0);  // row 3, frequency column
    QTest::keyClicks(w->MSFlexGrid1, "1");
    ASSERT_TRUE(w->Text1->isVisible());
    EXPECT_EQ(w->Text1->text(), "1");
    QTest::keyClicks(w->Text1, "62.4");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.app->Live.Settings.Broadcast[3].Freq, 162.4);
    EXPECT_EQ(w->cellText(3, 1), "162.40000");

    const Document before = f.app->Live;
    w->MSFlexGrid1->setFocus();
    w->MSFlexGrid1->setCurrentCell(5, 2);  // the bandwidth column
    QTest::keyClicks(w->MSFlexGrid1, "1a");
    w->MSFlexGrid1->setCurrentCell(5, 0);
    QTest::keyClicks(w->MSFlexGrid1, "x");
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_EQ(w->MSFlexGrid1->currentRow(), 5);
    EXPECT_EQ(f.app->Live, before);
}

// Enter and F2 open the current cell's editor from the keyboard, and storing gives the grid
// the focus back.
TEST_F(WeatherWindow, EnterAndF2OpenTheCellEditor) {
    open();
    w->MSFlexGrid1->setFocus();
    w->MSFlexGrid1->setCurrentCell(2, 0);  // row 3, frequency
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
    ASSERT_TRUE(w->Text1->isVisible());
    QTest::keyClicks(w->Text1, "162.4");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.app->Live.Settings.Broadcast[3].Freq, 162.4);
    EXPECT_TRUE(w->MSFlexGrid1->hasFocus()) << "not the control after the grid";
    w->MSFlexGrid1->setCurrentCell(2, 2);  // its bandwidth
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_F2);
    EXPECT_TRUE(w->ColumnList[1]->isVisible());
    EXPECT_TRUE(w->ColumnList[1]->hasFocus());
}

// Escape in a cell editor leaves the entry as it was and the grid takes the focus back.
TEST_F(WeatherWindow, EscapeInACellEditorLeavesTheEntry) {
    f.app->Live.Settings.Broadcast[4] = BroadcastCh{1, 162.4, 0, 1, 1};
    open();
    const Document before = f.app->Live;
    w->EditCell(4, 1);
    QTest::keyClicks(w->Text1, "5");
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_TRUE(w->MSFlexGrid1->hasFocus());
    w->Save_TVChannel();  // what a click on the grid, a save or a write does next
    EXPECT_EQ(w->cellText(4, 1), "162.40000");

    w->EditCell(4, 4);  // the scan column stores at the next commit point
    QComboBox* scan = w->ColumnList[2];
    ASSERT_TRUE(scan->isVisible());
    scan->setCurrentIndex(1 - scan->currentIndex());
    QTest::keyClick(scan, Qt::Key_Escape);
    EXPECT_FALSE(scan->isVisible());
    w->Save_TVChannel();
    EXPECT_EQ(f.app->Live, before);
}

// The middle button (paste of the X11 selection) is refused like Ctrl+V and the right button.
TEST_F(WeatherWindow, MiddleClickDoesNotReachTheFrequencyBox) {
    f.app->Live.Settings.Broadcast[2] = BroadcastCh{1, 162.4, 0, 1, 1};
    open();
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText("999", QClipboard::Selection);
    w->EditCell(2, 1);
    ASSERT_TRUE(w->Text1->hasSelectedText());
    QTest::mouseClick(w->Text1, Qt::MiddleButton, Qt::NoModifier, QPoint(2, w->Text1->height() / 2));
    EXPECT_EQ(w->Text1->text(), "162.40000");
    EXPECT_TRUE(w->Text1->hasSelectedText()) << "the press did not move the cursor either";
}

// A setting list changes by the wheel only while it has the focus.
TEST_F(WeatherWindow, WheelChangesOnlyTheFocusedList) {
    open();
    QComboBox* sql = w->SettingList[4];
    w->MSFlexGrid1->setFocus();
    ASSERT_FALSE(sql->hasFocus());
    test::Wheel(sql, -120);
    EXPECT_EQ(f.app->Live.Settings.WxSql, 0);
    EXPECT_EQ(sql->currentIndex(), 0);
    sql->setFocus();
    test::Wheel(sql, -120);
    EXPECT_EQ(sql->currentIndex(), 1);
    EXPECT_EQ(f.app->Live.Settings.WxSql, 1);
}

// What the main window calls before it replaces the document or asks the save question.
TEST_F(WeatherWindow, SaveTVChannelStoresAnOpenFrequencyEdit) {
    open();
    w->EditCell(5, 1);
    QTest::keyClicks(w->Text1, "162.475");
    w->Save_TVChannel();
    EXPECT_EQ(f.app->Live.Settings.Broadcast[5].Used, 1);
    EXPECT_DOUBLE_EQ(f.app->Live.Settings.Broadcast[5].Freq, 162.475);
    EXPECT_FALSE(w->Text1->isVisible());

    // Also while the window is not shown (a minimized frame hides its editor).
    w->EditCell(6, 1);
    QTest::keyClicks(w->Text1, "162.5");
    w->hide();
    w->Save_TVChannel();
    EXPECT_EQ(f.app->Live.Settings.Broadcast[6].Used, 1);
    EXPECT_DOUBLE_EQ(f.app->Live.Settings.Broadcast[6].Freq, 162.5);
}

}  // namespace
}  // namespace rv38
