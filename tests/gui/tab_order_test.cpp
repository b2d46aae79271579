// Tab through each window as it stands on the screen: every control once, never back to the
// left on a row or up a column until the last control hands over to the first, and a frame's
// controls one after another.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_commands.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "ui/compare/frm_compare.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_com_set.h"
#include "ui/link/frm_restore.h"
#include "ui/link/frm_several_radios.h"
#include "ui/plans/frm_channel_plan.h"
#include "ui/shell/frm_set_language.h"

namespace rv38 {
namespace {

// A shell for windows that only need one to apply what they are given.
struct NoShell : ShellHost {
    void CloseChildWindows() override {}
    void LoadNewDoc() override {}
    void DocumentOpened() override {}
};

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

// The controls Tab stops at, as the user sees them: shown, taking Tab, not a part of another
// such control.
std::vector<QWidget*> tabStops(QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!takesTab(w) || !w->isVisibleTo(window) || w->window() != window) continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) inner |= takesTab(p);
        if (!inner) stops.push_back(w);
    }
    return stops;
}

// The stops in the order Tab visits them, starting anywhere.
std::vector<QWidget*> tabCycle(const std::vector<QWidget*>& stops) {
    std::vector<QWidget*> cycle;
    QWidget* w = stops.front();
    do {
        if (std::find(stops.begin(), stops.end(), w) != stops.end()) cycle.push_back(w);
        w = w->nextInFocusChain();
    } while (w != stops.front() && cycle.size() <= stops.size());
    return cycle;
}

QRect onWindow(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

int overlap(int lo1, int hi1, int lo2, int hi2) { return std::min(hi1, hi2) - std::max(lo1, lo2); }

// Whether going from `a` to `b` goes back against the reading order.
bool goesBack(const QRect& a, const QRect& b) {
    const bool sameRow = overlap(a.top(), a.bottom(), b.top(), b.bottom()) > 3;
    const bool sameColumn = overlap(a.left(), a.right(), b.left(), b.right()) > 3;
    return (sameRow && b.center().x() < a.center().x()) || (sameColumn && b.center().y() < a.center().y()) ||
           (b.right() < a.left() && b.bottom() < a.top());
}

QString nameOf(QWidget* w) {
    return QString("%1 %2 \"%3\"")
        .arg(w->metaObject()->className(), w->objectName(), w->property("text").toString().left(20));
}

void expectReadingOrder(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    const std::vector<QWidget*> stops = tabStops(window);
    ASSERT_GT(stops.size(), 1u);
    const std::vector<QWidget*> cycle = tabCycle(stops);
    ASSERT_EQ(cycle.size(), stops.size()) << "Tab does not reach every control once";

    // One step back only: from the last control to the first.
    QStringList back;
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        QWidget* a = cycle[i];
        QWidget* b = cycle[(i + 1) % cycle.size()];
        if (goesBack(onWindow(a, window), onWindow(b, window))) back << nameOf(a) + " -> " + nameOf(b);
    }
    EXPECT_LE(back.size(), 1) << back.join("\n").toStdString();

    // A frame's controls follow one another: entering it once, leaving it once.
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        int entries = 0;
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            const bool in = frame->isAncestorOf(cycle[i]);
            const bool before = frame->isAncestorOf(cycle[(i + cycle.size() - 1) % cycle.size()]);
            entries += in && !before;
        }
        EXPECT_LE(entries, 1) << "frame " << frame->objectName().toStdString() << " \"" << frame->title().toStdString()
                              << "\" is entered " << entries << " times";
    }
}

TEST(TabOrder, EachWindowIsTabbedThroughAsItStands) {
    test::AppFixture f;
    MakeDefaultDocument(*f.app);
    test::MapIni settings;
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    NoShell shell;
    const Window windows[] = {
        {"channel", [&] { return std::make_unique<frmCommChInfo>(*f.app); }},
        {"options", [&] { return std::make_unique<FrmOptFeatures>(*f.app, FrmOptFeatures::Hooks{}); }},
        {"roger beep", [&] { return std::make_unique<FrmToneTips>(*f.app, nullptr, [] {}); }},
        {"weather", [&] { return std::make_unique<FrmTVCH>(*f.app); }},
        {"port",
         [&] {
             return std::make_unique<FrmComSet>(
                 *f.app, settings,
                 [] {
                     return std::vector<std::string>{"ttyS0", "ttyUSB0"};
                 },
                 PortNaming::DeviceNames);
         }},
        {"language", [&] { return std::make_unique<FrmSetLanguage>(*f.app, settings); }},
        {"channel plan",
         [&] { return std::make_unique<FrmChannelPlan>(*f.app, shell, RV38_PLANS, std::filesystem::path()); }},
        {"several radios",
         [&] {
             return std::make_unique<FrmSeveralRadios>(
                 *f.app, [] { return std::vector<std::string>{"ttyS0"}; }, PortNaming::DeviceNames);
         }},
        {"restore", [&] { return std::make_unique<FrmRestore>(f.dir.path(), kEnglish); }},
        {"compare source", [&] { return std::make_unique<FrmCompareSource>(std::vector<BackupEntry>{}, kEnglish); }},
        {"compare", [&] { return std::make_unique<FrmCompare>(f.app->Live, f.app->Live, "a.dat", "b.dat", kEnglish); }},
    };
    for (int language : {kEnglish, kChinese}) {
        f.app->UiLanguage = language;
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(w.name) + (language == kEnglish ? " (English)" : " (Chinese)"));
            expectReadingOrder(w.make().get());
        }
    }
}

// Tab leaves a read-only table for the next control whatever cell is current; the arrow
// keys are for moving in it.
TEST(TabOrder, TabLeavesEveryReadOnlyTable) {
    test::AppFixture f;
    MakeDefaultDocument(*f.app);
    Document other = f.app->Live;
    other.Settings.Options.Tot ^= 1;
    other.Settings.Options.BeepOn ^= 1;
    NoShell shell;
    FrmCompare compare(f.app->Live, other, "a.dat", "b.dat", kEnglish);
    FrmChannelPlan plan(*f.app, shell, RV38_PLANS, std::filesystem::path());
    const std::pair<QWidget*, QTableWidget*> tables[] = {{&compare, compare.List1}, {&plan, plan.Preview}};
    for (const auto& [window, table] : tables) {
        SCOPED_TRACE(table->objectName().toStdString());
        window->show();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        ASSERT_GE(table->rowCount(), 2);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            table->setFocus();
            table->setCurrentCell(0, 0);
            QTest::keyClick(table, key);
            EXPECT_NE(QApplication::focusWidget(), table) << key;
        }
        window->hide();
    }
}

}  // namespace
}  // namespace rv38
