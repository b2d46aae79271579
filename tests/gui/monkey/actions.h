#pragma once
// The user's actions the random-action test ("monkey") performs on the real program, as
// values: a kind, four numbers, a text and a seed. The numbers are drawn once, when the
// list is made, and read against the program as it is when the action runs (a row number
// is taken modulo the rows the grid has), so any list of actions can run on any program:
// a failing run can be cut down by dropping actions and replayed from a printed list.
//
// Answers to the program's questions and file dialogs belong to the action that caused
// them: they are drawn from the action's seed and recorded in `replies` as they are given
// ("Yes", "Cancel", "file:save1.dat", "cancel" for a cancelled file dialog). A recorded
// answer is given again on replay; where the program asks something else than was recorded,
// the answer is drawn from the seed again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv38::monkey {

enum class Act {
    FileNew,       // p0: File > New, the toolbar's New, Ctrl+N, Setup > Initial Setting
    FileOpen,      // p0: File > Open, the toolbar's Open, Ctrl+O
    FileSave,      // p0: File > Save, the toolbar's Save
    FileSaveAs,    // File > Save As
    ExportCsv,     // File > Export Channels
    ImportCsv,     // File > Import Channels
    Undo,          // p0: Ctrl+Z to the focused widget, Edit > Undo, a click on the toolbar button
    Redo,          // p0: Ctrl+Y, Ctrl+Shift+Z, Edit > Redo, a click on the toolbar button
    Language,      // Setup > Language: p0 the entry chosen, p1 OK (mostly), Cancel or Escape
    ReadRadio,     // Program > Read from Radio: p0 the line, p1 the radio's memory, p2 the way
    WriteRadio,    // Program > Write to Radio: the same
    WriteSeveral,  // Program > Write to Several Radios: p0 and p3 the two lines, p1 the memories, p2 verify
    OpenEditor,    // p0 the editor, p1 from the Edit menu or a click on the tree
    CloseEditor,   // p0 the editor, p1 its Close button, the frame's close, the frame's menu
    FrameState,    // p0 the editor's frame, p1 minimized, maximized, restored
    WindowMenu,    // p0: Window > Close All Windows, Window > Cascade
    ViewToggle,    // p0: View > Tree View, Toolbar, Status Bar
    BandSwitch,    // the channel window's band list: p0 the way, p1 the key or entry
    GroupSwitch,   // the channel window's group list: the same
    ChannelCell,   // text typed into the channel grid: p0 row, p1 column, p2 opened by, p3 ended by
    GridClick,     // p0 channel or weather grid, p1 row, p2 column
    WeatherCell,   // the weather grid: p0 row, p1 column, p2 ended by, p3 the entry of a list column
    OptionText,    // the options window's text boxes: p0 the box, p1 ended by; text
    ListChoice,    // p0 the editor, p1 one of its lists shown, p2 the way, p3 the key or entry
    CheckBox,      // the options window's check boxes: p0 the box, p1 a click or Space
    ToneTab,       // p0 the roger-beep sequence's tab, p1 clicked or by arrow keys
    TonePreview,   // p0: Play or Stop
    PasteClick,    // a middle or right click (p1) on a text box or grid (p0): never a paste
    KeyPress,      // p0 a key to the focused widget
    CompareWith,   // File > Compare With: p0 a backup, File... or Cancel; p1 check box clicks; p2 Close or Escape
    FillPlan,      // Edit > Fill Group from Channel Plan: p0 plan, p1 bank, p2 group, p3 keep and the ending
    Census,        // Close All Windows, the four editors opened, the process's figures taken
};

struct Action {
    Act kind = Act::KeyPress;
    std::array<int, 4> p{};
    std::string text;
    uint32_t seed = 0;
    std::vector<std::string> replies;

    bool operator==(const Action&) const = default;
};

// The kind's name as written in a listing ("ChannelCell").
std::string_view ActName(Act kind);
std::optional<Act> ActNamed(std::string_view name);

// How often each kind is drawn, in relative weights.
struct Mix {
    // Reads and writes talk to a simulator process and take a second or more each.
    double radio = 0.3;
    double language = 1.0;
};

// `count` actions drawn from `seed`, with a census at `warmUp` (none when it is past the end).
std::vector<Action> RandomActions(uint32_t seed, int count, int warmUp, const Mix& mix = {});

// One action as a line of C++ that builds it, for a test to paste:
//   {Act::ChannelCell, {12, 1, 0, 3}, "28.125", 2718281828u, {"Yes", "file:save1.dat"}},
std::string ActionLine(const Action& action);
std::string ActionListing(const std::vector<Action>& actions);
// Reads a listing back (lines that build no action are skipped); nothing when a line is
// malformed.
std::optional<std::vector<Action>> ParseListing(std::string_view text);

// A short description for logs: "ChannelCell row 12 col 1 '28.125' (Enter)".
std::string Describe(const Action& action);

}  // namespace rv38::monkey
