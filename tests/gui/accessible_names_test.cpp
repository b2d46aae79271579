// What a screen reader reads for each window: every control the user works with has a name,
// and where a label stands beside it the name is that label's text, in either language. The
// controls are found as a screen reader finds them, through QAccessible; the labels by where
// they stand on the window, as the user sees them.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/app/app_context.h"
#include "core/files/file_commands.h"
#include "core/model/channel_store.h"
#include "platform/qt_link_host.h"
#include "support/main_window_fixture.h"
#include "ui/compare/frm_compare.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_com_set.h"
#include "ui/link/frm_progress.h"
#include "ui/link/frm_restore.h"
#include "ui/link/frm_several_radios.h"
#include "ui/plans/frm_channel_plan.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_set_language.h"

namespace rv38 {
namespace {

// A shell for windows that only need one to apply what they are given.
struct NoShell : ShellHost {
    void CloseChildWindows() override {}
    void LoadNewDoc() override {}
    void DocumentOpened() override {}
};

// Controls a user works with, or that a screen reader announces as a thing to act on.
bool isControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Splitter:
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ProgressBar:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::List: return true;
        default: return false;
    }
}

// Controls whose name is their own caption; they need a label only without one.
bool hasCaption(QAccessible::Role role) {
    return role == QAccessible::PushButton || role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown ||
           role == QAccessible::CheckBox || role == QAccessible::RadioButton;
}

// A text as it is read: no accelerator marks, one space between words.
QString readable(QString text) {
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text.simplified();
}

bool isAncestor(const QAccessibleInterface* maybe, QAccessibleInterface* of) {
    for (QAccessibleInterface* p = of->parent(); p; p = p->parent()) {
        if (p->object() && p->object() == maybe->object()) return true;
    }
    return false;
}

// The name a screen reader reads for a control. A frame's title labels everything in the
// frame as well; a screen reader takes that for the frame's name and skips it here. Qt on
// Linux gives a list's current entry as the list's own name, so a list is named only by a
// label that labels it.
QString spokenName(QAccessibleInterface* control) {
    QString label;
    for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
        if (!isAncestor(other, control)) {
            label = other->text(QAccessible::Name);
            break;
        }
    }
    if (control->role() == QAccessible::ComboBox) return readable(label);
    const QString own = control->text(QAccessible::Name);
    return readable(own.isEmpty() ? label : own);
}

bool shownIn(const QWidget* w, const QWidget* parent) { return !w->isWindow() && w->isVisibleTo(parent); }

// The text of the label the user sees beside a control: the next thing to its left on its
// row when that is a label, otherwise a label just above it. A control over a grid's cells
// (an editor open in a cell) goes by the heading of its column. Empty when none.
QString labelBeside(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (!parent) return {};
    if (auto* grid = qobject_cast<QAbstractItemView*>(parent->parentWidget()); grid && grid->viewport() == parent) {
        const int column = grid->indexAt(control->geometry().center()).column();
        return column < 0 ? QString() : readable(grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    const QRect c = control->geometry();
    const QWidget* left = nullptr;
    const QWidget* above = nullptr;
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w == control || !shownIn(w, parent)) continue;
        const QRect r = w->geometry();
        const bool sameRow = r.center().y() >= c.top() && r.center().y() <= c.bottom();
        const bool sameColumn = std::min(r.right(), c.right()) - std::max(r.left(), c.left()) > 3;
        if (sameRow && r.right() <= c.left() + 3 && (!left || r.right() > left->geometry().right())) left = w;
        if (sameColumn && r.bottom() <= c.top() + 3 && (!above || r.bottom() > above->geometry().bottom())) above = w;
    }
    if (auto* label = qobject_cast<const QLabel*>(left)) return readable(label->text());
    // Just above: no more than a line's height between the two.
    auto* label = qobject_cast<const QLabel*>(above);
    if (label && c.top() - label->geometry().bottom() <= label->height()) return readable(label->text());
    return {};
}

QString describe(QAccessibleInterface* control) {
    const QObject* o = control->object();
    return QString("%1 %2").arg(o ? o->metaObject()->className() : "?", o ? o->objectName() : QString());
}

// A grid's columns are read by the headings the user sees over them, its cells with them.
void checkColumns(QAccessibleInterface* grid, QStringList& faults) {
    auto* view = qobject_cast<QTableView*>(grid->object());
    QAccessibleTableInterface* table = grid->tableInterface();
    if (!view || !table) return;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (view->isColumnHidden(column)) continue;
        const QString heading = readable(view->model()->headerData(column, Qt::Horizontal).toString());
        if (heading.isEmpty()) faults << describe(grid) + QString(": column %1 has no heading").arg(column);
        if (table->rowCount() == 0) continue;
        QAccessibleInterface* cell = table->cellAt(0, column);
        QAccessibleTableCellInterface* inCell = cell ? cell->tableCellInterface() : nullptr;
        const auto headers = inCell ? inCell->columnHeaderCells() : QList<QAccessibleInterface*>{};
        const QString read = headers.isEmpty() ? QString() : readable(headers.front()->text(QAccessible::Name));
        // Qt makes the header cells it hands out afresh each time, outside its cache; only
        // the cache may delete them, so they go in and out of it.
        for (QAccessibleInterface* header : headers) {
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
        }
        if (read != heading) {
            faults
                << describe(grid) +
                       QString(": a cell of column %1 is read under \"%2\", not \"%3\"").arg(column).arg(read, heading);
        }
    }
}

void checkControl(QAccessibleInterface* control, QStringList& faults) {
    const QString name = spokenName(control);
    auto* widget = qobject_cast<QWidget*>(control->object());
    const QString label = widget && !hasCaption(control->role()) ? labelBeside(widget) : QString();
    if (name.isEmpty()) {
        faults << describe(control) + ": no name" + (label.isEmpty() ? "" : ", beside \"" + label + "\"");
    } else if (!label.isEmpty() && !name.contains(label)) {
        faults << describe(control) + ": read as \"" + name + "\" beside \"" + label + "\"";
    }
    if (control->role() == QAccessible::Table) checkColumns(control, faults);
}

void walk(QAccessibleInterface* node, QStringList& faults) {
    if (!node || node->state().invisible) return;
    const QAccessible::Role role = node->role();
    if (isControl(role)) checkControl(node, faults);
    // A list's entries, a grid's cells and a button's parts are no controls of their own.
    if (isControl(role)) return;
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), faults);
}

// Everything a screen reader meets in a window: the accessible tree, and an editor open in a
// grid's cell, which the tree of the grid (its cells) leaves out and the reader meets as it
// takes the focus.
QStringList faultsOf(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    // A grid tells QAccessible of new rows and cells only while a screen reader listens; on
    // the off-screen display none does, and what QAccessible keeps of a grid's cells would
    // be stale after the grid is refilled. Ask afresh, as a screen reader told would.
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(grid))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
    QStringList faults;
    walk(QAccessible::queryAccessibleInterface(window), faults);
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
        for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (shownIn(editor, window)) walk(QAccessible::queryAccessibleInterface(editor), faults);
        }
    }
    return faults;
}

struct AccessibleNames : test::MainWindowFixture {
    // The main window opens in the test, after the other windows, in either language; the
    // progress window needs the port host before then.
    AccessibleNames() : MainWindowFixture(Open::Later) {
        f.app->SingleLanguage = false;
        link = std::make_unique<QtLinkHost>(*f.app);
    }

    // An editor opens once and follows a language switch as in the program: it shows the
    // document again, relabelled. `then` does what the user does next.
    template <typename W>
    std::function<QWidget*(int)> editor(std::function<W*()> make, std::function<void(W&)> then = {}) {
        auto held = std::make_shared<std::unique_ptr<W>>();
        return [this, held, make, then](int language) -> QWidget* {
            f.app->UiLanguage = static_cast<int16_t>(language);
            if (*held) {
                (*held)->ShowDocument();
            } else {
                held->reset(make());
            }
            (*held)->show();
            QCoreApplication::processEvents();
            if (then) then(**held);
            return held->get();
        };
    }
    // A dialog is made in the language of the moment.
    std::function<QWidget*(int)> dialog(std::function<QWidget*(int)> make) {
        auto held = std::make_shared<std::unique_ptr<QWidget>>();
        return [this, held, make](int language) -> QWidget* {
            f.app->UiLanguage = static_cast<int16_t>(language);
            held->reset(make(language));
            return held->get();
        };
    }
};

TEST_F(AccessibleNames, EveryControlOfEveryWindowIsReadByTheLabelBesideIt) {
    const auto editCell = [](int column) {
        return [column](frmCommChInfo& w) {
            w.MSFlexGrid1->setCurrentCell(0, column - 1);
            w.EnterGridEdit();
        };
    };
    const auto editWeather = [](int column) { return [column](FrmTVCH& w) { w.EditCell(1, column); }; };
    struct Window {
        const char* name;
        std::function<QWidget*(int language)> show;
    };
    NoShell shell;
    const Window windows[] = {
        {"channel", editor<frmCommChInfo>([&] { return new frmCommChInfo(*f.app); })},
        {"channel, CH Freq in edit", editor<frmCommChInfo>([&] { return new frmCommChInfo(*f.app); }, editCell(1))},
        {"channel, VFO Freq in edit", editor<frmCommChInfo>([&] { return new frmCommChInfo(*f.app); }, editCell(2))},
        {"channel, tone code lists",
         editor<frmCommChInfo>([&] { return new frmCommChInfo(*f.app); },
                               [](frmCommChInfo& w) {
                                   w.Combo8[Detail::RxToneKind]->setCurrentIndex(static_cast<int>(ToneKind::Ctcss));
                                   w.Combo8[Detail::TxToneKind]->setCurrentIndex(static_cast<int>(ToneKind::Dcs));
                               })},
        {"channel, HF memory group", editor<frmCommChInfo>([&] { return new frmCommChInfo(*f.app); },
                                                           [](frmCommChInfo& w) {
                                                               w.Combo2->setCurrentIndex(0);
                                                               w.Combo6->setCurrentIndex(MemoryGroup(kHfBank) - 1);
                                                               w.MSFlexGrid1->setCurrentCell(0, 0);
                                                               w.EnterGridEdit();
                                                           })},
        {"options", editor<FrmOptFeatures>([&] { return new FrmOptFeatures(*f.app, {}); })},
        {"roger beep", editor<FrmToneTips>([&] { return new FrmToneTips(*f.app, nullptr, [] {}); })},
        {"weather", editor<FrmTVCH>([&] { return new FrmTVCH(*f.app); })},
        {"weather, Frequency in edit", editor<FrmTVCH>([&] { return new FrmTVCH(*f.app); }, editWeather(1))},
        {"weather, W/N in edit", editor<FrmTVCH>([&] { return new FrmTVCH(*f.app); }, editWeather(3))},
        {"weather, Scan in edit", editor<FrmTVCH>([&] { return new FrmTVCH(*f.app); }, editWeather(4))},
        {"port", dialog([&](int) -> QWidget* {
             return new FrmComSet(
                 *f.app, settings,
                 [] {
                     return std::vector<std::string>{"ttyS0", "ttyUSB0"};
                 },
                 PortNaming::DeviceNames);
         })},
        {"language", dialog([&](int) -> QWidget* { return new FrmSetLanguage(*f.app, settings); })},
        {"channel plan", dialog([&](int) -> QWidget* {
             return new FrmChannelPlan(*f.app, shell, RV38_PLANS, std::filesystem::path());
         })},
        {"several radios", dialog([&](int) -> QWidget* {
             return new FrmSeveralRadios(
                 *f.app,
                 [] {
                     return std::vector<std::string>{"ttyS0", "ttyUSB0"};
                 },
                 PortNaming::DeviceNames);
         })},
        {"progress", dialog([&](int language) -> QWidget* { return new FrmProgress(*link, language); })},
        {"restore", dialog([&](int language) -> QWidget* { return new FrmRestore(f.dir.path(), language); })},
        {"compare source", dialog([&](int language) -> QWidget* {
             BackupEntry backup;
             backup.when = "2026-01-01 10:00";
             backup.model = "RV38";
             return new FrmCompareSource({backup}, language);
         })},
        {"compare", dialog([&](int language) -> QWidget* {
             Document other = f.app->Live;
             other.Settings.Options.HfWorkGroup = 3;
             return new FrmCompare(f.app->Live, other, "a.dat", "b.dat", language);
         })},
        {"main window and tree pane",
         [&](int language) -> QWidget* {
             f.app->UiLanguage = static_cast<int16_t>(language);
             if (!window) open();
             window->CheckLanguage();
             return window.get();
         }},
    };
    for (const int language : {kEnglish, kChinese}) {
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(w.name) + (language == kEnglish ? " (English)" : " (Chinese)"));
            const QStringList faults = faultsOf(w.show(language));
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
    }
}

}  // namespace
}  // namespace rv38
