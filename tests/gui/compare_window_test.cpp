// File > Compare With through the main window's menu: the choice of the other document,
// the list of differences in the words of the windows, the choice of comparing only what
// the radio holds, and a refused file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>

#include "core/editing/options/option_catalogue.h"
#include "core/files/backups.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "ui/compare/frm_compare.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/shell/frm_main.h"

namespace rv38 {
namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::string>>;

struct CompareWindow : test::MainWindowFixture {
    // The start-up document with HF A 7 at 27.1235 MHz, HAM MEM 3 free, the beep on and
    // a time-out of 3, opened as mine.dat.
    CompareWindow() {
        f.dialogs.file(saveCopy("mine.dat", [](Document& d) {
            ChannelData& hfA7 = d.Store(kHfBank, 1, 7);
            hfA7.Valid = 1;
            hfA7.ChNo = 7;
            hfA7.TxFreq = "27123500";
            hfA7.RxFreq = "27123500";
            d.Store(kHamBank, MemoryGroup(kHamBank), 3).Valid = 0;
            d.Settings.Options.BeepOn = 1;
            d.Settings.Options.Tot = 3;
        }));
        window->entry("mnuFileOpen")->trigger();
        EXPECT_EQ(f.app->CurrentFileName, f.file("mine.dat"));
        f.dialogs.filters.clear();
    }

    // The live document changed by `edit`, saved as `name` by a context of its own.
    std::string saveCopy(
        const std::string& name, const std::function<void(Document&)>& edit = [](Document&) {}) {
        AppContext writer(f.dialogs, f.app->paths);
        writer.BandText = f.app->BandText;
        writer.RadioModelName = f.app->RadioModelName;
        writer.Live = f.app->Live;
        edit(writer.Live);
        RecountChannels(writer.Live);
        writer.CurrentFileName = f.file(name);
        EXPECT_TRUE(SaveDataFile(writer));
        return writer.CurrentFileName;
    }

    // Runs `act` on the modal window W once it is up, then closes it if `act` did not. The
    // command may show other windows first, so this keeps looking until W comes.
    template <class W>
    QPointer<QTimer> whenShown(std::function<void(W&)> act, bool& seen) {
        auto* poll = new QTimer(window.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), &seen] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w) return;
            poll->stop();
            poll->deleteLater();
            seen = true;
            act(*w);
            if (w->isVisible()) w->reject();
        });
        poll->start();
        return poll;
    }

    static Rows rowsOf(const QTableWidget* list) {
        Rows rows;
        for (int r = 0; r < list->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < list->columnCount(); ++c) row.push_back(list->item(r, c)->text().toStdString());
            rows.push_back(row);
        }
        return rows;
    }

    // File > Compare With; the differences window's rows, caption and lines. `act` runs on
    // the window before it is closed with its own button.
    struct Shown {
        bool seen = false;
        bool radioOnly = false;  // the check box as the window came up
        QString caption, label1, label2, check1;
        QStringList headers;
        Rows rows;
    };
    Shown compareThroughMenu(const std::function<void(FrmCompare&)>& act = {}) {
        Shown shown;
        const QPointer<QTimer> poll = whenShown<FrmCompare>(
            [&](FrmCompare& w) {
                shown.caption = w.windowTitle();
                shown.label1 = w.Label1->text();
                shown.label2 = w.Label2->text();
                shown.check1 = w.Check1->text();
                shown.radioOnly = w.Check1->isChecked();
                for (int c = 0; c < w.List1->columnCount(); ++c)
                    shown.headers << w.List1->horizontalHeaderItem(c)->text();
                shown.rows = rowsOf(w.List1);
                if (act) act(w);
                QTest::mouseClick(w.CommandClose, Qt::LeftButton);
                EXPECT_FALSE(w.isVisible());
            },
            shown.seen);
        window->entry("mnuFileCompare")->trigger();
        delete poll.data();  // when the window never came
        return shown;
    }

    static void clickRow(QTableWidget* list, int row) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(CompareWindow, AChosenFileIsListedInTheWordsOfTheWindowsAndTheDocumentStays) {
    const std::string other = saveCopy("other.dat", [](Document& d) {
        d.Store(kHfBank, 1, 7).RxFreq = "26965000";
        ChannelData& hamMem3 = d.Store(kHamBank, MemoryGroup(kHamBank), 3);
        hamMem3.Valid = 1;
        hamMem3.ChNo = 3;
        hamMem3.TxFreq = "28400000";
        d.Settings.Options.BeepOn = 0;
    });
    const Document before = f.app->Live;
    f.dialogs.file(other);
    const Shown shown = compareThroughMenu();
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(f.dialogs.filters, std::vector<std::string>{"Data File (*.dat)"});
    EXPECT_EQ(shown.caption, "Compare Documents");
    EXPECT_EQ(shown.headers, (QStringList{"What", "This Document", "Other Document"}));
    EXPECT_EQ(shown.label1, "This document: mine.dat\nOther document: " + QString::fromStdString(other));
    EXPECT_EQ(shown.label2, "Differences: 3");
    EXPECT_EQ(shown.check1, "Only what the &radio holds");
    EXPECT_EQ(
        shown.rows,
        (Rows{{"HF A 7, VFO Freq", "27.1235", "26.9650"}, {"HAM MEM 3M", "(none)", "28.4000"}, {"Beep", "ON", "OFF"}}));
    EXPECT_TRUE(f.app->Live == before);
    EXPECT_EQ(f.app->CurrentFileName, f.file("mine.dat"));
    EXPECT_FALSE(IsModified(*f.app));
}

// What is still being typed in an editor counts, as for a save.
TEST_F(CompareWindow, AnEditStillBeingTypedIsCompared) {
    window->ShowChildWindow(ChildKind::Options);
    auto* options = qobject_cast<FrmOptFeatures*>(window->childWindow(ChildKind::Options));
    ASSERT_NE(options, nullptr);
    const int saved = f.app->Live.Settings.Options.VoltProtectMax;
    options->Text2->setFocus();
    options->Text2->selectAll();
    QTest::keyClicks(options->Text2, "12.5");
    f.dialogs.file(f.file("mine.dat"));
    const Shown shown = compareThroughMenu();
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.rows, (Rows{{"Max", "12.5 V", ShownMax(f.app->Snapshot.Settings) + " V"}}));
    EXPECT_NE(saved, 125);
}

TEST_F(CompareWindow, EqualDocumentsSaySoInChinese) {
    f.app->UiLanguage = kChinese;
    f.dialogs.file(saveCopy("same.dat", [](Document& d) {
        d.Settings.WorkBand ^= 1;  // only where the windows stand
        d.Settings.CurrentPos[kHfBank][0] = 5;
    }));
    const Shown shown = compareThroughMenu();
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.caption, "比较文档");
    EXPECT_EQ(shown.headers, (QStringList{"项目", "本文档", "另一文档"}));
    EXPECT_EQ(shown.label2, "两个文档相同。");
    EXPECT_EQ(shown.check1, "只比较电台保存的内容(&R)");
    EXPECT_TRUE(shown.rows.empty());
}

// The check box lists only what a write sends, and the list follows it at once.
TEST_F(CompareWindow, OnlyWhatTheRadioHoldsIsListedWhileTheBoxIsChecked) {
    f.dialogs.file(saveCopy("other.dat", [](Document& d) {
        d.Store(kHfBank, 1, 7).SpareFreq = "27000000";  // nothing shows or sends it
        d.Settings.Options.DwCh1[kHfBank][1] = 7;       // the channel window shows it; no write sends it
        d.Settings.Options.Tot = 5;                     // both
    }));
    const Rows everything = {{"HF A, DW CHX1", "1", "7"}, {"TOT", "90 s", "150 s"}};
    std::vector<Rows> listed;
    std::vector<QString> counts;
    const Shown shown = compareThroughMenu([&](FrmCompare& w) {
        EXPECT_FALSE(w.Check1->isChecked());
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(w.Check1, Qt::LeftButton, {}, w.Check1->rect().center());
            listed.push_back(rowsOf(w.List1));
            counts.push_back(w.Label2->text());
        }
    });
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.rows, everything);
    EXPECT_EQ(shown.label2, "Differences: 2");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (Rows{{"TOT", "90 s", "150 s"}}));
    EXPECT_EQ(counts[0], "Differences: 1");
    EXPECT_EQ(listed[1], everything);
    EXPECT_EQ(counts[1], "Differences: 2");
}

TEST_F(CompareWindow, ARefusedFileShowsItsMessageAndNothingElse) {
    const std::string bad = saveCopy("bad.dat");
    std::fstream(bad, std::ios::in | std::ios::out | std::ios::binary).write("X300", 4);
    const Document before = f.app->Live;
    f.dialogs.file(bad);
    const Shown shown = compareThroughMenu();
    EXPECT_FALSE(shown.seen);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::UnknownDataVersion);
    EXPECT_TRUE(f.app->Live == before);

    f.dialogs.file(std::nullopt);  // the open dialog cancelled: nothing at all
    EXPECT_FALSE(compareThroughMenu().seen);
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f.dialogs.allAnswered());
}

// With backups, a window offers them newest first; File... leads to the open dialog. A
// backup chosen from the list is compared as the radio holds it from the start; the same
// file chosen through File... is compared as any file.
TEST_F(CompareWindow, ABackupIsChosenFromTheListOrAFileInstead) {
    test::TempDir backups;
    f.app->BackupFolder = backups.path();
    RadioImage image;
    image.Prepare();
    Document read = f.app->Live;
    read.Settings.Options.Tot = 5;
    read.Settings.Options.DwCh1[kHfBank][1] = 7;  // the channel window shows it; no read brings it back
    const auto now = std::chrono::system_clock::now();
    ASSERT_FALSE(StoreBackup(backups.path(), BackupKind::Read, image, read, "ZB7171K", now - 60s));
    ASSERT_FALSE(StoreBackup(backups.path(), BackupKind::Write, image, f.app->Live, "ZB7171K", now));
    const std::string readFile = ListBackups(backups.path()).back().dataFile().string();

    bool chooserSeen = false;
    whenShown<FrmCompareSource>(
        [&](FrmCompareSource& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Compare With");
            ASSERT_EQ(chooser.List1->rowCount(), 2);
            EXPECT_EQ(chooser.List1->item(0, 1)->text(), "Write");
            EXPECT_EQ(chooser.List1->item(1, 1)->text(), "Read");
            clickRow(chooser.List1, 1);
            QTest::mouseClick(chooser.CommandCompare, Qt::LeftButton);
        },
        chooserSeen);
    const Shown shown = compareThroughMenu();
    EXPECT_TRUE(chooserSeen);
    ASSERT_TRUE(shown.seen);
    EXPECT_TRUE(shown.label1.endsWith(QString::fromStdString(readFile))) << shown.label1.toStdString();
    EXPECT_TRUE(shown.radioOnly);
    EXPECT_EQ(shown.rows, (Rows{{"TOT", "90 s", "150 s"}}));
    EXPECT_TRUE(f.dialogs.filters.empty()) << "no open dialog for a backup";

    // File... instead: the open dialog, here with the same backup's document, compared whole.
    chooserSeen = false;
    whenShown<FrmCompareSource>(
        [&](FrmCompareSource& chooser) { QTest::mouseClick(chooser.CommandFile, Qt::LeftButton); }, chooserSeen);
    f.dialogs.file(readFile);
    const Shown viaFile = compareThroughMenu();
    EXPECT_TRUE(chooserSeen);
    ASSERT_TRUE(viaFile.seen);
    EXPECT_FALSE(viaFile.radioOnly);
    EXPECT_EQ(viaFile.rows, (Rows{{"HF A, DW CHX1", "1", "7"}, {"TOT", "90 s", "150 s"}}));
    EXPECT_EQ(f.dialogs.filters.size(), 1u);

    // Cancel: neither the open dialog nor the list of differences.
    whenShown<FrmCompareSource>(
        [&](FrmCompareSource& chooser) { QTest::mouseClick(chooser.CommandCancel, Qt::LeftButton); }, chooserSeen);
    EXPECT_FALSE(compareThroughMenu().seen);
    EXPECT_TRUE(f.dialogs.allAnswered());
}

}  // namespace
}  // namespace rv38
