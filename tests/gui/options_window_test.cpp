// The options window with real widgets: what opening it stores, choices stored into the
// document, the text boxes, and every option through a file and the radio.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "core/codec/channel_codec.h"
#include "core/editing/options/option_catalogue.h"
#include "core/files/document_files.h"
#include "core/link/link_commands.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/gui_exchange.h"
#include "support/processes.h"
#include "support/widget_input.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/link/frm_progress.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

struct OptionsWindow : ::testing::Test {
    test::AppFixture f;
    std::unique_ptr<FrmOptFeatures> w;
    int publicChanged = 0;
    int modesChanged = 0;

    OptionsWindow() { MakeDefaultDocument(*f.app); }
    void open() {
        FrmOptFeatures::Hooks hooks;
        hooks.publicFlagsChanged = [this] { ++publicChanged; };
        hooks.modesChanged = [this] { ++modesChanged; };
        w = std::make_unique<FrmOptFeatures>(*f.app, std::move(hooks));
        w->show();
        QCoreApplication::processEvents();
    }
    void pick(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);  // as when the user picks it
    }
};

TEST_F(OptionsWindow, OpeningStoresNothingButTheStartCharacters) {
    RadioSettings& s = f.app->Live.Settings;
    s.Options.PowerOnText = std::string("AB\0xy", 5);
    s.Options.CwFreq = 0;    // shows "300" without storing 30
    s.Options.MicGain = 40;  // shows "1" without storing it
    s.Options.PubMode = 4;   // PA, while PA is disabled
    s.Options.PaEnable = 0;
    s.HfDwMode = 9;  // no entry at all
    const Document before = f.app->Live;
    open();
    Document expected = before;
    expected.Settings.Options.PowerOnText = "AB   ";
    EXPECT_EQ(f.app->Live, expected);
    EXPECT_EQ(w->Combo1[38]->currentText(), "300");
    EXPECT_EQ(w->Combo1[8]->currentText(), "1");
    EXPECT_EQ(w->Combo1[18]->currentText(), "FM");
    EXPECT_EQ(w->Text3[0]->text(), "A");
    EXPECT_EQ(w->Text3[2]->text(), "");
    for (QLineEdit* box : w->Text3) EXPECT_FALSE(box->hasSelectedText()) << "a filled box shows no selection";
    EXPECT_EQ(w->windowTitle(), "Optional Features");
}

TEST_F(OptionsWindow, ChoicesAreStoredAtOnce) {
    open();
    RadioSettings& s = f.app->Live.Settings;
    pick(w->Combo1[38], "3000");
    EXPECT_EQ(s.Options.CwFreq, 300);
    pick(w->Combo1[11], "600");
    EXPECT_EQ(s.Options.Tot, 20);
    pick(w->Combo1[53], "LSB");
    EXPECT_EQ(s.HfDwMode, 3);
    s.RxComp = 7;
    pick(w->Combo1[26], "1");
    EXPECT_EQ(s.RxComp, 0);
    EXPECT_EQ(s.RxNrc, 1);
    pick(w->Combo2[5], "OFF");
    EXPECT_EQ(s.Options.PubRogerOn, 0);

    // HF Public: a change is copied into the channels, and the channel window is told.
    pick(w->Combo1[59], "On");
    EXPECT_EQ(s.HfPublic, 1);
    EXPECT_EQ(publicChanged, 1);
    EXPECT_EQ(f.app->Live.Store(0, 1, 41).Public, 1);
    EXPECT_EQ(f.app->Live.Store(0, 14, 99).Public, 0) << "an empty slot is left alone";

    // Unchecking the last mode enable is refused.
    for (int i : {6, 7, 8, 9, 10}) {
        if (w->Check1[static_cast<std::size_t>(i)]->isChecked()) w->Check1[static_cast<std::size_t>(i)]->click();
    }
    ASSERT_TRUE(w->Check1[5]->isChecked());
    w->Check1[5]->click();
    EXPECT_TRUE(w->Check1[5]->isChecked());
    EXPECT_EQ(s.Options.FmEnable, 1);
    EXPECT_GE(modesChanged, 1);
    EXPECT_EQ(w->Combo1[18]->count(), 1);
    EXPECT_EQ(s.Options.PubMode, 0);
}

TEST_F(OptionsWindow, ShowRBDropsAPublicRogerNoLongerOffered) {
    RadioSettings& s = f.app->Live.Settings;
    s.Options.PubRogerOn = 1;
    s.Options.PubRoger = 2;
    open();
    // Only sequences 1 and 3 stay usable.
    for (int seq : {2, 4, 5}) s.Tones[seq].Head1 = 0;
    w->ShowRB();
    EXPECT_EQ(ListEntries(w->Combo2[5]), (QStringList{"OFF", "1", "3"}));
    EXPECT_EQ(w->Combo2[5]->currentText(), "OFF");
    EXPECT_EQ(s.Options.PubRogerOn, 0);
    EXPECT_EQ(s.Options.PubRoger, 2);
}

TEST_F(OptionsWindow, TextBoxesFilterAndCommit) {
    open();
    RadioSettings& s = f.app->Live.Settings;
    w->Text2->setFocus();
    w->Text2->selectAll();
    QTest::keyClicks(w->Text2, "2x5");
    EXPECT_EQ(w->Text2->text(), "25");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(w->Text2->text(), "20.0");
    EXPECT_EQ(s.Options.VoltProtectMax, 200);

    w->Text5->setFocus();
    w->Text5->selectAll();
    QTest::keyClicks(w->Text5, "6");
    w->Text2->setFocus();  // leaving the box commits it
    EXPECT_EQ(w->Text5->text(), "5.0000");
    EXPECT_EQ(s.TxOffset, 50000);

    w->Text3[0]->setFocus();
    w->Text3[0]->selectAll();
    QTest::keyClicks(w->Text3[0], "#a");
    EXPECT_EQ(w->Text3[0]->text(), "A");
    EXPECT_EQ(s.Options.PowerOnText.str(), "A171M");
    w->Text3[2]->clear();
    EXPECT_EQ(s.Options.PowerOnText.str(), "A1 1M");
}

// The middle button (paste of the X11 selection) is refused like Ctrl+V and the right button.
TEST_F(OptionsWindow, MiddleClickDoesNotReachTheTextBoxes) {
    open();
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText("9", QClipboard::Selection);
    for (QLineEdit* box : {w->Text2, w->Text5, w->Text3[0]}) {
        const QString shown = box->text();
        box->setFocus();
        box->selectAll();
        QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, QPoint(2, box->height() / 2));
        EXPECT_EQ(box->text(), shown) << box->objectName().toStdString();
        EXPECT_TRUE(box->hasSelectedText())
            << "the press did not move the cursor either: " << box->objectName().toStdString();
    }
}

// Scrolling the window over a list that does not have the focus leaves its value alone.
TEST_F(OptionsWindow, WheelChangesOnlyTheFocusedList) {
    open();
    w->Text2->setFocus();
    const Document before = f.app->Live;
    for (QComboBox* list : {w->Combo1[43], w->Combo1[38], w->Combo2[0], w->Combo1[51]}) {
        const int shown = list->currentIndex();
        test::Wheel(list, -120);
        EXPECT_EQ(list->currentIndex(), shown) << list->objectName().toStdString();
        EXPECT_FALSE(list->hasFocus()) << "the wheel does not take the focus";
    }
    EXPECT_EQ(f.app->Live, before);
    w->Combo1[43]->setFocus();
    test::Wheel(w->Combo1[43], -120);
    EXPECT_EQ(w->Combo1[43]->currentText(), "1");
    EXPECT_EQ(f.app->Live.Settings.Options.Dim, 1);
}

// What the main window calls before it replaces the document or asks the save question:
// an edit still open in "Max" or "Tx Offset" is stored, as leaving the box would.
TEST_F(OptionsWindow, CommitTextBoxesStoresAnOpenEdit) {
    open();
    RadioSettings& s = f.app->Live.Settings;
    w->Text2->setFocus();
    w->Text2->selectAll();
    QTest::keyClicks(w->Text2, "12.5");
    w->commitTextBoxes();
    EXPECT_EQ(s.Options.VoltProtectMax, 125);
    EXPECT_EQ(w->Text2->text(), "12.5");

    w->Text5->setFocus();
    w->Text5->selectAll();
    QTest::keyClicks(w->Text5, "0.6");
    w->commitTextBoxes();
    EXPECT_EQ(s.TxOffset, 6000);
    EXPECT_EQ(w->Text5->text(), "0.6000");

    // The start characters are stored as they are typed.
    w->Text3[4]->setFocus();
    w->Text3[4]->selectAll();
    QTest::keyClicks(w->Text3[4], "x");
    w->commitTextBoxes();
    EXPECT_EQ(s.Options.PowerOnText.str(), "7171X");

    // Boxes nobody typed into store nothing.
    const Document before = f.app->Live;
    w->commitTextBoxes();
    EXPECT_EQ(f.app->Live, before);
}

// Every option set through the window survives a save, an open, a write to the radio and
// a read back.
TEST_F(OptionsWindow, EveryOptionSurvivesFilesAndTheRadio) {
    f.app->Live.Settings.Options.CwEnable = 1;
    open();
    // The last entry of every list (the public roger list has only what is usable).
    for (const OptionControl& c : OptionCatalogue()) {
        if (c.kind == OptionKind::Check) continue;
        QComboBox* list = c.id >= kCombo2IdBase ? w->Combo2[static_cast<std::size_t>(c.id - kCombo2IdBase)]
                                                : w->Combo1[static_cast<std::size_t>(c.id)];
        list->setCurrentIndex(list->count() - 1);
        emit list->activated(list->count() - 1);
    }
    w->Check1[2]->click();  // Beep off
    const Document set = f.app->Live;

    const std::string file = (f.dir.path() / "options.dat").string();
    f.app->CurrentFileName = file;
    ASSERT_TRUE(SaveDataFile(*f.app));
    test::AppFixture opened;
    ASSERT_EQ(OpenDataFile(*opened.app, file), OpenResult::Loaded);
    EXPECT_EQ(opened.app->Live.Settings, f.app->Live.Settings);

    test::TempDir dir;
    const auto memory = dir / "radio.img";
    test::Simulator sim(RV38_SIM, {"--idle-exit", "20", "--save", memory.string()});
    ASSERT_TRUE(sim.running());
    test::RunRadioExchange(*opened.app, opened.dialogs, sim.device(), false);
    test::AppFixture back;
    MakeDefaultDocument(*back.app);
    test::RunRadioExchange(*back.app, back.dialogs, sim.device(), true);

    // Compared by what each control shows.
    const RadioSettings& a = set.Settings;
    const RadioSettings& b = back.app->Live.Settings;
    for (const OptionControl& c : OptionCatalogue()) {
        const bool transferred = c.id != 59 && c.id != 60;  // HF/HAM Public stay in the document
        if (!transferred) continue;
        const auto entriesA = OptionEntries(c, a, 1);
        const auto entriesB = OptionEntries(c, b, 1);
        EXPECT_EQ(entriesA, entriesB) << c.label[1];
        EXPECT_EQ(ShownOption(c, a, entriesA), ShownOption(c, b, entriesB)) << c.label[1];
    }
    EXPECT_EQ(a.TxOffset, b.TxOffset);
    EXPECT_EQ(a.Options.VoltProtectMax, b.Options.VoltProtectMax);
    EXPECT_EQ(a.Options.PowerOnText, b.Options.PowerOnText);
}

}  // namespace
}  // namespace rv38
