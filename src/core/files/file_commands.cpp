#include "core/files/file_commands.h"

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/model/channel_store.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

// The save question before a command that replaces the document, and on closing. Cancel
// stops the command; Yes writes to the current file name without a dialog, and the command
// goes on only when that save succeeded: a failed save must not be followed by throwing
// the document away.
bool askSaveModified(AppContext& app) {
    const Answer answer = app.ask(Msg::SaveModified, Buttons::YesNoCancel, Icon::Warning);
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::Yes) return SaveDataFile(app);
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

bool endsWithDat(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'a' && (tail[3] | 0x20) == 't';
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

std::string WithDataExtension(std::string_view name) {
    if (name.empty() || endsWithDat(name)) return std::string(name);
    return std::string(name) + ".dat";
}

std::string DataFileFilter(int language) { return MessageText(Msg::DataFile, language) + " (*.dat)"; }

bool mnuFileNew_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    // Unsaved changes are not looked at: the question itself is the warning.
    if (app.ask(Msg::ClearAllData, Buttons::OKCancel, Icon::Warning) != Answer::OK) {
        return false;
    }
    host.LoadNewDoc();
    return true;
}

bool LoadNewDocAfterQuestion(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;
    host.LoadNewDoc();
    return true;
}

bool mnuFileOpen_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const auto chosen = app.dialogs.openFileName(DataFileFilter(app.UiLanguage));
    if (!chosen || chosen->empty()) return false;

    const std::string previous = app.CurrentFileName;
    app.CurrentFileName = *chosen;
    host.CloseChildWindows();
    if (OpenDataFile(app) != OpenResult::Loaded) {
        // The document in memory is untouched by a refused open; only the name goes back.
        app.CurrentFileName = previous;
        return false;
    }
    host.DocumentOpened();
    return true;
}

bool OpenDocumentFile(AppContext& app, ShellHost& host, const std::string& path) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const std::string previous = app.CurrentFileName;
    app.CurrentFileName = path;
    host.CloseChildWindows();
    if (OpenDataFile(app) != OpenResult::Loaded) {
        app.CurrentFileName = previous;
        host.DocumentOpened();  // the kept document, shown again
        return false;
    }
    host.DocumentOpened();
    return true;
}

bool OpenBackupDocument(AppContext& app, ShellHost& host, const std::string& dataFile) {
    host.StoreOpenEdits();
    if (IsModified(app) && !askSaveModified(app)) return false;

    const std::string previous = app.CurrentFileName;
    const Document saved = app.Snapshot;
    app.CurrentFileName = dataFile;
    host.CloseChildWindows();
    if (OpenDataFile(app) != OpenResult::Loaded) {
        app.CurrentFileName = previous;
        host.DocumentOpened();  // the kept document, shown again
        return false;
    }
    app.Snapshot = saved;
    app.CurrentFileName = "new.dat";
    app.Untitled = true;
    host.DocumentOpened();
    return true;
}

bool mnuFileSave_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (app.Untitled) return mnuFileSaveAs_Click(app, host);
    std::string question = "\"";
    question += FileTitleOf(app.CurrentFileName);
    question += '"';
    question += app.message(Msg::OverwriteFile);
    if (app.dialogs.message(Msg::OverwriteFile, question, Buttons::OKCancel, Icon::Question) != Answer::OK)
        return false;
    return SaveDataFile(app);
}

bool mnuFileSaveAs_Click(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    const auto chosen = app.dialogs.saveFileName(DataFileFilter(app.UiLanguage), app.CurrentFileName);
    if (!chosen || chosen->empty()) return false;
    // A name typed without the extension gets it, or the Open dialog would never list it.
    const std::string previousName = app.CurrentFileName;
    const bool previousUntitled = app.Untitled;
    app.CurrentFileName = WithDataExtension(*chosen);
    if (SaveDataFile(app)) return true;
    // Nothing was written under the new name: the document keeps the name it had.
    app.CurrentFileName = previousName;
    app.Untitled = previousUntitled;
    app.notifyCaption();
    return false;
}

bool QueryCloseMain(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    if (!IsModified(app)) return true;
    return askSaveModified(app);
}

}  // namespace rv38
