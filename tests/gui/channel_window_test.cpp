// The channel window with real widgets: typing into the grid, switching band and group,
// choosing details and group settings, and a write with a cell still in edit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>
#include <tuple>

#include "core/codec/channel_codec.h"
#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "support/processes.h"
#include "support/widget_input.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/shell/frm_main.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

struct ChannelWindow : ::testing::Test {
    test::AppFixture f;
    std::unique_ptr<frmCommChInfo> w;

    ChannelWindow() {
        MakeDefaultDocument(*f.app);  // built-in channels: 1 and 41..46 in groups A..J
        open();
    }
    void open() {
        w = std::make_unique<frmCommChInfo>(*f.app);
        w->show();
        QCoreApplication::processEvents();
    }
    void pick(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setFocus();
        list->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    void goToCell(int row, int col) {
        w->MSFlexGrid1->setFocus();
        w->MSFlexGrid1->setCurrentCell(row - 1, col - 1);
    }
    // Opens the editor on a cell, types, and presses Enter.
    void type(int row, int col, const QString& keys) {
        goToCell(row, col);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QLineEdit* editor = col == 1 ? w->Text1 : w->Text2;
        EXPECT_TRUE(editor->isVisible());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
    }
    QString cell(int row, int col) {
        const QTableWidgetItem* item = w->MSFlexGrid1->item(row - 1, col - 1);
        return item ? item->text() : QString();
    }
    QStringList rowLabels() {
        QStringList labels;
        for (int r = 0; r < w->MSFlexGrid1->rowCount(); ++r) {
            labels << w->MSFlexGrid1->verticalHeaderItem(r)->text();
        }
        return labels;
    }
    ChannelData& channel(int bank, int group, int slot) { return f.app->Live.Store(bank, group, slot); }
};

TEST_F(ChannelWindow, OpensOnTheCurrentBandAndGroup) {
    EXPECT_EQ(w->windowTitle(), "Channel Information");
    EXPECT_EQ(w->Combo2->currentText(), "HAM -- 28.0000 - 29.7000 MHz");
    EXPECT_EQ(w->Frame3->title(), "HAM -- 28.0000 - 29.7000 MHz");
    EXPECT_EQ(w->Combo6->currentText(), "A");
    EXPECT_EQ(w->Frame1->title(), "Band -- A");
    EXPECT_EQ(w->MSFlexGrid1->rowCount(), 60);
    EXPECT_EQ(cell(1, 1), "28.0150");
    EXPECT_EQ(cell(41, 2), "28.0150");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(w->channelHeader(), "CH No.");
    EXPECT_TRUE(w->Frame2->isVisible());
    EXPECT_EQ(w->Frame2->title(), "More Information -- CH 1");
    EXPECT_EQ(ListEntries(w->Combo6), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "MEM", "VFO"}));
    EXPECT_EQ(ListEntries(w->Combo3), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "MEM"}));
}

TEST_F(ChannelWindow, BandAndGroupSwitchReshapeTheGrid) {
    pick(w->Combo2, "HF -- 24.7150 - 30.1050 MHz");
    EXPECT_EQ(f.app->Live.Settings.WorkBand, 0);
    EXPECT_EQ(f.app->BandText, "24.7150 - 30.1050 MHz");
    EXPECT_DOUBLE_EQ(f.app->BandLowMHz, 24.715);
    EXPECT_EQ(w->Combo6->count(), 15);
    EXPECT_EQ(w->Combo3->count(), 14);

    struct Case {
        const char* group;
        int rows;
        QString firstLabel;
        QString header;
        bool secondColumn;
        bool groupItems;
    };
    const Case cases[] = {
        {"MEM", 99, "1M", "MEM Freq", false, false},
        {"VFO", 1, "1", "CH Freq", true, false},
        {"UK", 40, "1", "CH Freq", true, true},
        {"B", 60, "1", "CH Freq", true, true},
    };
    for (const auto& c : cases) {
        pick(w->Combo6, c.group);
        EXPECT_EQ(w->MSFlexGrid1->rowCount(), c.rows) << c.group;
        EXPECT_EQ(rowLabels().front(), c.firstLabel) << c.group;
        EXPECT_EQ(w->MSFlexGrid1->horizontalHeaderItem(0)->text(), c.header) << c.group;
        EXPECT_EQ(!w->MSFlexGrid1->isColumnHidden(1), c.secondColumn) << c.group;
        EXPECT_EQ(w->Combo1[6]->isVisible(), c.groupItems) << c.group;
        EXPECT_TRUE(w->Combo1[3]->isVisible()) << "the dual-watch lists stay";
        EXPECT_FALSE(w->Label2[3]->isVisible());
        EXPECT_EQ(f.app->Live.Settings.CurrentPos[0][0], GroupNumber(0, c.group)) << c.group;
    }
    // The VFO's first frequency has no editor; its second one has.
    pick(w->Combo6, "VFO");
    goToCell(1, 1);
    w->EnterGridEdit();
    EXPECT_FALSE(w->Text1->isVisible());
    goToCell(1, 2);
    w->EnterGridEdit();
    EXPECT_TRUE(w->Text2->isVisible());
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    w->MSFlexGrid1->setFocus();

    const int memWidth = w->MSFlexGrid1->columnWidth(0);
    pick(w->Combo6, "MEM");
    EXPECT_GT(w->MSFlexGrid1->columnWidth(0), memWidth) << "the memory column is wider";
    EXPECT_EQ(rowLabels().back(), "99M");
}

TEST_F(ChannelWindow, TypingAddsChangesAndDeletesChannels) {
    // An empty row: the new channel takes the row's slot with factory values.
    type(12, 1, "28.1");
    QTest::keyClick(w->Text1, Qt::Key_Return);  // to column 2, editor still open
    EXPECT_TRUE(w->Text1->isVisible());
    QTest::keyClick(w->Text1, Qt::Key_Return);  // to the next row: stored
    EXPECT_FALSE(w->Text1->isVisible());
    const ChannelData& made = channel(1, 1, 12);
    EXPECT_EQ(made.Valid, 1);
    EXPECT_EQ(made.TxFreq.str(), "281000  ");
    EXPECT_EQ(made.RxFreq.str(), "281000  ");
    EXPECT_EQ(cell(12, 1), "28.1000");
    EXPECT_EQ(f.app->Live.Settings.ChCount[1][1], 8);
    EXPECT_EQ(w->MSFlexGrid1->currentRow(), 12) << "Enter moved on to row 13";

    // Letters, Ctrl+V and a right-button press are refused; digits and points pass.
    type(12, 2, "");
    QTest::keyClicks(w->Text2, "2x8.a2");
    QTest::keyClick(w->Text2, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(w->Text2, Qt::RightButton);
    EXPECT_EQ(w->Text2->text(), "28.2");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(channel(1, 1, 12).RxFreq.str(), "282000  ");
    EXPECT_EQ(cell(12, 2), "28.2000");

    // Out of the band: warned; column 2 is clamped, column 1 deletes the channel.
    f.dialogs.shown.clear();
    type(12, 2, "27.5");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Frequency is out of range."});
    EXPECT_EQ(cell(12, 2), "28.0000");
    type(12, 1, "27.5");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(channel(1, 1, 12).Valid, 0);
    EXPECT_EQ(cell(12, 1), "");
    EXPECT_EQ(f.app->Live.Settings.ChCount[1][1], 7);

    // A second frequency on an empty row stores nothing.
    type(20, 2, "28.3");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(channel(1, 1, 20).Valid, 0);
    EXPECT_EQ(cell(20, 2), "");
}

TEST_F(ChannelWindow, DetailsAndGroupSettingsStoreIntoTheDocument) {
    goToCell(1, 1);
    ChannelData& ch = channel(1, 1, 1);
    pick(w->Combo8[9], "Off");  // Public off: the audio items come back
    EXPECT_EQ(ch.Public, 0);
    EXPECT_TRUE(w->Combo8[2]->isEnabled());
    pick(w->Combo8[7], "-");
    EXPECT_EQ(ch.RepOn, 1);
    EXPECT_EQ(ch.RepShift, 2);
    pick(w->Combo8[15], "DCS");
    EXPECT_TRUE(w->Combo8[18]->isVisible());
    pick(w->Combo8[18], "D_005(032N)");
    EXPECT_EQ(ch.RxToneKind, 2);
    EXPECT_EQ(ch.RxTone, 43);
    EXPECT_EQ(ch.ToneOn, 1);
    pick(w->Combo8[13], "USB");
    EXPECT_EQ(ch.Mode, 2);
    pick(w->Combo8[11], "3");
    EXPECT_EQ(ch.RogerOn, 1);
    EXPECT_EQ(ch.Roger, 3);
    pick(w->Combo8[10], "Del");
    EXPECT_EQ(ch.Scan, 0);

    // Group settings of HAM group A.
    pick(w->Combo1[2], "CW");
    EXPECT_EQ(f.app->Live.Settings.Options.EmgMode1[1][1], 5);
    pick(w->Combo1[1], "1");
    EXPECT_EQ(f.app->Live.Settings.Options.EmgCh2[1][1], 1);
    pick(w->Combo1[6], "Off");
    EXPECT_EQ(f.app->Live.Settings.Options.GroupValid[1][1], 0);
}

// Choosing a kind or a tone for one direction never changes the other direction's tone.
TEST_F(ChannelWindow, ATonePairChosenInTheNaturalOrderKeepsBothTones) {
    goToCell(1, 1);
    const ChannelData& ch = channel(1, 1, 1);
    pick(w->Combo8[15], "CTC");
    pick(w->Combo8[16], "C_012(100.0Hz)");
    pick(w->Combo8[8], "CTC");
    EXPECT_EQ(w->Combo8[16]->currentText(), "C_012(100.0Hz)") << "the receive tone still shows";
    pick(w->Combo8[17], "C_005(79.7Hz)");
    EXPECT_EQ(ch.RxTone, 12);
    EXPECT_EQ(ch.TxTone, 5);
    EXPECT_EQ(ch.ToneOn, 1);
    EXPECT_EQ(w->Combo8[16]->currentText(), "C_012(100.0Hz)");
    pick(w->Combo8[15], "Off");
    EXPECT_EQ(ch.TxTone, 5);
    EXPECT_EQ(w->Combo8[17]->currentText(), "C_005(79.7Hz)") << "the transmit tone stays on";
}

// The memory group has no Group Valid a user could switch on again: deleting there just
// deletes, down to its last channel.
TEST_F(ChannelWindow, DeletingMemoryChannelsLeavesTheMemoryGroupOn) {
    const int mem = MemoryGroup(kHamBank);
    ASSERT_EQ(f.app->Live.Settings.Options.GroupValid[kHamBank][mem], 1);
    pick(w->Combo6, "MEM");
    for (int row : {5, 41, 1, 42}) {
        type(row, 1, "");
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(channel(kHamBank, mem, row).Valid, 0) << row;
        EXPECT_EQ(f.app->Live.Settings.Options.GroupValid[kHamBank][mem], 1) << row;
    }
}

// A group switched on is given channel 1 and its references name it at once.
TEST_F(ChannelWindow, GroupValidOnNamesTheNewFirstChannel) {
    pick(w->Combo6, "B");
    type(1, 1, "");
    QTest::keyClick(w->Text1, Qt::Key_Return);  // its last low channel: the group goes off
    const RadioOptions& o = f.app->Live.Settings.Options;
    ASSERT_EQ(o.GroupValid[kHamBank][2], 0);
    ASSERT_EQ(o.EmgCh1[kHamBank][2], 0);
    pick(w->Combo1[GroupSetting::GroupValid], "On");
    EXPECT_EQ(channel(kHamBank, 2, 1).Valid, 1);
    for (const auto* refs : {&o.EmgCh1, &o.EmgCh2, &o.GroupCh, &o.DwCh1, &o.DwCh2}) EXPECT_EQ((*refs)[kHamBank][2], 1);
    EXPECT_EQ(w->Combo1[GroupSetting::EmgCh1]->currentText(), "1");
    EXPECT_EQ(w->Combo1[GroupSetting::EmgCh2]->currentText(), "1");
}

// Clearing FM Enable moves every channel the window shows off FM, in groups K, L, UK and
// MEM too, and the details list shows what the channel holds.
TEST_F(ChannelWindow, ModeEnablesRecheckEveryGroupTheWindowShows) {
    MakeChannel(f.app->Live, kHfBank, UkGroup(kHfBank), 1, "27.601250");
    MakeChannel(f.app->Live, kHfBank, MemoryGroup(kHfBank), 1, "27.185000");
    w.reset();
    FrmOptFeatures options(*f.app, {});
    options.show();
    QCoreApplication::processEvents();
    QCheckBox* fm = options.Check1[5];  // "FM Enable"
    ASSERT_TRUE(fm->isChecked());
    QTest::mouseClick(fm, Qt::LeftButton, {}, QPoint(4, fm->height() / 2));
    ASSERT_EQ(f.app->Live.Settings.Options.FmEnable, 0);
    for (const auto& [group, slot] : {std::pair{11, 41}, {12, 41}, {UkGroup(kHfBank), 1}, {MemoryGroup(kHfBank), 1}}) {
        EXPECT_EQ(channel(kHfBank, group, slot).Mode, kModeAM) << group;
    }
}

// The arrow keys move in the grid; Tab and Shift+Tab leave it for the controls beside it:
// the first of the channel's details, the last of the group's lists. Tab from an open cell
// editor stores the edit and goes on as from the grid, to the details of the channel it made.
TEST_F(ChannelWindow, TabLeavesTheGridForTheControlsBesideIt) {
    QComboBox* firstDetail = w->Combo8[15];  // RXCDT
    QComboBox* lastGroupList = w->Combo1[GroupSetting::DwCh2];
    for (const auto& [key, name, next] :
         {std::tuple{Qt::Key_Tab, "Tab", firstDetail}, {Qt::Key_Backtab, "Shift+Tab", lastGroupList}}) {
        goToCell(2, 1);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Up);
        EXPECT_EQ(w->MSFlexGrid1->currentRow(), 0) << "the arrow moves a row";
        QTest::keyClick(w->MSFlexGrid1, key);
        EXPECT_EQ(QApplication::focusWidget(), next) << name;
    }
    for (const auto& [key, next] : {std::pair{Qt::Key_Tab, firstDetail}, {Qt::Key_Backtab, lastGroupList}}) {
        type(key == Qt::Key_Tab ? 2 : 3, 1, "28.25");
        QTest::keyClick(w->Text1, key);
        EXPECT_EQ(QApplication::focusWidget(), next);
        EXPECT_FALSE(w->Text1->isVisible());
    }
    EXPECT_EQ(channel(1, 1, 2).TxFreq.str(), "282500  ");
    EXPECT_EQ(channel(1, 1, 3).TxFreq.str(), "282500  ");
}

TEST_F(ChannelWindow, ClosingStoresAnUnfinishedEdit) {
    type(2, 1, "28.25");
    w->close();
    EXPECT_EQ(channel(1, 1, 2).Valid, 1);
    EXPECT_EQ(channel(1, 1, 2).TxFreq.str(), "282500  ");
}

// Opening shows the document without storing it: values without an entry in their list
// stay as they are. Only a work group of 0 becomes 1.
TEST(ChannelWindowOpening, StoresNothingButAMissingWorkGroup) {
    test::AppFixture f;
    MakeDefaultDocument(*f.app);
    RadioOptions& o = f.app->Live.Settings.Options;
    o.HfWorkGroup = 0;
    o.HamWorkGroup = 3;
    o.EmgCh1[1][1] = 50;   // not among the group's low channels
    o.EmgMode1[1][1] = 4;  // PA: no entry in the emergency mode list
    o.GroupValid[1][1] = 7;
    ChannelData& ch = f.app->Live.Store(1, 1, 1);
    ch.Roger = 9;  // no such sequence
    ch.RogerOn = 1;
    ch.RepOn = 1;
    ch.RepShift = 5;
    ch.RxToneKind = 1;  // CTCSS kind with a DCS tone number
    ch.RxTone = 50;
    ch.ToneOn = 1;
    ch.UkEnable = 2;
    Document expected = f.app->Live;
    expected.Settings.Options.HfWorkGroup = 1;

    frmCommChInfo w(*f.app);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Frame2->isVisible());
    EXPECT_EQ(f.app->Live, expected);
}

// In the memory group the grid shows one frequency; it is both the receive and the
// transmit frequency of the channel.
TEST_F(ChannelWindow, AMemoryFrequencySetsBothFrequencies) {
    pick(w->Combo2, "HF -- 24.7150 - 30.1050 MHz");
    pick(w->Combo6, "MEM");
    ChannelData& deleted = channel(0, 14, 5);  // a deleted slot keeps its old second frequency
    deleted.ChNo = 5;
    deleted.Valid = 0;
    deleted.RxFreq = "26000000";
    deleted.TxFreq = "26000000";

    type(3, 1, "28.1");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    type(3, 1, "27.2");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(channel(0, 14, 3).TxFreq.str(), "272000  ");
    EXPECT_EQ(channel(0, 14, 3).RxFreq.str(), "272000  ");
    EXPECT_EQ(cell(3, 1), "27.2000");

    type(5, 1, "28.3");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(channel(0, 14, 5).Valid, 1);
    EXPECT_EQ(channel(0, 14, 5).TxFreq.str(), "283000  ");
    EXPECT_EQ(channel(0, 14, 5).RxFreq.str(), "283000  ");

    // The hidden second column of the memory group has no editor.
    goToCell(3, 2);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
    EXPECT_FALSE(w->Text2->isVisible());
}

// A digit or a point typed on a cell opens its editor with what was typed, on the row the
// user chose; Enter then goes on as after typing into an editor opened by Enter.
TEST_F(ChannelWindow, TypingOnACellOpensItsEditor) {
    goToCell(2, 1);
    QTest::keyClicks(w->MSFlexGrid1, "2");
    ASSERT_TRUE(w->Text1->isVisible());
    EXPECT_EQ(w->EditRow, 2);
    EXPECT_EQ(w->Text1->text(), "2") << "what was typed, not the cell's text";
    QTest::keyClicks(w->Text1, "8.3");
    QTest::keyClick(w->Text1, Qt::Key_Return);  // to column 2
    QTest::keyClick(w->Text1, Qt::Key_Return);  // to the next row: stored
    EXPECT_EQ(channel(1, 1, 2).Valid, 1);
    EXPECT_EQ(cell(2, 1), "28.3000");

    // A point starts a frequency too, in column 2 as well; keypad digits count.
    goToCell(1, 2);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Period);
    ASSERT_TRUE(w->Text2->isVisible());
    EXPECT_EQ(w->Text2->text(), ".");
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    goToCell(3, 1);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(w->Text1->text(), "7");
    QTest::keyClick(w->Text1, Qt::Key_Escape);

    // Letters are no frequency: nothing opens, and the current row stays.
    const Document before = f.app->Live;
    goToCell(1, 1);
    QTest::keyClicks(w->MSFlexGrid1, "ab");
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_EQ(w->MSFlexGrid1->currentRow(), 0);
    EXPECT_EQ(f.app->Live, before);
}

// The VFO of a new document is programmed through its second column; typing on its first
// column opens the second one's editor.
TEST_F(ChannelWindow, TypingProgramsTheVfoOfANewDocument) {
    pick(w->Combo6, "VFO");
    const int vfo = VfoGroup(1);
    ASSERT_NE(channel(1, vfo, 1).Valid, 1);
    goToCell(1, 1);
    QTest::keyClicks(w->MSFlexGrid1, "2");
    ASSERT_TRUE(w->Text2->isVisible());
    QTest::keyClicks(w->Text2, "8.7");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(channel(1, vfo, 1).Valid, 1);
    EXPECT_EQ(cell(1, 1), "28.7000");
    EXPECT_EQ(cell(1, 2), "28.7000");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// The middle button (paste of the X11 selection) is refused like Ctrl+V and the right button.
TEST_F(ChannelWindow, MiddleClickDoesNotReachTheCellEditors) {
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText("29", QClipboard::Selection);
    for (int col : {1, 2}) {
        goToCell(1, col);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QLineEdit* editor = col == 1 ? w->Text1 : w->Text2;
        ASSERT_TRUE(editor->hasSelectedText()) << col;
        QTest::mouseClick(editor, Qt::MiddleButton, Qt::NoModifier, QPoint(2, editor->height() / 2));
        EXPECT_EQ(editor->text(), "28.0150") << col;
        EXPECT_TRUE(editor->hasSelectedText()) << "the press did not move the cursor either; column " << col;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// Lists change by the wheel only while they have the focus.
TEST_F(ChannelWindow, WheelChangesOnlyTheFocusedList) {
    goToCell(1, 1);
    pick(w->Combo8[9], "Off");  // Public off: the audio lists can be changed
    const ChannelData& ch = channel(1, 1, 1);
    w->MSFlexGrid1->setFocus();
    const Document before = f.app->Live;
    for (QComboBox* list : {w->Combo8[2], w->Combo8[7], w->Combo1[2], w->Combo3, w->Combo6, w->Combo2}) {
        ASSERT_FALSE(list->hasFocus());
        const int shown = list->currentIndex();
        test::Wheel(list, -120);
        EXPECT_EQ(list->currentIndex(), shown) << list->objectName().toStdString();
        EXPECT_FALSE(list->hasFocus()) << "the wheel does not take the focus";
    }
    EXPECT_EQ(f.app->Live, before);
    w->Combo8[2]->setFocus();
    test::Wheel(w->Combo8[2], -120);
    EXPECT_EQ(ch.HiCut, 1);
}

// The UK group's emergency lists offer UK's own channels, and a channel typed there is in
// them at once.
TEST_F(ChannelWindow, TheUkListsOfferUksChannels) {
    pick(w->Combo2, "HF -- 24.7150 - 30.1050 MHz");
    pick(w->Combo6, "A");  // channels 1 and 41..46
    pick(w->Combo6, "UK");
    EXPECT_EQ(ListEntries(w->Combo1[GroupSetting::EmgCh1]), QStringList{}) << "UK has no channel yet";
    type(3, 1, "27.70125");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    ASSERT_EQ(channel(0, UkGroup(0), 3).Valid, 1);
    EXPECT_EQ(ListEntries(w->Combo1[GroupSetting::EmgCh1]), QStringList{"3"});
    EXPECT_EQ(ListEntries(w->Combo1[GroupSetting::DwCh2]), QStringList{"3"});
    pick(w->Combo6, "B");
    pick(w->Combo6, "UK");
    EXPECT_EQ(ListEntries(w->Combo1[GroupSetting::EmgCh2]), QStringList{"3"});
}

// Escape in a cell editor leaves the cell as it was: a mistyped digit deletes nothing.
TEST_F(ChannelWindow, EscapeInACellEditorLeavesTheCell) {
    const Document before = f.app->Live;
    type(1, 1, "5");
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_TRUE(w->MSFlexGrid1->hasFocus());
    QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->MSFlexGrid1->visualItemRect(w->MSFlexGrid1->item(1, 0)).center());
    EXPECT_EQ(cell(1, 1), "28.0150");
    EXPECT_TRUE(f.dialogs.shown.empty()) << "no out-of-range message";

    type(1, 2, "28.5");
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    w->Combo8[2]->setFocus();  // the focus leaving stores nothing either
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, 2), "28.0150");
    EXPECT_EQ(f.app->Live, before);
}

// An edit stored while its editor has the focus (Ctrl+S, Write) leaves the focus in the
// grid, not on the receive tone list that follows it, where the next Down would change a tone.
TEST_F(ChannelWindow, StoringAnOpenEditLeavesTheFocusInTheGrid) {
    type(2, 1, "28.3");
    ASSERT_TRUE(w->Text1->hasFocus());
    w->SaveShowGridData();
    EXPECT_EQ(channel(1, 1, 2).Valid, 1);
    EXPECT_TRUE(w->MSFlexGrid1->hasFocus());
}

// What the main window calls before it replaces the document or asks the save question.
TEST_F(ChannelWindow, SaveShowGridDataStoresAnOpenEdit) {
    type(3, 1, "28.3");
    w->SaveShowGridData();
    EXPECT_EQ(channel(1, 1, 3).TxFreq.str(), "283000  ");
    EXPECT_FALSE(w->Text1->isVisible());
    type(1, 2, "28.4");
    w->hide();  // a minimized frame hides its editor; the edit is still open
    w->SaveShowGridData();
    EXPECT_EQ(channel(1, 1, 1).RxFreq.str(), "284000  ");
}

TEST(ChannelWindowInMain, WriteFromTheMenuSendsACellStillInEdit) {
    test::AppFixture f;
    std::filesystem::create_directories(f.app->paths.ProgramFolder / "Init");
    MakeDefaultDocument(*f.app);
    test::TempDir dir;
    const auto saved = dir / "saved.img";
    test::Simulator sim(RV38_SIM, {"--idle-exit", "20", "--save", saved.string()});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    test::MapIni settings;
    QtLinkHost link(*f.app);
    frmMain main(*f.app, settings, link, PortNaming::DeviceNames, [] { return std::vector<std::string>{}; });
    main.Form_Load();
    main.show();
    auto* w = qobject_cast<frmCommChInfo*>(main.childWindow(ChildKind::Channel));
    ASSERT_NE(w, nullptr);
    w->MSFlexGrid1->setCurrentCell(4, 0);  // row 5
    w->EnterGridEdit();
    QTest::keyClicks(w->Text1, "29.1234");
    ASSERT_TRUE(w->Text1->isVisible());

    f.dialogs.answer(Answer::OK);  // the confirmation
    bool done = false;
    QObject::connect(&link, &QtLinkHost::linkFinished, [&](bool ok) { done = ok; });
    main.entry("mnuWriteToRadio")->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done);
    sim.stop();
    EXPECT_EQ(f.app->Live.Store(1, 1, 5).TxFreq.str(), "291234  ");
    // HAM group A slot 5 entry: 29.1234 MHz goes out as 12 91 29 (100 Hz resolution: 29.123400).
    const auto bytes = ReadFileBytes(saved).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(bytes.size(), 27072u);
    const std::size_t entry = 12480 + 4 * 16;
    EXPECT_EQ(bytes[entry + 12], 0x34);
    EXPECT_EQ(bytes[entry + 13], 0x12);
    EXPECT_EQ(bytes[entry + 14], 0x29);
    PackSnapshot(*f.app);
}

}  // namespace
}  // namespace rv38
