#include "core/files/file_commands.h"

#include <algorithm>
#include <filesystem>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/label_tables.h"
#include "core/base/main_texts.h"
#include "core/base/text_util.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

// Asked when another program changed the document's file `changed` since it was opened or
// saved: its change would be lost without a word. True when the user would replace it.
bool replaceChangedFile(AppContext& app, const std::string& changed) {
    return app.ask(Msg::ChangedOnDisk, {FileTitleOf(changed)}, Buttons::YesNo, Icon::Warning, changed) == Answer::Yes;
}

// The first of `targets` that no save may write (a folder, device or pipe, or a
// write-protected file), with why; nothing when each may be written or made.
std::optional<FileFailure> firstUnwritable(const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        auto refused = CheckWriteTarget(target);
        if (refused && (refused->problem == FileProblem::NotRegular || refused->problem == FileProblem::WriteProtected))
            return refused;
    }
    return std::nullopt;
}

// The question before Save writes over the document's file: the file name in double quotes,
// then "file will be Overwrite,Continue?".
bool askOverwrite(AppContext& app) {
    std::string question = "\"";
    question += FileTitleOf(app.CurrentFileName);
    question += '"';
    question += app.message(Msg::OverwriteFile);
    return app.dialogs.message(Msg::OverwriteFile, question, Buttons::OKCancel, Icon::Question) == Answer::OK;
}

// The save question's Yes on a document with a file of its own. After New, the file still
// holds the document New replaced: it is overwritten only when the user says so, as Save
// would ask.
bool saveOverCurrent(AppContext& app) {
    if (app.FileHoldsAnotherDocument && !askOverwrite(app)) return false;
    if (const auto changed = ChangedOnDisk(app); changed && !replaceChangedFile(app, *changed)) return false;
    return SaveDataFile(app);
}

// Save As: the chosen name (the program's own question asked before replacing a file), then
// the save. A failed save keeps the previous name.
bool saveUnderChosenName(AppContext& app) {
    const auto chosen = ChooseSaveName(
        app, SaveNameRequest{DataFileFilter(app.UiLanguage), DialogTitle("mnuFileSaveAs", app.UiLanguage),
                             app.CurrentFileName, ".dat", /*withChannelFile=*/true});
    if (!chosen) return false;
    const std::string previousName = app.CurrentFileName;
    const bool previousUntitled = app.Untitled;
    app.CurrentFileName = *chosen;
    if (SaveDataFile(app)) return true;
    // Nothing was written under the new name: the document keeps the name it had.
    app.CurrentFileName = previousName;
    app.Untitled = previousUntitled;
    app.notifyCaption();
    return false;
}

// The save question before a command that replaces the document, and on closing. Cancel
// stops the command; Yes saves, and the command goes on only when that save succeeded: a
// failed save must not be followed by throwing the document away. An untitled document is
// saved through Save As, so it never lands unasked in a "new.dat" of the current folder;
// cancelling Save As cancels the command.
bool askSaveModified(AppContext& app) {
    const Answer answer = app.ask(Msg::SaveModified, Buttons::YesNoCancel, Icon::Warning);
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::Yes) return app.Untitled ? saveUnderChosenName(app) : saveOverCurrent(app);
    return true;
}

// Everything of a document a save writes, with the values that only follow what the
// windows show (the cursor positions, the shown band, the data version) taken from `like`,
// so that they never count as a change.
struct SavedBytes {
    Bytes data;
    Bytes channels;
    bool operator==(const SavedBytes&) const = default;
};
SavedBytes savedBytesOf(const Document& doc, const Document& like) {
    Document copy = doc;
    copy.Settings.CurrentPos = like.Settings.CurrentPos;
    copy.Settings.WorkBand = like.Settings.WorkBand;
    copy.Settings.DataVersion = like.Settings.DataVersion;
    return SavedBytes{EncodeDataFile(copy), EncodeChannelFile(copy)};
}

bool endsWith(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(tail[i]) != lower(extension[i])) return false;
    }
    return true;
}

}  // namespace

std::string FileTitleOf(std::string_view path) {
    const std::size_t pos = path.find_last_of("\\/");
    if (pos == std::string_view::npos) return std::string(path);
    return std::string(path.substr(pos + 1));
}

int FindChannelByNumber(const Document& doc, int number, int bank, int group) {
    return FindSlot(doc.Store, bank, group, number, GroupSize(bank, group), SlotSearch::ProgrammedOnly);
}

bool IsModified(const AppContext& app) {
    // Whatever would go into the two files counts, so no edit anywhere in the document can
    // be lost without the question being asked.
    return savedBytesOf(app.Live, app.Snapshot) != savedBytesOf(app.Snapshot, app.Snapshot);
}

std::string WithExtension(std::string_view name, std::string_view extension) {
    if (name.empty() || endsWith(name, extension)) return std::string(name);
    return std::string(name) + std::string(extension);
}

std::string WithDataExtension(std::string_view name) { return WithExtension(name, ".dat"); }

std::string DialogTitle(std::string_view control, int language) {
    for (const MenuText& text : kMenuTexts) {
        if (text.control != control) continue;
        std::string_view caption = text.caption[language];
        if (caption.ends_with("...")) caption.remove_suffix(3);
        return WithoutAccelerator(caption);
    }
    return {};
}

std::optional<std::string> ChooseSaveName(AppContext& app, const SaveNameRequest& request) {
    std::string preset = request.preset;
    for (;;) {
        const auto chosen = app.dialogs.saveFileName(request.filter, preset, request.title);
        if (!chosen || chosen->empty()) return std::nullopt;
        // The name that is really written: the dialog may have left the extension off.
        const std::string name = WithExtension(*chosen, request.extension);
        preset = name;
        std::vector<std::string> targets{name};
        if (request.withChannelFile) targets.push_back(ChannelFileOf(name));
        // A folder, device or pipe is never saved into, and a write-protected file is not
        // replaced: said now, and the dialog comes again.
        if (const auto refused = firstUnwritable(targets)) {
            ReportWriteFailure(app, *refused);
            continue;
        }
        // One question, about the file that is really replaced.
        const auto existing = std::find_if(targets.begin(), targets.end(), [](const std::string& target) {
            std::error_code error;
            return std::filesystem::exists(target, error);
        });
        if (existing == targets.end()) return name;
        if (app.ask(Msg::ReplaceExisting, {FileTitleOf(*existing)}, Buttons::YesNo, Icon::Warning, *existing) ==
            Answer::Yes)
            return name;
    }
}

std::string DataFileFilter(int language) { return MessageText(Msg::DataFile, language) + " (*.dat)"; }

bool mnuFileNew_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    // Unsaved changes are not looked at: the question itself is the warning.
    if (app.ask(Msg::ClearAllData, Buttons::OKCancel, Icon::Warning) != Answer::OK) {
        return false;
    }
    host.LoadNewDoc();
    app.FileHoldsAnotherDocument = !app.Untitled;
    return true;
}

bool LoadNewDocAfterQuestion(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;
    host.LoadNewDoc();
    app.FileHoldsAnotherDocument = !app.Untitled;
    return true;
}

namespace {
// Opens dataFile in place of the document, the editors closed first. A refused file leaves
// the document in memory untouched and its name as it was.
bool replaceDocument(AppContext& app, ShellHost& host, const std::string& dataFile) {
    const std::string previous = app.CurrentFileName;
    host.CloseEditorsBeforeOpen();
    if (OpenDataFile(app, dataFile) == OpenResult::Loaded) return true;
    app.CurrentFileName = previous;
    return false;
}
}  // namespace

bool mnuFileOpen_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const auto chosen =
        app.dialogs.openFileName(DataFileFilter(app.UiLanguage), DialogTitle("mnuFileOpen", app.UiLanguage));
    if (!chosen || chosen->empty()) return false;

    if (!replaceDocument(app, host, *chosen)) {
        // The editor windows stay closed.
        host.CloseChildWindows();
        return false;
    }
    host.DocumentOpened();
    return true;
}

bool OpenDocumentFile(AppContext& app, ShellHost& host, const std::string& path) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const bool opened = replaceDocument(app, host, path);
    host.DocumentOpened();  // when refused, the kept document, shown again
    return opened;
}

bool OpenBackupDocument(AppContext& app, ShellHost& host, const std::string& dataFile) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const Document saved = app.Snapshot;
    const bool opened = replaceDocument(app, host, dataFile);
    if (opened) {
        // As after a read: untitled, and measured against what was last saved.
        app.Snapshot = saved;
        app.CurrentFileName = "new.dat";
        app.Untitled = true;
    }
    host.DocumentOpened();  // when refused, the kept document, shown again
    return opened;
}

bool mnuFileSave_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (app.Untitled) return mnuFileSaveAs_Click(app, host);
    // Files that cannot be replaced are said at once, not after a question about them.
    if (const auto refused = firstUnwritable({app.CurrentFileName, ChannelFileOf(app.CurrentFileName)})) {
        ReportWriteFailure(app, *refused);
        return false;
    }
    // Files another program changed get a question of their own, which says why; it stands
    // in for the usual one, so that the user is asked once.
    const auto changed = ChangedOnDisk(app);
    if (changed ? !replaceChangedFile(app, *changed) : !askOverwrite(app)) return false;
    return SaveDataFile(app);
}

bool mnuFileSaveAs_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    return saveUnderChosenName(app);
}

bool SaveBeforeReplacing(AppContext& app) { return !IsModified(app) || askSaveModified(app); }

bool QueryCloseMain(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (!IsModified(app)) return true;
    return askSaveModified(app);
}

}  // namespace rv38
