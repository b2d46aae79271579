#pragma once
// The application object: the live document and its saved snapshot, the document's file
// state and the program-wide values. One lives for the whole run of the program; tests
// build a fresh one each. It is passed by reference, never reached through a global.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/app/undo_history.h"
#include "core/app/version_table.h"
#include "core/base/label_tables.h"
#include "core/model/bands.h"
#include "core/model/document.h"

namespace rv38 {

class Dialogs;
class ProcessLauncher;

// Where the program lives: its own folder and file name. Everything else (base folder,
// settings file, version table, default document, pictures) is derived from these.
struct AppPaths {
    std::filesystem::path ProgramFolder;
    std::string ProgramFileName = "rv38";

    std::filesystem::path BaseFolder() const;
    std::filesystem::path SettingsFile() const;     // <base>/language/mysetup.ini
    std::filesystem::path VersionFile() const;      // <base>/Version.ini
    std::filesystem::path DefaultDataFile() const;  // <program>/Init/ZB7171M_New.dat
    std::filesystem::path PictureFolder() const;    // <program>/PIC
};

struct PortSettings {
    int16_t comPort = 1;      // Windows: "COM" and this number; 0 for none
    int16_t Handshaking = 0;  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    int16_t StopBit = 1;
    std::string portName;  // other systems: a port name ("ttyUSB0") or a device path
};

// What one of the document's files was like when the program last opened or saved it, so
// that a change by another program shows: its size, modification time and a hash of its
// bytes.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    int64_t modified = 0;  // nanoseconds of the file clock
    uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};
struct DocumentStamp {
    std::string dataFile;  // the data file it was taken of
    FileStamp data;
    FileStamp channels;
};

// Everything the application object holds but the dialogs it asks through and the edit
// history, which belong to one conversation with the user.
struct AppState {
    ProcessLauncher* launcher = nullptr;
    AppPaths paths;

    // The document.
    Document Live;
    Document Snapshot;  // SavedSnapshot: as last saved or loaded
    std::string CurrentFileName = "new.dat";
    bool Untitled = true;
    // The document's files as last opened or saved; empty before either.
    std::optional<DocumentStamp> FilesOnDisk;
    // New keeps the file name, but the file still holds the document New replaced (until
    // the next open or save).
    bool FileHoldsAnotherDocument = false;

    // Program-wide values.
    int16_t UiLanguage = 1;
    int16_t ShownLanguage = 1;
    bool SingleLanguage = true;
    bool BatchWriteEnabled = false;
    // A write reads the radio back afterwards and compares (the user's choice, kept).
    bool VerifyAfterWrite = false;
    PortSettings port;
    std::string DefaultModelName = "ZB7171M";
    std::string RadioModelName = "ZB7171K";
    std::string BandText{kHamBandText};
    double BandLowMHz = 28.0;
    double BandHighMHz = 29.7;
    BandLimits Band() const { return {BandLowMHz, BandHighMHz}; }
    std::string CurrentDataVersion = "V300";
    VersionTable versions = VersionTable::OwnOnly();
    ::rv38::MessageQueue MessageQueue;
    // Where every read and write leaves its backup; empty for none (tests, unless they ask).
    std::filesystem::path BackupFolder;

    // Called when the document's file name, untitled state or band changed, so the main
    // window can rebuild its caption; empty when there is no main window.
    std::function<void()> captionChanged;
    // Called when the document was saved under CurrentFileName (whichever command saved it).
    std::function<void()> documentSaved;
    // Called when a step was recorded, undone or redone, or the history was cleared.
    std::function<void()> historyChanged;
    // Called just before handing over to another software version (closes the port).
    std::function<void()> beforeHandOver;
};

struct AppContext : AppState {
    AppContext(Dialogs& dialogs, AppPaths paths);
    // A context of its own for one radio of several written at once: the document and the
    // program's values of `from`, its own dialogs, and nothing that reaches back into the
    // windows: no history, no callbacks, no hand-over to another software version.
    AppContext(Dialogs& dialogs, const AppState& from);

    Dialogs& dialogs;
    // The edit history of the live document, and the name the editors gave the change
    // being made, until it is committed as a step.
    UndoHistory History;
    StepName PendingStep;

    std::string message(Msg id) const { return MessageText(id, UiLanguage); }
    // Shows a catalogue message in the current language and returns the answer.
    Answer ask(Msg id, Buttons buttons = Buttons::OK, Icon icon = Icon::None, std::string detail = {}) {
        return dialogs.message(id, message(id), buttons, icon, std::move(detail));
    }
    // The same for a message with fill-ins ("%1 is write-protected.").
    Answer ask(Msg id, std::initializer_list<std::string_view> fillIns, Buttons buttons = Buttons::OK,
               Icon icon = Icon::None, std::string detail = {}) {
        return dialogs.message(id, MessageText(id, UiLanguage, fillIns), buttons, icon, std::move(detail));
    }
    void notifyCaption() const {
        if (captionChanged) captionChanged();
    }

    // An editor names the change it is making; the first name given before the change is
    // committed is the step's name.
    void NameStep(StepName name) {
        if (PendingStep.empty()) PendingStep = std::move(name);
    }
    // The values the windows settled on showing the document are no step, and the names
    // they gave are no name for the next one.
    void SettleShown() {
        History.Absorb(Live);
        PendingStep = {};
    }
    // Records what changed in the live document since the last step as one step, under the
    // pending name (or a general one); true when there was a change.
    bool CommitStep();
    // Clears the history: the live document is where the next step starts from (after New,
    // Open, a read or a restore).
    void ResetHistory();
    // Undo and redo on the live document; false when there is nothing to take back or apply.
    bool UndoStep();
    bool RedoStep();
};

// "28.0000 - 29.7000 MHz" for any band other than 0, the HF text for 0.
std::string BandTextOf(int workBand);
// Sets BandLowMHz and BandHighMHz from BandText (100.0 and 500.0 where it cannot).
void ReadBandLimits(AppContext& app);
BandLimits ParseBandLimits(std::string_view bandText);

}  // namespace rv38
