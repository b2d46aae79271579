// File > Print and File > Export PDF in the main window: the channel sheet of the live
// document, edits still being typed included.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/main_window_fixture.h"
#include "support/processes.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/shell/frm_main.h"

namespace rv38 {
namespace {

struct PrintCommands : test::MainWindowFixture {
    std::string pdfText(const std::filesystem::path& pdf) {
        const auto text = test::RunProgram("pdftotext", {"-layout", pdf.string(), "-"}, f.dir.path());
        EXPECT_EQ(text.status, 0) << "pdftotext (poppler-utils) is needed: " << text.err;
        return text.out;
    }
};

TEST_F(PrintCommands, ExportPdfWritesTheSheetWithTheEditStillBeingTyped) {
    EXPECT_EQ(entry("mnuFileExportPdf")->text(), "Export P&DF...");
    // HAM group A, row 2: a new channel typed but not yet committed with Enter.
    auto* channels = qobject_cast<frmCommChInfo*>(window->childWindow(ChildKind::Channel));
    ASSERT_NE(channels, nullptr);
    channels->MSFlexGrid1->setCurrentCell(1, 0);
    channels->EnterGridEdit();
    QTest::keyClicks(channels->Text1, "29.5");
    ASSERT_TRUE(channels->Text1->isVisible());

    const auto pdf = f.dir.path() / "sheet.pdf";
    f.dialogs.file(pdf.string());
    entry("mnuFileExportPdf")->trigger();
    EXPECT_EQ(f.dialogs.filters, std::vector<std::string>{"PDF File (*.pdf)"});
    EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.texts().front();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Channel Sheet", "File: new.dat", "HAM · Group A · 8 channels", "28.0150", "28.1450",
                                 "29.5000", "Page 1 of"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(f.app->Live.Store(kHamBank, 1, 2).TxFreq.str(), "295000  ");
}

TEST_F(PrintCommands, ExportPdfCancelledOrUnwritable) {
    f.dialogs.file(std::nullopt);
    entry("mnuFileExportPdf")->trigger();
    EXPECT_TRUE(f.dialogs.shown.empty());

    const auto unwritable = f.dir.path() / "no" / "such" / "sheet.pdf";
    f.dialogs.file(unwritable.string());
    entry("mnuFileExportPdf")->trigger();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].id, Msg::FileError);
    EXPECT_EQ(f.dialogs.shown[0].detail, unwritable.string() + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(unwritable.parent_path()));
    EXPECT_TRUE(f.dialogs.allAnswered());
}

TEST_F(PrintCommands, PrintOpensThePreviewWithTheSheetsPages) {
    int pages = 0;
    bool shown = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = true;
        EXPECT_EQ(preview->windowTitle(), "Channel Sheet - new.dat");
        if (auto* pagesShown = preview->findChild<QPrintPreviewWidget*>()) pages = pagesShown->pageCount();
        preview->reject();
    });
    entry("mnuFilePrint")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_GE(pages, 2);  // the start-up document fills more than one page
    EXPECT_TRUE(f.dialogs.shown.empty());
}

}  // namespace
}  // namespace rv38
