// The editor soak (--editors): N random edits through the editor windows' own controls (grid
// cells, lists, check boxes, text boxes, tabs), Edit > Undo and Redo from the menu and the
// toolbar, closing and opening the windows. Every 100 edits (--every) the document is saved
// (Save As, then Save) and the saved file must open with File > Open's checks and give back
// the settings and every programmed channel. The figures are taken with the four editors
// freshly opened.

#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/app/app_context.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/interchange/document_diff.h"
#include "figures.h"
#include "program.h"
#include "soak.h"
#include "support/random_document.h"
#include "support/widget_input.h"
#include "typing.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"

namespace rv38::soak {
namespace {

namespace fs = std::filesystem;

class RandomEdits {
public:
    RandomEdits(Program& p, unsigned seed) : p_(p), rng_(seed) {}

    // One action of a user; its name.
    const char* once() {
        const int r = between(0, 99);
        if (r < 18) return channelCell();
        if (r < 30) return anyControl(ChildKind::Channel);
        if (r < 42) return anyControl(ChildKind::Options);
        if (r < 46) return optionText();
        if (r < 56) return anyControl(ChildKind::Tones);
        if (r < 60) return toneTab();
        if (r < 69) return weatherCell();
        if (r < 75) return anyControl(ChildKind::Weather);
        if (r < 83) return history(true);
        if (r < 89) return history(false);
        if (r < 94) return closeWindow();
        return openWindow();
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    template <typename T>
    T pick(std::initializer_list<T> items) {
        return *(items.begin() + between(0, static_cast<int>(items.size()) - 1));
    }

    std::string frequency(double low, double high) {
        char text[32];
        switch (between(0, 9)) {
            case 0: return pick<const char*>({"27.1", "31", "1", "0", "999.9999"});  // outside every band
            case 1: return pick<const char*>({"", ".", "28..1", "2x8.5", "-28"});    // empty deletes
            case 2: return "28.12345678";
            default:
                std::snprintf(text, sizeof text, "%.*f", between(1, 4),
                              low + (high - low) * std::uniform_real_distribution<double>(0, 1)(rng_));
                return text;
        }
    }

    const char* channelCell() {
        auto* channels = p_.editor<frmCommChInfo>(ChildKind::Channel);
        if (!channels) return "channel cell (no window)";
        QTableWidget* grid = channels->MSFlexGrid1;
        const int row = between(0, grid->rowCount() - 1);
        const int column = between(0, 1);
        const Qt::Key finish = pick({Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down});
        typeChannelFrequency(channels, row, column, frequency(p_.app->BandLowMHz, p_.app->BandHighMHz), finish);
        // Enter moved on to the next cell with its editor open: left there, or stored by Escape.
        if (channels->Text1->isVisible() && between(0, 1)) QTest::keyClick(channels->Text1, Qt::Key_Escape);
        return "channel cell";
    }

    const char* weatherCell() {
        auto* weather = p_.editor<FrmTVCH>(ChildKind::Weather);
        if (!weather) return "weather cell (no window)";
        QTableWidget* grid = weather->MSFlexGrid1;
        const int column = between(0, grid->columnCount() - 1);
        if (grid->isColumnHidden(column)) return "weather cell (hidden)";
        clickCell(grid, between(0, grid->rowCount() - 1), column, true);
        if (weather->Text1->isVisible()) {
            typeInto(weather->Text1, frequency(162.4, 162.55));
            QTest::keyClick(weather->Text1, pick({Qt::Key_Return, Qt::Key_Escape}));
            return "weather frequency";
        }
        for (QComboBox* list : weather->ColumnList) {
            if (!list->isVisible()) continue;
            list->setFocus();
            QTest::keyClick(list, pick({Qt::Key_Down, Qt::Key_Up}));
            return "weather column";
        }
        return "weather cell (no editor)";
    }

    // A list, check box or text box of the window, chosen at random among those shown.
    const char* anyControl(ChildKind kind) {
        QWidget* editor = kind == ChildKind::Channel   ? static_cast<QWidget*>(p_.editor<frmCommChInfo>(kind))
                          : kind == ChildKind::Options ? static_cast<QWidget*>(p_.editor<FrmOptFeatures>(kind))
                          : kind == ChildKind::Tones   ? static_cast<QWidget*>(p_.editor<FrmToneTips>(kind))
                                                       : static_cast<QWidget*>(p_.editor<FrmTVCH>(kind));
        if (!editor) return "control (no window)";
        std::vector<QWidget*> controls;
        for (QWidget* w : editor->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w))
                controls.push_back(w);
        }
        // The line edits inside editable lists are the lists' own.
        std::erase_if(controls, [](QWidget* w) { return qobject_cast<QComboBox*>(w->parentWidget()) != nullptr; });
        if (controls.empty()) return "control (none shown)";
        QWidget* control = controls[static_cast<std::size_t>(between(0, static_cast<int>(controls.size()) - 1))];
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setFocus();
            if (between(0, 4) == 0) test::Wheel(list, pick({120, -120}));
            else QTest::keyClick(list, pick({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}));
            return "list";
        }
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            return "check box";
        }
        typeText(qobject_cast<QLineEdit*>(control));
        return "text box";
    }

    void typeText(QLineEdit* box) {
        typeInto(box, pick<const char*>({"1", "5", "12", "120", "-3", "2.5", "x", "Z", "99999", ""}));
        QTest::keyClick(box, pick({Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}));
    }

    // "Max", a start character or "Tx Offset" of the options window.
    const char* optionText() {
        auto* options = p_.editor<FrmOptFeatures>(ChildKind::Options);
        if (!options) return "option text (no window)";
        std::vector<QLineEdit*> boxes = {options->Text2, options->Text5};
        boxes.insert(boxes.end(), options->Text3.begin(), options->Text3.end());
        std::erase_if(boxes, [](QLineEdit* box) { return !box->isVisible() || !box->isEnabled(); });
        if (boxes.empty()) return "option text (none shown)";
        typeText(boxes[static_cast<std::size_t>(between(0, static_cast<int>(boxes.size()) - 1))]);
        return "option text";
    }

    const char* toneTab() {
        auto* tones = p_.editor<FrmToneTips>(ChildKind::Tones);
        if (!tones) return "tone tab (no window)";
        QTabBar* tabs = tones->TabStrip1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(between(0, tabs->count() - 1)).center());
        return "tone tab";
    }

    const char* history(bool undo) {
        QAction* action = p_.entry(undo ? "mnuUndo" : "mnuRedo");
        if (!action->isEnabled()) return undo ? "undo (nothing)" : "redo (nothing)";
        if (between(0, 2) == 0) {
            // The toolbar button, clicked.
            auto* toolbar = p_.window->findChild<QToolBar*>("tbToolBar");
            QWidget* button = toolbar->widgetForAction(p_.window->button(undo ? "Undo" : "Redo"));
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        } else {
            action->trigger();
        }
        return undo ? "undo" : "redo";
    }

    const char* closeWindow() {
        std::vector<QPushButton*> closers;
        for (ChildKind kind : {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather}) {
            QWidget* w = p_.window->childWindow(kind);
            if (!w) continue;
            if (auto* c = qobject_cast<frmCommChInfo*>(w)) closers.push_back(c->CommandClose);
            if (auto* o = qobject_cast<FrmOptFeatures*>(w)) closers.push_back(o->CommandClose);
            if (auto* t = qobject_cast<FrmToneTips*>(w)) closers.push_back(t->CommandClose);
            if (auto* v = qobject_cast<FrmTVCH*>(w)) closers.push_back(v->CommandClose);
        }
        if (closers.empty()) return "close (none open)";
        QTest::mouseClick(closers[static_cast<std::size_t>(between(0, static_cast<int>(closers.size()) - 1))],
                          Qt::LeftButton);
        return "close window";
    }

    const char* openWindow() {
        // From the tree, as often as from the Edit menu.
        if (between(0, 1)) {
            auto* tree = p_.window->findChild<QTreeWidget*>("TreeView1");
            QTreeWidgetItem* root = tree->topLevelItem(0);
            if (root && root->childCount() > 0) {
                QTreeWidgetItem* item = root->child(between(0, root->childCount() - 1));
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                return "open window (tree)";
            }
        }
        p_.entry(pick<const char*>({"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"}))->trigger();
        return "open window (menu)";
    }

    Program& p_;
    std::mt19937 rng_;
};

// Saves the document (Save As the first time, Save with its question afterwards) and opens
// the saved file as File > Open does: it must be accepted and hold what was saved.
void saveAndReopen(Program& p, const fs::path& file, bool first, const std::string& name) {
    if (first) {
        p.dialogs.file = file.string();
        p.entry("mnuFileSaveAs")->trigger();
    } else {
        p.entry("mnuFileSave")->trigger();
    }
    settle();
    p.checkQuiet(name + " save");
    if (p.app->Untitled || p.app->CurrentFileName != file.string() || IsModified(*p.app)) {
        p.fail(name + ": the document was not saved");
        return;
    }
    SoakDialogs quiet;
    AppContext other(quiet, p.app->paths);
    const OpenResult result = OpenDataFile(other, file.string());
    if (result != OpenResult::Loaded) {
        p.fail(name + ": the saved file was refused (" + std::to_string(static_cast<int>(result)) + ")");
        return;
    }
    // What an empty slot still holds is no part of the document (a Public flag copied into
    // every slot of a bank, say): the settings and every programmed channel must come back.
    const auto saved = p.app->Snapshot.Store.AllSlots();
    const auto opened = other.Snapshot.Store.AllSlots();
    std::optional<std::size_t> slot;
    for (std::size_t i = 0; i < saved.size() && !slot; ++i) {
        if ((saved[i].Valid != 0 || opened[i].Valid != 0) && !(saved[i] == opened[i])) slot = i;
    }
    const bool sameSettings = other.Snapshot.Settings == p.app->Snapshot.Settings;
    if (sameSettings && !slot) return;
    std::string what = name + ": the saved file gives back another document";
    const auto differences = CompareDocuments(p.app->Snapshot, other.Snapshot);
    for (std::size_t i = 0; i < differences.size() && i < 5; ++i)
        what.append("\n    ").append(DifferenceLine(differences[i]));
    if (!sameSettings) what.append("\n    in the settings");
    if (slot) what.append("\n    in slot ").append(std::to_string(*slot));
    p.fail(what);
}

// The figures with the four editor windows freshly opened, so that they compare from one
// report to the next whatever the edits left open (a list makes its drop-down part the first
// time it is used, for one).
Figures measureWithEveryEditor(Program& p) {
    p.entry("mnuCloseAll")->trigger();
    settle();
    for (const char* entry : {"mnuChannelInfo", "mnuOptFeature", "mnuToneTips", "mnuTVChannel"})
        p.entry(entry)->trigger();
    return measure(*p.window);
}

}  // namespace

int runEditorSoak(Program& p, int edits, unsigned seed, bool strict, int every) {
    // A document with every kind of value to start from, opened as File > Open does.
    const fs::path start = p.root / "start.dat";
    {
        SoakDialogs quiet;
        AppContext maker(quiet, p.app->paths);
        maker.Live = test::RandomDocument(seed);
        maker.CurrentFileName = start.string();
        if (!SaveDataFile(maker)) p.fail("the starting document could not be saved");
    }
    if (!p.window->OpenDocument(QString::fromStdString(start.string()))) p.fail("the starting document did not open");
    p.checkQuiet("opening");
    const fs::path saved = p.root / "soak.dat";
    RandomEdits random(p, seed);
    std::map<std::string, int> actions;
    int changed = 0;  // edits that changed the document
    std::optional<Figures> first;
    bool descriptorsGrew = false;
    printHeader("edits");
    printFigures(0, measureWithEveryEditor(p), "opened");
    for (int edit = 1; edit <= edits; ++edit) {
        ::alarm(120);
        const Document before = p.app->Live;
        const char* action = random.once();
        ++actions[action];
        settle();
        if (!(p.app->Live == before)) ++changed;
        std::string name = "edit ";
        name.append(std::to_string(edit)).append(" (").append(action).append(")");
        p.checkQuiet(name);
        if (p.faults > 0) break;
        ::alarm(0);
        if (edit % every != 0 && edit != edits) continue;
        saveAndReopen(p, saved, edit == every || (edit == edits && edits < every), name);
        const Figures figures = measureWithEveryEditor(p);
        if (!first) first = figures;
        else if (figures.fds > first->fds) descriptorsGrew = true;
        std::string notes = "history ";
        notes.append(std::to_string(p.app->History.UndoCount()))
            .append(" steps, ")
            .append(std::to_string(p.app->History.Bytes() / 1024))
            .append(" KiB; saved, opens");
        printFigures(edit, figures, notes);
    }
    std::printf("actions:");
    for (const auto& [name, count] : actions) std::printf(" %s %d;", name.c_str(), count);
    std::printf("\n%d of %d edits changed the document\n", changed, edits);
    if (first) {
        if (!reportGrowth("edit", every, *first, edits, measureWithEveryEditor(p))) descriptorsGrew = true;
    }
    if (descriptorsGrew) std::printf("the open descriptors grew\n");
    return !p.failures.empty() || p.faults > 0 || (strict && descriptorsGrew) ? 1 : 0;
}

}  // namespace rv38::soak
