#pragma once
// The File menu's commands and the modified check: New, Open, Save, Save As and the
// question when the main window closes. Windows are reached through ShellHost.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rv38 {

struct AppContext;
struct Document;

// What the file commands need of the main window.
class ShellHost {
public:
    virtual ~ShellHost() = default;
    // Every editor window closes.
    virtual void CloseChildWindows() = 0;
    // Before a document is read from a file: every editor window closes, or every one but
    // the channel window, which DocumentOpened then shows the new document in place.
    virtual void CloseEditorsBeforeOpen() { CloseChildWindows(); }
    // Editor windows closed, default document loaded, labels applied, channel window shown,
    // caption rebuilt, windows cascaded. CurrentFileName and Untitled stay as they are.
    virtual void LoadNewDoc() = 0;
    // A document was opened from a file: channel window shown, caption rebuilt, labels and
    // tree applied, windows cascaded.
    virtual void DocumentOpened() = 0;
    // Stores into the document whatever is still being typed in an editor window, so that
    // the modified check and a save see it. Runs first in every command here.
    virtual void StoreOpenEdits() {}
    // Runs `change` on the document and lets the open editors show the result afresh, each
    // where it was (undo, redo, an import).
    virtual void ShowDocumentAfresh(const std::function<void()>& change) { change(); }
};

// The text after the last path separator ('\' or '/'), or the whole path without one.
std::string FileTitleOf(std::string_view path);

// The first programmed slot of the group whose ChNo is `number`, walking programmed slots
// in slot order; 0 when there is none.
int FindChannelByNumber(const Document& doc, int number, int bank, int group);

// True when anything a save would write differs from the saved snapshot (the state last
// saved or opened), except the values that only follow what the windows show: the cursor
// positions (CurrentPos), the shown band (WorkBand) and the data version.
bool IsModified(const AppContext& app);

// The name a file is written under: the extension (".dat") appended unless the name
// already ends in it (in any letter case).
std::string WithExtension(std::string_view name, std::string_view extension);
std::string WithDataExtension(std::string_view name);

// The title of the dialog a menu entry opens: its caption without the accelerator and the
// trailing "..." ("mnuFileSaveAs" -> "Save As", "另存为").
std::string DialogTitle(std::string_view control, int language);

struct SaveNameRequest {
    std::string filter;
    std::string title;
    std::string preset;
    std::string extension;         // ".dat", ".csv", ".pdf"
    bool withChannelFile = false;  // the name stands for a data file and its channel file
};
// The save dialog, then the name that is really written (the extension appended). The
// program asks itself, once, before a file of that name is replaced, whichever dialog the
// desktop showed; No shows the dialog again. A folder, device or pipe is refused, and so is
// a write-protected file, and the dialog comes again. Nothing when the user cancelled.
std::optional<std::string> ChooseSaveName(AppContext& app, const SaveNameRequest& request);

// Before a command replaces the document (a read from the radio): the save question when it
// is modified. False when the user cancelled or the save failed; the command must stop.
bool SaveBeforeReplacing(AppContext& app);

// File > New: asks "All data will be cleared." (OK/Cancel, warning); OK loads the default
// document. Returns whether it did.
bool mnuFileNew_Click(AppContext& app, ShellHost& host);
// The toolbar's New and Setup > Initial Setting: the default document, after the save
// question when the document is modified (Cancel, or a failed save, stops it). Returns
// whether the default document was loaded.
bool LoadNewDocAfterQuestion(AppContext& app, ShellHost& host);
// File > Open: optional save of a modified document, the open dialog, then the checked
// open. A refused or failed open restores the previous file name and keeps the document.
bool mnuFileOpen_Click(AppContext& app, ShellHost& host);
// Opens the document `path` given from outside the File menu (the command line, a file
// dropped on the main window, the recent files): the save question first when the document
// is modified, then the checked open. A refused file keeps the document and its name and
// shows it again. Returns whether the file was opened.
bool OpenDocumentFile(AppContext& app, ShellHost& host, const std::string& path);
// File > Restore from Backup > Open: the backup's document (its data file `dataFile`)
// becomes the live document as after a read: untitled "new.dat", measured against what was
// last saved, so leaving asks to save it. A modified document is offered for saving first.
// A refused backup keeps the document and its name. Returns whether it was opened.
bool OpenBackupDocument(AppContext& app, ShellHost& host, const std::string& dataFile);
// File > Save: Save As for an untitled document, otherwise the overwrite question.
bool mnuFileSave_Click(AppContext& app, ShellHost& host);
// File > Save As: the save dialog preset with the current file name; a name without ".dat"
// gets it, and replacing an existing file is asked first. A failed save keeps the previous
// name.
bool mnuFileSaveAs_Click(AppContext& app, ShellHost& host);
// Closing the main window: the save question for a modified document. False when the user
// cancelled, or the save failed, and the window must stay open.
bool QueryCloseMain(AppContext& app, ShellHost& host);

// The file dialogs' filter text for the current language ("Data File (*.dat)").
std::string DataFileFilter(int language);

}  // namespace rv38
