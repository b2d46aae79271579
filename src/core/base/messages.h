#pragma once
// The identities of the program's messages. Every message box carries one, so whoever
// answers (the command-line companion, a test) recognises a question by what it is, not
// by its text in the current language. The texts live in the catalogue (label_tables.h).

namespace rv38 {

enum class Msg {
    ClearAllData,           // "All data will be cleared."
    DataFile,               // file type in the file dialogs: "Data File"
    FileError,              // "file error."
    CannotOpenPort,         // "Cannot Open Communication Port."
    ConnectionLost,         // "Connection to the radio was lost." (the port failed mid-exchange)
    ReadConfirm,            // two lines: read from the radio, continue?
    WriteConfirm,           // two lines: write to the radio, continue?
    SaveModified,           // "File has been modify,save it now?"
    OverwriteFile,          // "file will be Overwrite,Continue?"
    CheckConnection,        // "Check Connection. Retry or Cancel?"
    ReadCompleted,          // "Read Data Completed."
    WriteCompleted,         // "Write Data Completed."
    WrongModel,             // "Model type is wrong."
    FrequencyOutOfRange,    // "Frequency is out of range."
    FirmwareVersionIs,      // "Firmware version is"
    SoftwareVersionIs,      // "programming software is"
    DataFileVersionIs,      // "DataFile version is"
    IncompatibleVersion,    // question: start the matching software version?
    FailToStartVersion,     // "Fail to start the software. This version does not exist."
    UnknownDataVersion,     // "Unknown version Of DataFile!"
    UnexpectedError,        // a fault caught at the window events' boundary; the document is kept
    UkNeedsFrequency,       // the UK flag refused: the frequencies are not UK channels
    NotNumeric,             // a stored frequency that is not a number
    BackupFailed,           // the backup of a read or write could not be written; the exchange stands
    CsvRefused,             // an import of channels refused: nothing changed; the refused rows follow
    RecentFileMissing,      // a recent file chosen that no longer exists; it leaves the list
    ChannelFileMissing,     // a data file whose channel file is not there (%1: the channel file)
    ChannelFileUnreadable,  // a channel file that cannot be read; the reason follows (%1)
    ChannelFileShort,       // a channel file with fewer records than the data file counts
    SaveLeftovers,          // an opened document beside files of an interrupted save; they follow
    WriteProtected,         // a save refused: the file is write-protected (%1); the reason follows
    NotRegularFile,         // a name chosen that is a folder, device or pipe (%1)
    ReplaceExisting,        // question: a file of the chosen name exists; replace it? (%1)
    ChangedOnDisk,          // question: another program changed the document's file; replace it? (%1)
    CsvImported,            // an import of channels made: %1 channels, %2 groups, (%3) their names
    CsvUnchanged,           // an import of channels that holds what the document already has
    WriteVerified,          // a write read back and found equal to what was sent
    VerifyFailed,           // a write read back and found different; the differences follow
    VerifyNotRead,          // a write whose read-back failed: written, but not verified
    WriteBackupIs,          // "The document written is in the backup %1" (below a verify failure)
    PlanRefused,            // a channel plan that does not fit the group (%1 the plan, %2 the group); reasons follow
    StopWriting,            // question: stop a write under way? The radio keeps part of the new data
    ReadStopped,            // a read the user stopped; the document is unchanged
    WriteStoppedEarly,      // a write the user stopped before any block went out
    WritePartial,           // a write that did not finish: the radio holds part of it (%1 percent at most)
    PlanNotices,            // a plan put into a group (%1 the plan, %2 the group); what else it did follows
    BeingSaved,             // a save refused: another program is saving the same file (%1) all the while
    CutSaveFound,           // question: a save of %1 was cut off between its files (%2 from it, %3 from the
                            // save before); put back the files of before? No keeps them as %4
    EmptyFile,              // a data file of no bytes at all (%1)
    BackupsNotAFolder,      // the backups folder's name is taken by a file (%1)
    BackupCannotOpen,       // a backup whose document cannot be opened; why follows (%1)
};
// The last identity: a new one goes before this line and becomes it.
inline constexpr Msg kLastMsg = Msg::BackupCannotOpen;

}  // namespace rv38
