/*
 * Drives the installed program through a list of user actions (menu entries, toolbar buttons,
 * keys, mouse clicks and wheel turns in the editors, and reads and writes against a simulated
 * radio) and checks the program's state after each one. Run builds one Driver, calls perform for
 * each action in order until the first Failure, and then calls finish for the undo-all, redo-all
 * and growth checks. Driver owns the scratch folder and its fixture files, the scripted dialogs,
 * the program itself, a watchdog timer and a Carrier event filter that makes triggered entries
 * count as the user's input. Several pieces of state link the hooks and the checks: faults_ is
 * filled by the application's reporter, stuck_ by the watchdog and historyReset_ by the history
 * hook. perform reads all three after each action and resets historyReset_ and stuck_ before the
 * next one.
 */
#include "gui/monkey/monkey_driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "core/app/app_context.h"
#include "core/codec/channel_codec.h"
#include "core/codec/memory_map.h"
#include "core/codec/radio_image.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_csv.h"
#include "core/link/several_radios.h"
#include "gui/monkey/invariants.h"
#include "gui/monkey/monkey_dialogs.h"
#include "support/installed_program.h"
#include "support/process_census.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "support/temp_dir.h"
#include "support/widget_input.h"
#include "ui/compare/frm_compare.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/link/frm_progress.h"
#include "ui/link/frm_several_radios.h"
#include "ui/plans/frm_channel_plan.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_set_language.h"
#include "ui/support/guarded_application.h"

namespace rv38::monkey {

namespace {

namespace fs = std::filesystem;

// The four editor kinds in a fixed order: kindOf picks from it by n % 4, and census and pasteClick
// walk all four in this order.
constexpr ChildKind kKinds[] = {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather};

// Maps an editor kind to the object name of the menu entry that opens it; menu() looks the name up
// through window().entry. The empty string after the switch is reached only for a value outside
// the four enumerators.
const char* menuEntryOf(ChildKind kind) {
    switch (kind) {
        case ChildKind::Channel: return "mnuChannelInfo";
        case ChildKind::Options: return "mnuOptFeature";
        case ChildKind::Tones: return "mnuToneTips";
        case ChildKind::Weather: return "mnuTVChannel";
    }
    return "";
}

// The key each editor's item carries in the tree's Qt::UserRole data; the OpenEditor action
// compares it to find the item to click.
const char* treeKeyOf(ChildKind kind) {
    switch (kind) {
        case ChildKind::Channel: return "N1";
        case ChildKind::Options: return "N2";
        case ChildKind::Tones: return "N12";
        case ChildKind::Weather: return "N13";
    }
    return "";
}

// Turns an action parameter into an editor kind, for example kindOf(6) is kKinds[2], Tones, and
// kindOf(4) wraps back to Channel.
ChildKind kindOf(int n) { return kKinds[static_cast<std::size_t>(n % 4)]; }

// A document the editors show as it is: random, with the weather settings (values the
// radio carries along, which a file may hold out of the lists' range) brought to entries
// of their lists, as the weather window would store them on opening.
Document fixtureDocument(unsigned seed) {
    // The random document is then adjusted field by field; each weather setting is brought below
    // its list's entry count by the remainder, so with 3 entries a stored 7 becomes 1.
    Document doc = test::RandomDocument(seed);
    for (const WeatherSetting s : {WeatherSetting::Alert, WeatherSetting::Scan, WeatherSetting::Vfo,
                                   WeatherSetting::Display, WeatherSetting::Sql}) {
        const auto entries = static_cast<int16_t>(WeatherSettingEntries(s, kEnglish).size());
        int16_t& field = WeatherSettingField(doc.Settings, s);
        field = static_cast<int16_t>(field % entries);
    }
    return doc;
}

// Equal but for the window fields and what saving sets in the live document (the save
// question of a read or write may save it): the model record and the data version.
bool sameButSaved(const Document& before, const Document& after) {
    // The window fields are left to SameEdits; the copy only takes over the two saved values from
    // after, so any other difference still fails the comparison.
    Document expected = before;
    expected.Settings.Model = after.Settings.Model;
    expected.Settings.DataVersion = after.Settings.DataVersion;
    return SameEdits(expected, after);
}

// Binary mode keeps the bytes exactly as given, with no newline translation, which the radio
// images and the deliberately broken data file need.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Starts no other software version: the version question's Yes is told that it failed.
class RefusingLauncher : public ProcessLauncher {
public:
    // Returning false reports the start as failed, and exitNow does nothing, so the program keeps
    // running under the driver after any answer to the version question.
    bool startDetached(const std::string&) override { return false; }
    void exitNow(int) override {}
};

// A quiet Dialogs for saving the fixtures.
class Silent : public Dialogs {
public:
    // Every message is answered with Cancel and every file chooser returns nothing, so the helper
    // contexts in prepareFiles save without waiting on anyone.
    Answer message(const MessageRequest&) override { return Answer::Cancel; }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

// Figures from one census. objects stays -1 when objects are not being counted, and finish then
// skips the object comparison; fds maps each open descriptor number to its text, and classes
// counts live objects by class name.
struct Figures {
    long objects = -1;
    long widgets = 0;
    std::map<int, std::string> fds;
    std::map<std::string, long> classes;
};

// How the simulated radio and its line behave in one read or write.
struct Line {
    // name appears in failure texts and the log; args are appended to the simulator's command line
    // after the memory, save and idle-exit options.
    const char* name;
    std::vector<std::string> args;
};

// Picks the line's behaviour by kind % 16, so four of every sixteen values (0 to 3) give a clean
// line. detail seeds the noise and loss and places the cut-off and the corrupt block; for example
// kind 31 gives 15 and detail 3400 gives 3400 % 1692 + 1 = 17 for --unplug-after, while kind 6
// with detail 1700 gives 8 * 16 = 128 for --corrupt-block.
Line lineFor(int kind, int detail) {
    const std::string seed = std::to_string(detail);
    switch (kind % 16) {
        case 0:
        case 1:
        case 2:
        case 3: return {"clean", {}};
        case 12: return {"an echoing cable", {"--echo"}};
        case 13: return {"a noisy line", {"--noise", seed + ":0.05"}};
        case 14: return {"bytes in bursts", {"--burst", "3"}};
        case 15: return {"the adapter pulled out", {"--unplug-after", std::to_string(detail % 1692 + 1)}};
        case 4: return {"a reply lost now and then", {"--loss", seed + ":0.2"}};
        case 5: return {"slow replies", {"--delay", "2"}};
        case 6: return {"a corrupt block", {"--corrupt-block", std::to_string(detail % 1692 * 16)}};
        case 7: return {"the first PROGRAM unanswered", {"--fail-first-program"}};
        case 8: return {"no answer to END", {"--no-end-ack"}};
        case 9: return {"no radio on the line", {"--loss", seed + ":100"}};
        case 10: return {"another model", {"--model", "ZB9999X"}};
        default: return {"another firmware version", {"--version", "V200"}};
    }
}

// The name of a step that no editor named.
constexpr std::string_view kGeneralStep = "Edit";

// A key no keyboard has: it carries a menu entry's action into the program (see carry).
constexpr Qt::Key kCarrierKey = Qt::Key_F35;

// Event filter on the main window. A carrier key press runs the pending function once and is
// swallowed; every other press or release of that key is swallowed too, so the program itself
// never sees the carrier key.
class Carrier : public QObject {
public:
    // Set by carry() for the length of one key click and cleared again right after.
    std::function<void()> chosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == kCarrierKey && chosen) {
            // The member is emptied before the call, so a carrier key sent again from inside the
            // function cannot run the same function a second time.
            std::exchange(chosen, nullptr)();
            return true;
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == kCarrierKey)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Holds one running copy of the program for one run. perform executes an action and checks the
// state after it, finish runs the end-of-run checks, and the destructor takes the program down
// before the run's outcome is returned.
class Driver {
public:
    // dialogs_ is built from prepareFiles, which writes into scratch_.path(); this works because
    // scratch_ is declared before dialogs_ and is therefore constructed first.
    explicit Driver(const Options& options) : o_(options), dialogs_(prepareFiles()) {
        // A default QSettings addresses the store named by the organization and application, so
        // both names must be set before the clear on the next line.
        if (QCoreApplication::organizationName().isEmpty()) QCoreApplication::setOrganizationName("RV38");
        if (QCoreApplication::applicationName().isEmpty()) QCoreApplication::setApplicationName("RV38");
        // Placement and recent files from an earlier run would place the window elsewhere.
        QSettings().clear();
        test::InstallObjectCount();
        guarded_ = qobject_cast<GuardedApplication*>(QCoreApplication::instance());
        // Each fault caught at the event boundary is appended here, and perform and finish report
        // the first one in the list.
        if (guarded_) guarded_->setReporter([this](const std::string& what) { faults_.push_back(what); });
        // The program runs in the scratch folder, answers its dialogs through dialogs_ and gets
        // the refusing launcher, so the version question can never start another program.
        program_ = std::make_unique<test::InstalledProgram>(scratch_.path(), o_.stage, dialogs_,
                                                            test::InstalledProgram::Setup{true, &launcher_});
        // Needed by carry(): without this filter the carrier key would reach the window as an
        // ordinary key and no function would run.
        program_->window->installEventFilter(&carrier_);
        AppContext& app = *program_->app;
        // A history made empty by New, Open or a read is where undo all the way must lead.
        auto shown = app.historyChanged;
        // The earlier hook is kept and called first. historyReset_ is only set here, never
        // cleared; perform clears it before each action. The null checks cover calls made while
        // the program is being torn down.
        app.historyChanged = [this, shown] {
            if (shown) shown();
            if (!program_ || !program_->app) return;
            const UndoHistory& h = program_->app->History;
            if (h.UndoCount() == 0 && h.RedoCount() == 0) historyReset_ = true;
        };
        // The document that undo all the way must give back, unless the history was reset or cut
        // short later in the run.
        start_ = app.Live;
        // Single shot so that unstick decides whether to re-arm it; perform starts it before each
        // action and stops it after.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] { unstick(); });
    }

    // Order matters here: the dialogs are told first, the watchdog is stopped, and the history
    // hook is dropped because it captures this. Then the program is destroyed and the queue
    // drained. Last, the reporter is replaced, because the current one writes into faults_, which
    // dies with this object.
    ~Driver() {
        dialogs_.closing();
        watchdog_.stop();
        if (program_) program_->app->historyChanged = nullptr;
        program_.reset();
        test::InstalledProgram::Settle();
        if (guarded_) {
            guarded_->setReporter([](const std::string& what) {
                std::fprintf(stderr, "fault outside a monkey run: %s\n", what.c_str());
            });
        }
    }

    // The state before the action is recorded, the action runs under the watchdog, and then the
    // queue is drained, popups are closed and the main window is made active again. After that the
    // checks run in a fixed order and the first failure wins: faults, a stuck modal window, the
    // action's own problem, focus, step name, not numeric, editors, unasked changes, range and
    // round trip. Failures carry the action's index.
    std::optional<Failure> perform(int index, Action& action, Outcome& out) {
        AppContext& app = *program_->app;
        if (o_.log) std::fprintf(o_.log, "%5d %s\n", index, Describe(action).c_str());
        dialogs_.begin(action);
        const Document before = app.Live;
        const bool pending = EditPending(window());
        const std::size_t steps = app.History.UndoCount();
        historyReset_ = false;
        stuck_.clear();
        const bool slow =
            action.kind == Act::ReadRadio || action.kind == Act::WriteRadio || action.kind == Act::WriteSeveral;
        // Radio actions get 240 s before unstick closes a modal window; every other action gets 30
        // s.
        watchdog_.start(slow ? 240000 : 30000);
        std::optional<Problem> problem = execute(action, out);
        watchdog_.stop();
        settle();
        closePopups();
        keepActive();
        // Counts the actions that left the live document different in any field, window fields
        // included.
        if (!(app.Live == before)) ++out.changed;
        if (o_.log) {
            // Only the first line of each message is logged, so a multi-line text stays on one log
            // line.
            for (std::size_t i = 0; i < dialogs_.seen.size(); ++i) {
                const std::string& shown = dialogs_.seen[i].text;
                std::fprintf(o_.log, "        asked: %s\n", shown.substr(0, shown.find('\n')).c_str());
            }
            if (!action.replies.empty()) std::fprintf(o_.log, "        answered: %s\n", Describe(action).c_str());
            if (!(app.Live == before))
                std::fprintf(o_.log, "        changed: %s\n", DocumentDifference(before, app.Live).c_str());
            const StepName* top = app.History.UndoName();
            std::fprintf(o_.log, "        %zu steps%s%s%s\n", app.History.UndoCount(), top ? ", the last: " : "",
                         top ? top->english.c_str() : "", EditPending(window()) ? "; an edit is open" : "");
        }

        // Every failure from this action carries the action's index, so Run can cut the list right
        // after it.
        const auto fail = [index](std::string check, std::string what) {
            return Failure{std::move(check), std::move(what), index};
        };
        if (!faults_.empty()) return fail("exception", "caught at the event boundary: " + faults_.front());
        if (!stuck_.empty()) return fail("modal window", stuck_);
        if (problem && wanted(problem->check)) return fail(problem->check, problem->what);
        // Only a pending edit is stored when the focus moves on.
        if (movesFocusOnly(action) && !pending && !SameEdits(before, app.Live) && wanted("focus"))
            return fail("focus", "moving the focus changed the document: " + DocumentDifference(before, app.Live));
        // Each step says what the user did ("Undo Channel 7 frequency"), not just "Undo Edit".
        if (app.History.UndoCount() > steps && app.History.UndoName() &&
            app.History.UndoName()->english == kGeneralStep && wanted("step name"))
            return fail("step name", "the action made a step without a name of its own");
        // The scripted dialogs record each message shown; seeing this one at all during the action
        // counts as a failure.
        if (dialogs_.saw(Msg::NotNumeric) && wanted("not numeric"))
            return fail("not numeric", "a stored frequency was shown as no number");
        // CheckEditors gets onlyCheck itself, so it is not wrapped in wanted() like the checks
        // around it.
        if (auto p = CheckEditors(*program_->window, app, o_.onlyCheck)) return fail(p->check, p->what);
        // Actions that may switch a group off or change a mode on their own are exempt from the
        // unasked-changes check; for a CheckBox action the check is told so through its last
        // argument.
        if (!choosesGroupsOrModes(action.kind)) {
            if (auto p = CheckUnaskedChanges(before, app.Live, action.kind == Act::CheckBox); p && wanted(p->check))
                return fail(p->check, p->what);
        }
        if (wanted("in range")) {
            if (auto p = CheckInRange(app.Live)) return fail(p->check, p->what);
        }
        // Only a reset that still holds at the end of the action counts: both stacks must be empty
        // now as well. The new empty history becomes the new starting point, and any earlier cut
        // is forgotten.
        if (historyReset_ && app.History.UndoCount() == 0 && app.History.RedoCount() == 0) {
            start_ = app.Live;
            trimmed_ = false;
        }
        // From the moment the undo count reaches kHistorySteps, the run treats the history as
        // possibly cut short, and finish skips the comparison with start_ until the next reset.
        if (app.History.UndoCount() >= kHistorySteps) trimmed_ = true;
        // With roundTripEvery 10 the round trip runs after the actions with index 9, 19, 29 and so
        // on; a value of 0 or less turns it off.
        if (o_.roundTripEvery > 0 && (index + 1) % o_.roundTripEvery == 0 && wanted("round trip")) {
            if (auto p = CheckRoundTrip(app, scratch_.path())) return fail(p->check, p->what);
        }
        return std::nullopt;
    }

    // The checks at the end of the run.
    std::optional<Failure> finish(Outcome& out) {
        AppContext& app = *program_->app;
        // A plain action so the scripted dialogs start a fresh record for the closing steps below.
        Action last{Act::WindowMenu, {}, {}, 0, {}};
        dialogs_.begin(last);
        // Every editor is closed first, so the history checks below run with no editor open.
        menu("mnuCloseAll");
        settle();
        if (!faults_.empty()) return Failure{"exception", "caught at the event boundary: " + faults_.front(), -1};
        // A key that changes nothing, as a user's input: what is not yet a step becomes one.
        QTest::keyClick(&window(), Qt::Key_Shift);
        settle();
        // The sequence is: redo what lies ahead to reach the newest step, undo everything and
        // compare with start_, redo everything and compare with the newest step, then undo the
        // same count as before and compare with where the run ended.
        if (wanted("undo all") || wanted("redo all")) {
            const auto step = [this](const char* name) {
                menu(name);
                settle();
            };
            // end is the state the run stopped at and ahead is how many redo steps lay beyond it;
            // both are restored by the last loop.
            const Document end = app.Live;
            const std::size_t ahead = app.History.RedoCount();
            for (std::size_t i = 0; i < ahead; ++i) step("mnuRedo");
            const Document newest = app.Live;
            // The bound of twice kHistorySteps ends the loop even if CanUndo never turns false.
            for (std::size_t i = 0; i < 2 * kHistorySteps && app.History.CanUndo(); ++i) step("mnuUndo");
            // Saving may have set the model record since: no edit of the user's takes it back.
            if (!trimmed_ && wanted("undo all") && !sameButSaved(start_, app.Live))
                return Failure{"undo all",
                               "undo all the way gives another document than the history started from: " +
                                   DocumentDifference(start_, app.Live),
                               -1};
            // Redo all the way back up; the result must match newest, which was taken after only
            // the steps that lay ahead.
            for (std::size_t i = 0; i < 2 * kHistorySteps && app.History.CanRedo(); ++i) step("mnuRedo");
            if (wanted("redo all") && !SameEdits(newest, app.Live))
                return Failure{"redo all",
                               "redo all the way gives another document than the newest step: " +
                                   DocumentDifference(newest, app.Live),
                               -1};
            // Undo the same number of steps that were redone first, which must land on end again.
            for (std::size_t i = 0; i < ahead; ++i) step("mnuUndo");
            if (wanted("redo all") && !SameEdits(end, app.Live))
                return Failure{"redo all",
                               "undo and redo all the way, then back to where the run ended, give "
                               "another document: " +
                                   DocumentDifference(end, app.Live),
                               -1};
        }
        if (!faults_.empty()) return Failure{"exception", "caught at the event boundary: " + faults_.front(), -1};
        // Runs only when some Census action earlier in the run set a baseline. For example, a
        // baseline of 5000 objects, 5300 now and objectGrowth 200 gives 300 > 200, which is
        // reported together with the per-class change.
        if (baseline_ && wanted("growth")) {
            const Figures now = census();
            out.figures = figuresText(*baseline_, now);
            std::string grew;
            if (now.objects >= 0 && baseline_->objects >= 0 && now.objects - baseline_->objects > o_.objectGrowth)
                grew += "objects " + std::to_string(baseline_->objects) + " -> " + std::to_string(now.objects) + "\n" +
                        test::ClassChange(baseline_->classes, now.classes);
            if (now.widgets - baseline_->widgets > o_.widgetGrowth)
                grew += "widgets " + std::to_string(baseline_->widgets) + " -> " + std::to_string(now.widgets) + "\n";
            // Descriptor growth is compared as a count; the change lists which descriptors opened
            // or closed.
            if (static_cast<long>(now.fds.size() - baseline_->fds.size()) > o_.descriptorGrowth)
                grew += "descriptors " + std::to_string(baseline_->fds.size()) + " -> " +
                        std::to_string(now.fds.size()) + "\n" + test::DescriptorChange(baseline_->fds, now.fds);
            if (!grew.empty()) return Failure{"growth", "grew from the census after the warm-up:\n" + grew, -1};
        }
        return std::nullopt;
    }

private:
    // Fills the scratch folder's files directory: three saved documents doc1 to doc3 from seeds
    // 101 to 103, a broken data file, two channel lists from seeds 104 and 105, and one list that
    // must be refused. Two directories are named like data and list files. The returned dialogs
    // are pointed at this folder and at the factory file path under base.
    MonkeyDialogs prepareFiles() {
        const fs::path files = scratch_.path() / "files";
        fs::create_directories(files / "folder.dat");
        fs::create_directories(files / "folder.csv");
        // One silent dialogs object serves all three helper contexts, so saving the fixtures asks
        // nothing.
        Silent silent;
        for (int i = 1; i <= 3; ++i) {
            AppContext maker(silent, AppPaths{});
            maker.Live = fixtureDocument(100u + static_cast<unsigned>(i));
            maker.CurrentFileName = (files / ("doc" + std::to_string(i) + ".dat")).string();
            SaveDataFile(maker);
        }
        // Not a document: a data file's start and then noise.
        std::string bad = "V300";
        // The broken file is the four-character start followed by 300 letters cycling from A to Z,
        // 304 bytes in all.
        for (int i = 0; i < 300; ++i) bad += static_cast<char>('A' + i % 26);
        writeFile(files / "bad.dat", bad);
        writeFile(files / "fix1.csv", ExportChannelsCsv(fixtureDocument(104)));
        writeFile(files / "fix2.csv", ExportChannelsCsv(fixtureDocument(105)));
        // A channel list with one frequency no band has: refused whole.
        std::string refused = ExportChannelsCsv(fixtureDocument(106));
        // row is the start of the first line after the header. Three commas on from there is the
        // fourth field, which is replaced up to its closing comma; for example "a,b,c,146.5200,x"
        // becomes "a,b,c,99.5000,x".
        const std::size_t row = refused.find('\n') + 1;
        std::size_t field = row;
        for (int k = 0; k < 3; ++k) field = refused.find(',', field) + 1;
        refused.replace(field, refused.find(',', field) - field, "99.5000");
        writeFile(files / "refused.csv", refused);
        // The file choosers the dialogs answer with are drawn from this folder; the factory path
        // is where the program's base files live in the scratch folder.
        FileChoices choices;
        choices.folder = files;
        choices.factory = scratch_.path() / "base" / "V300" / "Init" / "ZB7171M_New.dat";
        return MonkeyDialogs(std::move(choices));
    }

    // Actions that only move the focus or the current cell: a click on a cell, a click
    // that pastes nothing, Tab and Shift+Tab.
    static bool movesFocusOnly(const Action& a) {
        if (a.kind == Act::GridClick || a.kind == Act::PasteClick) return true;
        // The key is taken from the same table the KeyPress action uses, so only Tab and Shift+Tab
        // key presses count as focus moves.
        return a.kind == Act::KeyPress && (keyOf(a) == Qt::Key_Tab || keyOf(a) == Qt::Key_Backtab);
    }

    // Actions that may switch a group off or change a channel's mode themselves: a list
    // chosen, a key to whatever has the focus, another document or the history.
    static bool choosesGroupsOrModes(Act kind) {
        switch (kind) {
            case Act::FileNew:
            case Act::FileOpen:
            case Act::ReadRadio:
            case Act::Undo:
            case Act::Redo:
            case Act::ImportCsv:
            case Act::FillPlan:
            case Act::ListChoice:
            case Act::KeyPress: return true;
            default: return false;
        }
    }

    // The action's first parameter picks one of 19 keys, for example 27 % 19 = 8 gives Tab and 40
    // % 19 = 2 gives Left.
    static Qt::Key keyOf(const Action& a) {
        constexpr Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Left,   Qt::Key_Right,
                                    Qt::Key_PageUp, Qt::Key_PageDown,  Qt::Key_Home,   Qt::Key_End,
                                    Qt::Key_Tab,    Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Escape,
                                    Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_1,
                                    Qt::Key_5,      Qt::Key_Period,    Qt::Key_A};
        return keys[static_cast<std::size_t>(a.p[0]) % std::size(keys)];
    }

    // An empty onlyCheck runs every check; otherwise only the check with exactly that name runs.
    bool wanted(const std::string& check) const { return o_.onlyCheck.empty() || o_.onlyCheck == check; }

    static void settle() { test::InstalledProgram::Settle(); }

    // A list left open is closed with Escape.
    static void closePopups() {
        // At most five popups, for lists opened from inside others. Escape goes to the popup's
        // focus widget, and a popup that is still the active one after that is closed directly.
        for (int i = 0; i < 5; ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup) return;
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            settle();
            if (QApplication::activePopupWidget() == popup) popup->close();
        }
    }

    // The main window is the active one again once a list's pop-up or a window of its own
    // closed, as the window system makes it (off screen nobody does).
    void keepActive() {
        // Nothing is done while a modal window is open, so the dialog keeps the activation it has.
        if (window().isActiveWindow() || QApplication::activeModalWidget()) return;
        window().activateWindow();
        // If the window is not active within one second the driver goes on without draining the
        // queue.
        if (!QTest::qWaitForWindowActive(&window(), 1000)) return;
        settle();
    }

    // A modal window still open long after its action began: nobody would ever close it.
    void unstick() {
        // Only the first stuck window's class is recorded. A dialog is rejected, which ends its
        // event loop; other widgets are closed. The timer is re-armed at one second, so a window
        // that opens in its place is closed as well.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (stuck_.empty()) stuck_ = std::string("a modal window stayed open: ") + modal->metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        watchdog_.start(1000);
    }

    // The program's main window; valid only while program_ is alive.
    frmMain& window() { return *program_->window; }
    QAction* entry(const char* name) { return window().entry(name); }

    // Runs `chosen` inside a key press of the window system, as a click on a menu entry runs
    // its action: the program takes what it changed as one step when the input ends.
    void carry(std::function<void()> chosen) {
        // The function is cleared again after the key click, so one the filter never ran cannot
        // fire on a later carrier key.
        carrier_.chosen = std::move(chosen);
        QTest::keyClick(&window(), kCarrierKey);
        carrier_.chosen = nullptr;
    }
    // The focus moved to a control as by the Tab key.
    void focus(QWidget* control) {
        // Run inside the carrier so the focus change counts as the user's input.
        carry([control] { control->setFocus(Qt::TabFocusReason); });
    }
    // The entry is triggered from inside the carrier key press, so the program treats what it
    // changes as one step of input.
    void menu(const char* name) {
        QAction* action = entry(name);
        carry([action] { action->trigger(); });
    }
    QMdiArea* area() { return window().findChild<QMdiArea*>("mdiArea"); }
    // Falls back to the main window when no widget has the focus, so key clicks always have a
    // receiver.
    QWidget* focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &window();
    }

    // A toolbar button clicked as the user clicks it; false when the toolbar is hidden.
    bool clickButton(const char* key) {
        // The button is found through the action the window registers under the key, and then the
        // widget the toolbar shows for that action. A missing toolbar, a missing action or a
        // hidden button all give false, and callers then use the menu instead.
        auto* bar = window().findChild<QToolBar*>("tbToolBar");
        QWidget* button = bar ? bar->widgetForAction(window().button(QString::fromUtf8(key))) : nullptr;
        if (!button || !button->isVisible()) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // The editors' frames from the bottom of the stack to the top, each where it stands in
    // the frame area. A wheel turned over the area scrolls them all alike, which is no move;
    // minimized frames line up along the area's lower edge wherever that is, so only that
    // they are minimized counts.
    std::vector<std::pair<QMdiSubWindow*, QRect>> framesInOrder() {
        // The area's scroll offset is added to each frame's geometry. For example a frame at 10,20
        // with the area scrolled by 0,50 is recorded at 10,70.
        const QPoint scrolled(area()->horizontalScrollBar()->value(), area()->verticalScrollBar()->value());
        std::vector<std::pair<QMdiSubWindow*, QRect>> frames;
        for (QMdiSubWindow* sub : area()->subWindowList(QMdiArea::StackingOrder))
            frames.emplace_back(sub, sub->isMinimized() ? QRect() : sub->geometry().translated(scrolled));
        return frames;
    }

    // One entry per frame, separated by commas, of the form "name x,y wxh"; minimized frames show
    // an empty rectangle.
    static std::string framesText(const std::vector<std::pair<QMdiSubWindow*, QRect>>& frames) {
        std::string out;
        for (const auto& [sub, at] : frames) {
            out += (out.empty() ? "" : ", ") +
                   (sub->widget() ? sub->widget()->objectName().toStdString() : std::string("(empty)")) + " " +
                   std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(at.width()) + "x" +
                   std::to_string(at.height());
        }
        return out;
    }

    QMdiSubWindow* frameOf(QWidget* editor) {
        // Each editor sits directly inside its frame, so the parent widget is the frame; a null
        // editor or any other parent gives null.
        return editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
    }

    // The editor, opened from the Edit menu when it is not open, brought to the front and
    // out of its minimized frame, as the user clicks on a window to work in it.
    template <class W>
    W* editor(ChildKind kind) {
        // The editor is opened through its menu entry only when the window has none of this kind
        // open yet.
        if (!window().childWindow(kind)) {
            menu(menuEntryOf(kind));
            settle();
        }
        auto* w = qobject_cast<W*>(window().childWindow(kind));
        if (QMdiSubWindow* frame = frameOf(w)) {
            // Restoring and raising the frame run inside the carrier, as a click on the frame
            // would.
            carry([this, frame] {
                if (frame->isMinimized()) frame->showNormal();
                area()->setActiveSubWindow(frame);
            });
            settle();
        }
        return w;
    }

    // The cell is scrolled into view first, so its visual rectangle lies inside the viewport
    // before the click lands on its center.
    static void clickCell(QTableWidget* grid, int row, int column, bool twice) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        // A double click is a click and then the second press, which the view takes as the double.
        if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // A choice in a list, the ways a user makes one.
    void choose(QComboBox* list, int way, int value) {
        // The way is taken modulo 6: 0 and 1 are keys with the focus, 2 is the wheel with the
        // focus, 3 is the wheel without it, 4 opens the list and clicks an entry, and 5 types a
        // first character. In the key table Down appears twice among seven entries.
        switch (way % 6) {
            case 0:
            case 1: {
                focus(list);
                const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Down,     Qt::Key_Up,    Qt::Key_Home,
                                        Qt::Key_End,  Qt::Key_PageDown, Qt::Key_PageUp};
                QTest::keyClick(list, keys[value % 7]);
                return;
            }
            case 2:
                focus(list);
                // 120 is one notch of the wheel; odd values turn it one way and even values the
                // other.
                test::Wheel(list, value % 2 ? 120 : -120);
                return;
            case 3:
                // Over a list without the focus the wheel scrolls the window, not the list.
                test::Wheel(list, value % 2 ? 120 : -120);
                return;
            case 4: {
                if (list->count() == 0) return;
                // The list opens under a click, which gives it the focus.
                QTest::mouseClick(list, Qt::LeftButton);
                QAbstractItemView* view = list->view();
                if (!view->isVisible()) return;
                // The entry is chosen by the value, for example value 11 in a list of 4 picks
                // entry 3.
                const QModelIndex index = view->model()->index(value % list->count(), list->modelColumn());
                view->scrollTo(index);
                // Over the list and onto the entry, then a click. A list that opened under the
                // mouse takes a click only once the mouse moved on, or after a double-click
                // time: the user waits and clicks again.
                for (int attempt = 0; attempt < 2 && view->isVisible(); ++attempt) {
                    if (attempt > 0) QTest::qWait(QApplication::doubleClickInterval() + 20);
                    const QRect area = view->viewport()->rect();
                    // Where the entry shows: its rectangle may reach past the list's edge.
                    const QPoint at = view->visualRect(index).intersected(area).center();
                    // The mouse first goes to the opposite half of the list's viewport and then
                    // onto the entry, so the list sees a real move before the click.
                    const QPoint away = at.y() > area.height() / 2 ? area.topLeft() : area.bottomRight();
                    QTest::mouseMove(view->viewport(), away);
                    QTest::mouseMove(view->viewport(), at);
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                }
                // A list that is still open after two tries is closed with Escape, so no popup is
                // left for the next action.
                if (view->isVisible()) QTest::keyClick(view, Qt::Key_Escape);
                return;
            }
            default: {
                // Typing an entry's first character.
                focus(list);
                // Sixteen characters, picked by value % 16.
                const char keys[] = "0123456789AMUFOD";
                QTest::keyClick(list, keys[value % 16]);
                return;
            }
        }
    }

    // Types a text key by key, as the keyboard sends it (QTest::keyClicks knows ASCII only).
    static void type(QWidget* widget, const std::string& text) {
        // Printable ASCII goes through keyClick; any other character is sent as a press and a
        // release with the text and its key code.
        for (const QChar c : QString::fromStdString(text)) {
            if (c.unicode() >= 32 && c.unicode() < 127) {
                QTest::keyClick(widget, static_cast<char>(c.unicode()));
                continue;
            }
            // A letter beyond ASCII has the key code of its capital.
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
        }
    }

    static void typeInto(QLineEdit* box, const std::string& text) {
        // Selecting all and then Backspace empties the box first, so the typed text replaces what
        // it held instead of adding to it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        type(box, text);
    }

    // Only the lists shown and enabled in the editor are returned, so choose never works a list
    // the user could not reach.
    std::vector<QComboBox*> listsShown(QWidget* editor) {
        std::vector<QComboBox*> lists;
        if (!editor) return lists;
        for (QComboBox* list : editor->findChildren<QComboBox*>()) {
            if (list->isVisible() && list->isEnabled()) lists.push_back(list);
        }
        return lists;
    }

    // The figures are always taken in the same state, with every editor closed and then each of
    // the four opened once, so a baseline and a later census compare like with like.
    Figures census() {
        menu("mnuCloseAll");
        settle();
        for (const ChildKind kind : kKinds) menu(menuEntryOf(kind));
        settle();
        Figures f;
        // -1 marks that no objects were counted, and finish then skips the object comparison.
        f.objects = test::CountingObjects() ? test::LiveObjectCount() : -1;
        if (test::CountingObjects()) f.classes = test::LiveObjectClasses();
        f.widgets = QApplication::allWidgets().size();
        f.fds = test::OpenDescriptors();
        return f;
    }

    // A summary of both censuses for the outcome, whether or not anything grew.
    static std::string figuresText(const Figures& a, const Figures& b) {
        return "objects " + std::to_string(a.objects) + " -> " + std::to_string(b.objects) + ", widgets " +
               std::to_string(a.widgets) + " -> " + std::to_string(b.widgets) + ", descriptors " +
               std::to_string(a.fds.size()) + " -> " + std::to_string(b.fds.size());
    }

    // Dispatches on the action kind; the parameters p[0] to p[3] choose among the ways a user does
    // the same thing. Actions with a check of their own return a Problem, and the others return
    // nothing and are judged by perform.
    std::optional<Problem> execute(Action& a, Outcome& out) {
        const auto& p = a.p;
        switch (a.kind) {
            case Act::FileNew:
                // 0 uses the menu; 1 clicks the toolbar button and falls through to Ctrl+N when
                // the toolbar is hidden; 2 uses Ctrl+N; 3 uses the other menu entry.
                switch (p[0] % 4) {
                    case 0: menu("mnuFileNew"); break;
                    case 1:
                        if (clickButton("新建")) break;
                        [[fallthrough]];
                    case 2: QTest::keyClick(focused(), Qt::Key_N, Qt::ControlModifier); break;
                    default: menu("MnuInitial"); break;
                }
                return std::nullopt;
            case Act::FileOpen:
                switch (p[0] % 3) {
                    case 0: menu("mnuFileOpen"); break;
                    case 1:
                        if (clickButton("打开")) break;
                        [[fallthrough]];
                    default: QTest::keyClick(focused(), Qt::Key_O, Qt::ControlModifier); break;
                }
                return std::nullopt;
            case Act::FileSave:
                // Even values use the menu; odd values click the toolbar button, or use the menu
                // when the button is hidden.
                if (p[0] % 2 == 0 || !clickButton("保存")) menu("mnuFileSave");
                return std::nullopt;
            case Act::FileSaveAs: menu("mnuFileSaveAs"); return std::nullopt;
            case Act::ExportCsv: menu("mnuFileExportCsv"); return std::nullopt;
            case Act::ImportCsv: menu("mnuFileImportCsv"); return std::nullopt;
            case Act::Undo:
                switch (p[0] % 3) {
                    case 0: QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier); break;
                    case 1: menu("mnuUndo"); break;
                    default:
                        if (!clickButton("Undo")) menu("mnuUndo");
                        break;
                }
                return std::nullopt;
            case Act::Redo:
                // Four ways: Ctrl+Y, Ctrl+Shift+Z, the menu entry, and the toolbar button with the
                // menu as fallback.
                switch (p[0] % 4) {
                    case 0: QTest::keyClick(focused(), Qt::Key_Y, Qt::ControlModifier); break;
                    case 1: QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
                    case 2: menu("mnuRedo"); break;
                    default:
                        if (!clickButton("Redo")) menu("mnuRedo");
                        break;
                }
                return std::nullopt;
            case Act::Language: return language(p[0], p[1]);
            case Act::ReadRadio: return read(a, out);
            case Act::WriteRadio: return write(a, out);
            case Act::WriteSeveral: return writeSeveral(a, out);
            case Act::FillPlan: return fillPlan(p);
            // With an odd p[1] and the tree shown, the tree item whose key matches the kind is
            // clicked. Otherwise, or when no item matches, the Edit menu entry opens the editor.
            case Act::OpenEditor: {
                const ChildKind kind = kindOf(p[0]);
                auto* tree = window().findChild<QTreeWidget*>("TreeView1");
                QTreeWidgetItem* root = tree ? tree->topLevelItem(0) : nullptr;
                if (p[1] % 2 == 1 && root && tree->isVisible()) {
                    for (int i = 0; i < root->childCount(); ++i) {
                        QTreeWidgetItem* item = root->child(i);
                        if (item->data(0, Qt::UserRole).toString() != treeKeyOf(kind)) continue;
                        tree->scrollToItem(item);
                        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                        return std::nullopt;
                    }
                }
                menu(menuEntryOf(kind));
                return std::nullopt;
            }
            // Nothing happens when that editor is not open. The editor's own close button is found
            // by its type; p[1] % 3 chooses the button, the frame's close, or the system menu
            // entry.
            case Act::CloseEditor: {
                QWidget* w = window().childWindow(kindOf(p[0]));
                QMdiSubWindow* frame = frameOf(w);
                if (!frame) return std::nullopt;
                QPushButton* close = nullptr;
                if (auto* e = qobject_cast<frmCommChInfo*>(w)) close = e->CommandClose;
                if (auto* e = qobject_cast<FrmOptFeatures*>(w)) close = e->CommandClose;
                if (auto* e = qobject_cast<FrmToneTips*>(w)) close = e->CommandClose;
                if (auto* e = qobject_cast<FrmTVCH*>(w)) close = e->CommandClose;
                switch (p[1] % 3) {
                    case 0:
                        // A minimized window shows no button to click.
                        if (close && close->isVisible()) {
                            QTest::mouseClick(close, Qt::LeftButton);
                            break;
                        }
                        [[fallthrough]];
                    case 1: carry([frame] { frame->close(); }); break;
                    default: {
                        QAction* closeEntry = nullptr;
                        if (QMenu* menu = frame->systemMenu()) {
                            for (QAction* action : menu->actions()) {
                                // The system menu entry is the one whose shortcut is among the
                                // platform's Close bindings; without such an entry the frame is
                                // closed directly.
                                if (QKeySequence::keyBindings(QKeySequence::Close).contains(action->shortcut()))
                                    closeEntry = action;
                            }
                        }
                        if (closeEntry) carry([closeEntry] { closeEntry->trigger(); });
                        else frame->close();
                    }
                }
                return std::nullopt;
            }
            case Act::FrameState: {
                QMdiSubWindow* frame = frameOf(window().childWindow(kindOf(p[0])));
                if (!frame) return std::nullopt;
                // As the frame's buttons do, clicked.
                carry([frame, state = p[1] % 3] {
                    if (state == 0) frame->showMinimized();
                    else if (state == 1) frame->showMaximized();
                    else frame->showNormal();
                });
                return std::nullopt;
            }
            // Odd values cascade the windows and even values close them all.
            case Act::WindowMenu: menu(p[0] % 2 ? "mnuWindowCascade" : "mnuCloseAll"); return std::nullopt;
            case Act::ViewToggle: {
                const char* entries[] = {"mnuTreeView", "mnuViewToolbar", "mnuViewStatusBar"};
                menu(entries[p[0] % 3]);
                return std::nullopt;
            }
            case Act::BandSwitch:
            case Act::GroupSwitch: {
                auto* w = editor<frmCommChInfo>(ChildKind::Channel);
                // BandSwitch works the channel editor's Combo2 and GroupSwitch works its Combo6,
                // both through choose.
                if (w) choose(a.kind == Act::BandSwitch ? w->Combo2 : w->Combo6, p[0], p[1]);
                return std::nullopt;
            }
            case Act::ChannelCell: return channelCell(a);
            // Even p[0] clicks the channel grid and odd p[0] the weather grid. The row and column
            // come from p[1] and p[2] modulo the grid's size, and a hidden column is skipped.
            case Act::GridClick: {
                QTableWidget* grid = nullptr;
                if (p[0] % 2 == 0) {
                    if (auto* w = editor<frmCommChInfo>(ChildKind::Channel)) grid = w->MSFlexGrid1;
                } else if (auto* w = editor<FrmTVCH>(ChildKind::Weather)) {
                    grid = w->MSFlexGrid1;
                }
                if (!grid || grid->rowCount() == 0) return std::nullopt;
                const int column = p[2] % grid->columnCount();
                if (grid->isColumnHidden(column)) return std::nullopt;
                clickCell(grid, p[1] % grid->rowCount(), column, false);
                return std::nullopt;
            }
            case Act::WeatherCell: return weatherCell(a);
            case Act::OptionText: return optionText(a);
            // p[0] picks the editor, p[1] picks one of its shown lists, p[2] the way and p[3] the
            // value. The frames and the document are recorded before the choice so both can be
            // compared after it.
            case Act::ListChoice: {
                QWidget* w = nullptr;
                switch (kindOf(p[0])) {
                    case ChildKind::Channel: w = editor<frmCommChInfo>(ChildKind::Channel); break;
                    case ChildKind::Options: w = editor<FrmOptFeatures>(ChildKind::Options); break;
                    case ChildKind::Tones: w = editor<FrmToneTips>(ChildKind::Tones); break;
                    case ChildKind::Weather: w = editor<FrmTVCH>(ChildKind::Weather); break;
                }
                const auto lists = listsShown(w);
                if (lists.empty()) return std::nullopt;
                const auto frames = framesInOrder();
                const Document before = program_->app->Live;
                choose(lists[static_cast<std::size_t>(p[1]) % lists.size()], p[2], p[3]);
                settle();
                // A choice changes values, never where the windows stand: the user's next
                // click must land on the window it was aimed at.
                if (const auto now = framesInOrder(); now != frames)
                    return Problem{"window order", "a choice in " + w->objectName().toStdString() +
                                                       " moved, raised or replaced a window: " + framesText(frames) +
                                                       " -> " + framesText(now)};
                // Only choices in the tone editor get the tone check, which compares the document
                // before and after.
                if (kindOf(p[0]) == ChildKind::Tones) return CheckToneChoice(before, program_->app->Live);
                return std::nullopt;
            }
            // Only shown and enabled boxes are candidates. Even p[1] clicks the box's indicator as
            // the style places it; odd p[1] gives the box the focus and presses Space.
            case Act::CheckBox: {
                auto* w = editor<FrmOptFeatures>(ChildKind::Options);
                if (!w) return std::nullopt;
                std::vector<QCheckBox*> boxes;
                for (QCheckBox* box : w->Check1) {
                    if (box && box->isVisible() && box->isEnabled()) boxes.push_back(box);
                }
                if (boxes.empty()) return std::nullopt;
                QCheckBox* box = boxes[static_cast<std::size_t>(p[0]) % boxes.size()];
                if (p[1] % 2 == 0) {
                    QStyleOptionButton option;
                    option.initFrom(box);
                    const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                    QTest::mouseClick(box, Qt::LeftButton, {}, mark.center());
                } else {
                    focus(box);
                    QTest::keyClick(box, Qt::Key_Space);
                }
                return std::nullopt;
            }
            case Act::ToneTab: {
                auto* w = editor<FrmToneTips>(ChildKind::Tones);
                if (!w) return std::nullopt;
                QTabBar* tabs = w->TabStrip1;
                // Even p[1] clicks the tab that p[0] picks; odd p[1] focuses the tab bar and moves
                // by one with an arrow key.
                if (p[1] % 2 == 0) {
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(p[0] % tabs->count()).center());
                } else {
                    focus(tabs);
                    QTest::keyClick(tabs, p[0] % 2 ? Qt::Key_Right : Qt::Key_Left);
                }
                return std::nullopt;
            }
            case Act::TonePreview: {
                auto* w = editor<FrmToneTips>(ChildKind::Tones);
                // Odd p[0] presses Command2 and even p[0] presses Command1; a disabled button is
                // left alone.
                QPushButton* button = w ? (p[0] % 2 ? w->Command2 : w->Command1) : nullptr;
                if (button && button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
                return std::nullopt;
            }
            case Act::PasteClick: return pasteClick(p[0], p[1]);
            case Act::KeyPress: QTest::keyClick(focused(), keyOf(a)); return std::nullopt;
            case Act::CompareWith: return compare(p);
            // Only the first census becomes the baseline; later ones take the same steps but keep
            // the first figures.
            case Act::Census: {
                const Figures f = census();
                if (!baseline_) baseline_ = f;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // File > Compare With: the choice of a backup (when there are any) and the list of
    // differences are modal windows, operated from inside their own event loops. Comparing
    // leaves the document, and so the history, as it is.
    std::optional<Problem> compare(const std::array<int, 4>& p) {
        // The whole comparison happens inside menu(): the entry opens modal windows whose event
        // loops run the operating function from timers.
        AppContext& app = *program_->app;
        const bool pending = EditPending(window());
        const Document before = app.Live;
        // The function is owned only by this frame, while the timers hold weak pointers. A capture
        // of the owning pointer in itself would keep the function alive for ever; this way, once
        // compare returns, any timer still pending finds nothing and does nothing.
        auto operate = std::make_shared<std::function<void(int)>>();
        std::weak_ptr<std::function<void(int)>> self = operate;
        *operate = [self, p](int tries) {
            auto again = [self](int next) {
                QTimer::singleShot(10, [self, next] {
                    if (auto run = self.lock()) (*run)(next);
                });
            };
            // Polls every 10 ms for up to 100 tries, about one second, for the next modal window.
            // After the source window the count starts again at 0 for the list of differences.
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* source = qobject_cast<FrmCompareSource*>(modal)) {
                QPushButton* buttons[] = {source->CommandCompare, source->CommandFile, source->CommandCancel};
                QTest::mouseClick(buttons[p[0] % 3], Qt::LeftButton);
                again(0);  // the list of differences comes next
            } else if (auto* list = qobject_cast<FrmCompare*>(modal)) {
                // p[1] % 3 clicks Check1 zero, one or two times; p[2] then closes the list by its
                // button or by Escape.
                for (int i = 0; i < p[1] % 3; ++i) QTest::mouseClick(list->Check1, Qt::LeftButton);
                if (p[2] % 2 == 0) QTest::mouseClick(list->CommandClose, Qt::LeftButton);
                else QTest::keyClick(list, Qt::Key_Escape);
            } else if (tries < 100) {
                again(tries + 1);
            }
        };
        QTimer::singleShot(0, [self] {
            if (auto run = self.lock()) (*run)(0);
        });
        menu("mnuFileCompare");
        settle();
        // An edit that was still open may be stored when comparing takes the focus, so the
        // document is compared only when none was pending.
        if (!pending && !sameButSaved(before, app.Live))
            return Problem{"compare", "comparing changed the document: " + DocumentDifference(before, app.Live)};
        return std::nullopt;
    }

    std::optional<Problem> language(int entryChoice, int ending) {
        // The language window is modal: it is answered from inside its own event loop.
        auto operate = std::make_shared<std::function<void(int)>>();
        std::weak_ptr<std::function<void(int)>> self = operate;
        *operate = [self, entryChoice, ending](int tries) {
            auto* dialog = qobject_cast<FrmSetLanguage*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (tries < 100) {
                    QTimer::singleShot(10, [self, tries] {
                        if (auto again = self.lock()) (*again)(tries + 1);
                    });
                }
                return;
            }
            QComboBox* list = dialog->Combo1;
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Home);
            // From the top, the list is moved down entryChoice times modulo its count; std::max
            // keeps the modulo away from zero for an empty list.
            for (int i = 0; i < entryChoice % std::max(1, list->count()); ++i) QTest::keyClick(list, Qt::Key_Down);
            // Four of six endings (0 to 3) press Command1, 4 presses Command2 and 5 presses
            // Escape.
            switch (ending % 6) {
                case 4: QTest::mouseClick(dialog->Command2, Qt::LeftButton); break;
                case 5: QTest::keyClick(dialog, Qt::Key_Escape); break;
                default: QTest::mouseClick(dialog->Command1, Qt::LeftButton); break;
            }
        };
        QTimer::singleShot(0, [self] {
            if (auto run = self.lock()) (*run)(0);
        });
        menu("mnuLanguage");
        return std::nullopt;
    }

    // A radio of its own on a pseudo-terminal, with a memory made from `seed` and the line
    // drawn for the action.
    struct Radio {
        // memory is the radio's starting image, saved is where the simulator writes its memory
        // (the --save option), sim is the running simulator and line describes how the line
        // behaves.
        RadioImage memory;
        fs::path saved;
        std::unique_ptr<test::Simulator> sim;
        Line line;
    };

    // The radio's memory comes from seed 500 + p[1] % 1000, for example p[1] 1234 gives seed 734.
    // The line comes from p[0] and p[1]. A simulator that did not start gives null, and the
    // program's port is pointed at this simulator's device only when it runs.
    std::unique_ptr<Radio> startRadio(const Action& a, const std::string& name = "radio") {
        auto radio = std::make_unique<Radio>();
        radio->memory.Prepare();
        EncodeAll(fixtureDocument(500u + static_cast<unsigned>(a.p[1] % 1000)), radio->memory);
        const fs::path image = scratch_.path() / (name + ".img");
        radio->saved = scratch_.path() / (name + "-saved.img");
        // Any saved file left from an earlier action is removed, so one that exists afterwards was
        // written in this action.
        fs::remove(radio->saved);
        writeFile(image, std::string(radio->memory.bytes.begin(), radio->memory.bytes.end()));
        radio->line = lineFor(a.p[0], a.p[1]);
        std::vector<std::string> args = {"--memory",    image.string(), "--save", radio->saved.string(),
                                         "--idle-exit", "300"};
        args.insert(args.end(), radio->line.args.begin(), radio->line.args.end());
        radio->sim = std::make_unique<test::Simulator>(o_.simulator, args, scratch_.path() / (name + "-sim.log"));
        if (!radio->sim->running()) return nullptr;
        program_->app->port.portName = radio->sim->device();
        return radio;
    }

    // Escape on the progress window partway through, as a hand would, when p3 says so.
    static void stopPartway(const Action& a) {
        // One action in four, when p[3] % 4 is 0, presses Escape after 20 + p[1] % 400 ms; for
        // example p[1] 1234 gives 54 ms.
        if (a.p[3] % 4 != 0) return;
        QTimer::singleShot(20 + a.p[1] % 400, [] {
            if (auto* w = qobject_cast<FrmProgress*>(QApplication::activeModalWidget())) {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
    }

    // After a read or write the program's port must be closed and its exchange engine stopped;
    // check names the failure.
    std::optional<Problem> portClosed(const char* check) {
        if (program_->link->isOpen()) return Problem{check, "the port is still open"};
        if (program_->link->engine().running()) return Problem{check, "the exchange still runs"};
        return std::nullopt;
    }

    // Only the first kTransferEnd bytes are compared; radio bytes shorter than that never match.
    static bool sameMemory(const std::vector<uint8_t>& radio, const RadioImage& image) {
        return radio.size() >= memmap::kTransferEnd &&
               std::equal(radio.begin(), radio.begin() + static_cast<std::ptrdiff_t>(memmap::kTransferEnd),
                          image.bytes.begin());
    }

    // A read counts as completed only when its completion message was shown. A read that did not
    // complete must leave the document as it was, unless an edit was pending. A completed one must
    // hold the radio's bytes in the engine's image and the radio's channels in the document.
    std::optional<Problem> read(const Action& a, Outcome& out) {
        AppContext& app = *program_->app;
        const auto radio = startRadio(a);
        if (!radio) return Problem{"simulator", "the radio simulator did not start"};
        const Document before = app.Live;
        const bool pending = EditPending(window());
        stopPartway(a);
        if (a.p[2] % 2 == 0 || !clickButton("ReadRadio")) menu("mnuReadFromRadio");
        settle();
        if (auto p = portClosed("read")) return p;
        if (!dialogs_.saw(Msg::ReadCompleted)) {
            ++out.readsFailed;
            if (!pending && !sameButSaved(before, app.Live))
                return Problem{"read", std::string("a read that did not complete (") + radio->line.name +
                                           ") changed the document: " + DocumentDifference(before, app.Live)};
            return std::nullopt;
        }
        ++out.readsCompleted;
        if (!sameMemory(std::vector<uint8_t>(radio->memory.bytes.begin(), radio->memory.bytes.end()),
                        program_->link->engine().image()))
            return Problem{"read", std::string("the image read (") + radio->line.name + ") is not the radio's memory"};
        // The radio's memory is decoded over a copy of the live document, so any field the decode
        // does not set matches by construction and only the channel store is compared.
        Document expected = app.Live;
        DecodeDocument(radio->memory, expected);
        if (!(expected.Store == app.Live.Store))
            return Problem{"read", std::string("the channels read (") + radio->line.name +
                                       ") are not the radio's: " + DocumentDifference(expected, app.Live)};
        return std::nullopt;
    }

    // Edit > Fill Group from Channel Plan: a plan, a bank and group, replace or keep, then
    // Apply (the window closes when the plan went in) or Close or Escape. The invariants
    // after every action check the document, the editors and the history.
    std::optional<Problem> fillPlan(const std::array<int, 4>& p) {
        // The timer fires inside the plan window's modal loop, which menu() runs. p[3] % 2 chooses
        // replace or keep, and p[3] / 2 % 4 chooses Apply (0 and 1), Escape (2) or nothing (3).
        // For example p[3] 5 gives keep and Escape. Close is clicked when the window is still
        // shown after that.
        bool opened = false;
        QTimer::singleShot(0, [&, p] {
            auto* w = qobject_cast<FrmChannelPlan*>(QApplication::activeModalWidget());
            if (!w) return;
            opened = true;
            if (w->PlanList->count() > 0) w->PlanList->setCurrentRow(p[0] % w->PlanList->count());
            w->BankList->setCurrentIndex(p[1] % 2);
            // std::max keeps the modulo away from zero when the group list is empty.
            w->GroupList->setCurrentIndex(p[2] % std::max(1, w->GroupList->count()));
            (p[3] % 2 == 0 ? w->ReplaceChoice : w->KeepChoice)->click();
            switch (p[3] / 2 % 4) {
                case 0:
                case 1: QTest::mouseClick(w->CommandApply, Qt::LeftButton); break;
                case 2: QTest::keyClick(w, Qt::Key_Escape); break;
                default: break;
            }
            if (w->isVisible()) QTest::mouseClick(w->CommandClose, Qt::LeftButton);
        });
        menu("mnuFillGroupPlan");
        // opened is set only by the timer, so it stays false if no plan window was the active
        // modal one when the timer fired.
        if (!opened) return Problem{"plan", "Fill Group from Channel Plan did not open"};
        return std::nullopt;
    }

    // Program > Write to Several Radios with two radios on lines of their own, verify as p2
    // says and every confirmation answered at random. A radio whose row says it was written
    // (or verified) holds the document's image; with verify on, written means verified; the
    // document and the program's own port are untouched.
    std::optional<Problem> writeSeveral(const Action& a, Outcome& out) {
        AppContext& app = *program_->app;
        std::vector<std::unique_ptr<Radio>> radios;
        for (int i = 0; i < 2; ++i) {
            Action each = a;
            // The first radio's line comes from p[0] and the second's from p[3]. Their seeds are
            // p[1] and p[1] + 1, so p[1] 999 gives seeds 1499 and 500.
            each.p[0] = i == 0 ? a.p[0] : a.p[3];
            each.p[1] = a.p[1] + i;
            auto radio = startRadio(each, "several" + std::to_string(i));
            if (!radio) return Problem{"simulator", "the radio simulator did not start"};
            radios.push_back(std::move(radio));
        }
        const bool pending = EditPending(window());
        const Document before = app.Live;
        const bool verify = a.p[2] % 2 == 1;
        bool opened = false, ended = false;
        std::map<std::string, std::string> results;  // by port: a port listed already keeps its row
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<FrmSeveralRadios*>(QApplication::activeModalWidget());
            if (!w) return;
            opened = true;
            // Every listed port is unchecked, and then the two simulator devices are added by
            // name, one after the other.
            for (int i = 0; i < w->PortList->count(); ++i) w->PortList->item(i)->setCheckState(Qt::Unchecked);
            for (const auto& radio : radios) {
                w->OtherPort->setText(QString::fromStdString(radio->sim->device()));
                QTest::mouseClick(w->CommandAdd, Qt::LeftButton);
            }
            if (w->CheckVerify->isChecked() != verify) w->CheckVerify->click();
            QTest::mouseClick(w->CommandWrite, Qt::LeftButton);
            // Waits up to 200 s, inside the window's own loop, for the writing to end before the
            // results are read.
            ended = QTest::qWaitFor([&] { return !w->running(); }, 200000);
            for (int row = 0; row < w->Results->rowCount(); ++row) {
                const QTableWidgetItem* port = w->Results->item(row, 0);
                const QTableWidgetItem* result = w->Results->item(row, 3);
                // The port is in column 0 and the result in column 3; a port that shows up in a
                // later row replaces its earlier entry.
                if (port && result) results[port->text().toStdString()] = result->text().toStdString();
            }
            QTest::mouseClick(w->CommandClose, Qt::LeftButton);
        });
        menu("mnuWriteSeveral");
        settle();
        if (!opened) return Problem{"several", "Write to Several Radios did not open"};
        if (!ended) return Problem{"several", "the radios never all ended"};
        for (const auto& radio : radios) {
            if (!results.contains(radio->sim->device())) return Problem{"several", "a radio without its row"};
        }
        if (auto p = portClosed("several")) return p;
        if (!pending && !sameButSaved(before, app.Live))
            return Problem{"several", "the write changed the document: " + DocumentDifference(before, app.Live)};
        RadioImage image;
        image.Prepare();
        EncodeAll(app.Live, image);
        // The row words for a verified write and for a write without verify, in the current
        // interface language; a row that shows neither counts as not written.
        const std::string verifiedWord = ResultWord(RadioResult{{}, {}, true, true, {}}, app.UiLanguage);
        const std::string writtenWord = ResultWord(RadioResult{{}, {}, true, false, {}}, app.UiLanguage);
        for (std::size_t i = 0; i < radios.size(); ++i) {
            if (radios[i]->sim->stop() != 0) return Problem{"simulator", "the radio simulator failed"};
            const std::string& result = results[radios[i]->sim->device()];
            const bool written = result == verifiedWord || result == writtenWord;
            // A written row must show the verified word exactly when verify was chosen.
            if (written && (result == verifiedWord) != verify)
                return Problem{"several",
                               "a radio's row says " + result + (verify ? " with" : " without") + " verify chosen"};
            if (!written) {
                ++out.writesFailed;
                continue;
            }
            ++out.writesCompleted;
            // A radio said to be written must have saved memory that matches the document's image;
            // a missing file reads as empty and fails the match.
            if (!sameMemory(ReadFileBytes(radios[i]->saved).value_or(std::vector<uint8_t>{}), image))
                return Problem{"several", std::string("a radio said written (") + radios[i]->line.name +
                                              ") does not hold the document"};
        }
        return std::nullopt;
    }

    // The write is judged by the messages it showed. With verify chosen it must end as verified,
    // as found different or as not read back, and without verify as a plain completed write. The
    // radio's saved memory must then match both the engine's image and the document encoded over
    // it, and the tones must read back as they were shown.
    std::optional<Problem> write(const Action& a, Outcome& out) {
        AppContext& app = *program_->app;
        auto radio = startRadio(a);
        if (!radio) return Problem{"simulator", "the radio simulator did not start"};
        const bool pending = EditPending(window());
        const Document before = app.Live;
        stopPartway(a);
        if (a.p[2] % 2 == 0 || !clickButton("WriteRadio")) menu("mnuWriteToRadio");
        // The write starts from a timer once the editors have stored what is typed; it has
        // ended when it asked its first question (the confirmation, or that the port cannot
        // be opened) and no exchange runs.
        const bool asked = QTest::qWaitFor(
            [&] {
                return (dialogs_.saw(Msg::WriteConfirm) || dialogs_.saw(Msg::CannotOpenPort)) &&
                       !program_->link->engine().running();
            },
            10000);
        settle();
        if (!asked) return Problem{"write", "the write never asked to go ahead"};
        if (auto p = portClosed("write")) return p;
        // With verify chosen in the confirmation the write ends in one of three ways, never
        // with the plain "Write Data Completed.".
        const bool verify = app.VerifyAfterWrite;
        const bool verified = dialogs_.saw(Msg::WriteVerified);
        const bool differs = dialogs_.saw(Msg::VerifyFailed);
        const bool unread = dialogs_.saw(Msg::VerifyNotRead);
        if (verify && dialogs_.saw(Msg::WriteCompleted))
            return Problem{"write", "a write to verify ended as a plain completed write"};
        if (!verify && (verified || differs || unread)) return Problem{"write", "a write not to verify was verified"};
        const bool written = dialogs_.saw(Msg::WriteCompleted) || verified || differs || unread;
        // The simulator must stop with exit code 0 before its saved memory is read below.
        if (radio->sim->stop() != 0) return Problem{"simulator", "the radio simulator failed"};
        if (!pending && !sameButSaved(before, app.Live))
            return Problem{"write", "the write changed the document: " + DocumentDifference(before, app.Live)};
        const auto memory = ReadFileBytes(radio->saved).value_or(std::vector<uint8_t>{});
        if (!written) {
            ++out.writesFailed;
            // A write that ended early with blocks in the radio says what the radio holds.
            if (!memory.empty() && !sameMemory(memory, radio->memory) && !dialogs_.saw(Msg::WritePartial))
                return Problem{"write", std::string("a write cut off (") + radio->line.name +
                                            ") changed the radio and did not say so"};
            return std::nullopt;
        }
        ++out.writesCompleted;
        const bool holdsImage = sameMemory(memory, program_->link->engine().image());
        // The simulator keeps every block it acknowledges: a difference found is a false one.
        if (differs)
            return Problem{"write", std::string("the read-back (") + radio->line.name +
                                        ") found a difference the radio does not have"};
        if (!holdsImage)
            return Problem{"write",
                           std::string("the radio's memory (") + radio->line.name + ") is not the image written"};
        // The document as the write encodes it, over what the radio keeps of its own.
        RadioImage fromDocument = program_->link->engine().image();
        fromDocument.Prepare();
        EncodeAll(app.Live, fromDocument);
        if (!sameMemory(memory, fromDocument))
            return Problem{"write", std::string("the radio holds another document than the one written (") +
                                        radio->line.name + ")"};
        // A read of it shows every tone as the windows showed it before the write.
        Document read = app.Live;
        DecodeDocument(fromDocument, read);
        return CheckTonesReadBack(app.Live, read);
    }

    // The row comes from p[0] modulo the rows and the column is 0 or 1 from p[1]. Even p[2] opens
    // the cell with a click and Return, odd p[2] with a double click. The box that shows is typed
    // into, and p[3] % 6 chooses how the edit ends.
    std::optional<Problem> channelCell(const Action& a) {
        auto* w = editor<frmCommChInfo>(ChildKind::Channel);
        if (!w) return std::nullopt;
        QTableWidget* grid = w->MSFlexGrid1;
        if (grid->rowCount() == 0) return std::nullopt;
        const int row = a.p[0] % grid->rowCount();
        const int column = a.p[1] % 2;
        if (grid->isColumnHidden(column)) return std::nullopt;
        if (a.p[2] % 2 == 0) {
            clickCell(grid, row, column, false);
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            clickCell(grid, row, column, true);
        }
        // Text1 is used when it is shown, then Text2; with neither shown there is no box to type
        // into.
        QLineEdit* box = !w->Text1->isHidden() ? w->Text1 : !w->Text2->isHidden() ? w->Text2 : nullptr;
        if (!box) return std::nullopt;  // the VFO's first frequency has no editor
        typeInto(box, a.text);
        switch (a.p[3] % 6) {
            case 0: QTest::keyClick(box, Qt::Key_Return); break;
            case 1: QTest::keyClick(box, Qt::Key_Escape); break;
            case 2: QTest::keyClick(box, Qt::Key_Tab); break;
            case 3:
                QTest::keyClick(box, Qt::Key_Return);
                // After Return, whichever widget now has the focus gets a second Return.
                if (QWidget* next = QApplication::focusWidget()) QTest::keyClick(next, Qt::Key_Return);
                break;
            // Clicks the same column in the next row, wrapping from the last row to row 0.
            case 4: clickCell(grid, (row + 1) % grid->rowCount(), column, false); break;
            default: break;  // left open
        }
        return std::nullopt;
    }

    // One of columns 0, 2 and 3 is double-clicked. When the text box shows, it is typed into and
    // p[2] % 4 ends the edit. Otherwise the first list shown in the grid's columns is worked with
    // the mouse (odd p[2]) or keys (even p[2]).
    std::optional<Problem> weatherCell(const Action& a) {
        auto* w = editor<FrmTVCH>(ChildKind::Weather);
        if (!w) return std::nullopt;
        QTableWidget* grid = w->MSFlexGrid1;
        const int row = a.p[0] % grid->rowCount();
        const int columns[] = {0, 2, 3};
        const int column = columns[a.p[1] % 3];
        clickCell(grid, row, column, true);
        if (!w->Text1->isHidden()) {
            typeInto(w->Text1, a.text);
            switch (a.p[2] % 4) {
                case 0: QTest::keyClick(w->Text1, Qt::Key_Return); break;
                case 1: QTest::keyClick(w->Text1, Qt::Key_Escape); break;
                // A click on the first column of the next row, wrapping to row 0, ends the edit.
                case 2: clickCell(grid, (row + 1) % grid->rowCount(), 0, false); break;
                default:
                    // Tabbed away from, or left open.
                    if (a.p[3] % 2) QTest::keyClick(w->Text1, Qt::Key_Tab);
                    break;
            }
            return std::nullopt;
        }
        for (QComboBox* list : w->ColumnList) {
            if (list->isHidden()) continue;
            choose(list, a.p[2] % 2 ? 4 : 0, a.p[3]);
            // The scan column is stored at the next click on the grid.
            if (a.p[3] % 3 == 0) clickCell(grid, (row + 1) % grid->rowCount(), 0, false);
            break;
        }
        return std::nullopt;
    }

    // One of seven boxes is picked by p[0] % 7, and a box that is hidden or disabled is skipped.
    // An empty text clears the selection with Backspace, and p[1] % 5 chooses how the edit ends.
    std::optional<Problem> optionText(const Action& a) {
        auto* w = editor<FrmOptFeatures>(ChildKind::Options);
        if (!w) return std::nullopt;
        QLineEdit* boxes[] = {w->Text2, w->Text5, w->Text3[0], w->Text3[1], w->Text3[2], w->Text3[3], w->Text3[4]};
        QLineEdit* box = boxes[a.p[0] % 7];
        if (!box->isVisible() || !box->isEnabled()) return std::nullopt;
        QTest::mouseClick(box, Qt::LeftButton);
        settle();  // the box selects its text once it has the focus
        if (a.text.empty()) QTest::keyClick(box, Qt::Key_Backspace);
        else type(box, a.text);
        switch (a.p[1] % 5) {
            case 0: QTest::keyClick(box, Qt::Key_Return); break;
            case 1: QTest::keyClick(box, Qt::Key_Tab); break;
            case 2: QTest::keyClick(box, Qt::Key_Escape); break;
            // Clicks the next box in the same list, so box 6 moves to box 0.
            case 3: QTest::mouseClick(boxes[(a.p[0] + 1) % 7], Qt::LeftButton); break;
            default: break;  // left with the focus
        }
        return std::nullopt;
    }

    // The clipboard, and the selection too where the system has one, is set to a fixed text. Then
    // a right or middle click goes to the center of one visible box or grid of any open editor. A
    // box that now holds the text and did not before counts as a paste.
    std::optional<Problem> pasteClick(int target, int button) {
        // Text every box would take, and that nothing else puts there.
        const QString clip = "9.87";
        QGuiApplication::clipboard()->setText(clip);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(clip, QClipboard::Selection);
        std::vector<QWidget*> targets;
        for (const ChildKind kind : kKinds) {
            QWidget* w = window().childWindow(kind);
            if (!w) continue;
            for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                // The line edits inside lists are the lists' own.
                if (box->isVisible() && !qobject_cast<QComboBox*>(box->parentWidget())) targets.push_back(box);
            }
            for (QTableWidget* grid : w->findChildren<QTableWidget*>()) {
                if (grid->isVisible()) targets.push_back(grid->viewport());
            }
        }
        if (targets.empty()) return std::nullopt;
        QWidget* at = targets[static_cast<std::size_t>(target) % targets.size()];
        auto* box = qobject_cast<QLineEdit*>(at);
        const QString before = box ? box->text() : QString();
        QTest::mouseClick(at, button % 2 ? Qt::RightButton : Qt::MiddleButton, {},
                          QPoint(at->width() / 2, at->height() / 2));
        if (box && box->text().contains(clip) && !before.contains(clip))
            return Problem{"paste", "a " + std::string(button % 2 ? "right" : "middle") + " click pasted into " +
                                        box->objectName().toStdString() + ": \"" + before.toStdString() + "\" -> \"" +
                                        box->text().toStdString() + "\""};
        return std::nullopt;
    }

    // A reference only: the Options must outlive the driver, as they do in Run.
    const Options& o_;
    // Declared before dialogs_, which is built from the files written into it.
    test::TempDir scratch_;
    MonkeyDialogs dialogs_;
    RefusingLauncher launcher_;
    GuardedApplication* guarded_ = nullptr;
    std::unique_ptr<test::InstalledProgram> program_;
    std::vector<std::string> faults_;
    Carrier carrier_;
    QTimer watchdog_;
    // Set by unstick and cleared by perform before each action.
    std::string stuck_;
    // The document undo all must give back; it is replaced whenever the history is emptied by New,
    // Open or a read.
    Document start_;
    // Set once the history reached kHistorySteps; finish then skips the undo-all comparison.
    bool trimmed_ = false;
    bool historyReset_ = false;
    // Figures from the first Census action; finish compares against them only when they were
    // taken.
    std::optional<Figures> baseline_;
};

}  // namespace

namespace {
// Index of the action running now: -1 outside a run, and the count of performed actions while
// finish runs. It is atomic, so other threads may read it.
std::atomic<int> gCurrentAction{-1};
}  // namespace

// Reads the index held in gCurrentAction.
int CurrentAction() { return gCurrentAction.load(); }

// Performs the actions in order with one driver. On the first failure the list is cut right after
// the failing action, so out.performed ends with it; finish runs only when every action passed.
// The driver lives in its own scope, so its teardown happens before the elapsed time is taken.
Outcome Run(std::vector<Action> actions, const Options& options) {
    Outcome out;
    out.performed = std::move(actions);
    QElapsedTimer clock;
    clock.start();
    {
        Driver driver(options);
        for (std::size_t i = 0; i < out.performed.size(); ++i) {
            gCurrentAction = static_cast<int>(i);
            if (auto failure = driver.perform(static_cast<int>(i), out.performed[i], out)) {
                out.failure = std::move(failure);
                out.performed.resize(i + 1);
                break;
            }
        }
        gCurrentAction = static_cast<int>(out.performed.size());
        if (!out.failure) out.failure = driver.finish(out);
    }
    gCurrentAction = -1;
    out.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // Printed only when a log is set and the run failed; an action of -1 marks a failure found by
    // finish.
    if (options.log && out.failure)
        std::fprintf(options.log, "FAILED (%s) after action %d: %s\n", out.failure->check.c_str(), out.failure->action,
                     out.failure->what.c_str());
    return out;
}

// Runs the same list again with the same options and keeps only the failure, if any.
std::optional<Failure> Replay(std::vector<Action> actions, const Options& options) {
    return Run(std::move(actions), options).failure;
}

}  // namespace rv38::monkey
