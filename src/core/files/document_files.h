#pragma once
// Saving, opening and quietly loading a document as its data file and channel file, and
// the saved snapshot that both are written from and read into.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/messages.h"
#include "core/files/file_io.h"
#include "core/model/document.h"

namespace rv38 {

struct AppContext;
struct DocumentStamp;

// The channel file of a data file: the file name's extension replaced by ".fre", or ".fre"
// added to a name without one ("club.dat" -> "club.fre", "myradio" -> "myradio.fre"); a dot
// in a folder name is left alone.
std::string ChannelFileOf(std::string_view dataFile);

// Applied to the live document when it is loaded or made: an empty model name becomes
// "ZB7171K", and the expected radio model follows the document.
void ApplyModelLoadRules(AppContext& app);
// The part of them that concerns the document alone: a document without a model name is
// taken for the ZB7171K.
void ApplyModelLoadRules(Document& doc);
// Applied to the live document before the snapshot is taken.
void ApplyModelSaveRules(AppContext& app);

// Live document -> snapshot (with the save rules and data version "V300").
void PackSnapshot(AppContext& app);
// Snapshot -> live document (with the load rules, band text and limits).
void UnpackSnapshot(AppContext& app);

// Writes the document to CurrentFileName and its channel file. On failure shows
// "file error." (or that the file is write-protected, or no regular file) and leaves the
// previous files intact; returns whether it was saved.
bool SaveDataFile(AppContext& app);
// The message for a file that could not be written: write-protected, not a regular file, or
// "file error.", with the path and the reason as the detail.
void ReportWriteFailure(AppContext& app, const FileFailure& failure);

// Why a document's files were refused: the message ("file error." with the failure as its
// detail, or what is wrong with the channel file) and its fill-ins.
struct DocumentRefusal {
    Msg message = Msg::FileError;
    std::vector<std::string> fillIns;
    FileFailure failure;
    std::vector<std::string_view> fillInViews() const { return {fillIns.begin(), fillIns.end()}; }
};
// Reads a data file and its channel file into a document (counts and references brought
// into range). Refused: a data file that cannot be read, is shorter than a record or has a
// group count no group can hold, and, when the channels are needed, a channel file that is
// missing, unreadable, not a regular file or shorter than the counts say. Only the records
// the counts ask for are read; a longer channel file is fine.
std::optional<Document> ReadDocumentFiles(const std::filesystem::path& dataFile, DocumentRefusal* refusal = nullptr,
                                          bool needChannels = true);

// The document's files as they are now, to tell later whether another program changed them.
DocumentStamp StampDocumentFiles(const std::string& dataFile);
// The file (data or channel file) another program changed since the document was last
// opened from or saved to CurrentFileName; nothing for an untitled document, or when both
// are as they were (or gone).
std::optional<std::string> ChangedOnDisk(const AppContext& app);
// What interrupted saves left beside a data file and its channel file.
std::vector<std::filesystem::path> DocumentSaveLeftovers(const std::string& dataFile);

enum class OpenResult {
    Loaded,
    UnknownVersion,  // version text invalid
    OtherVersion,    // valid but not handled by this version (question asked)
    WrongSize,       // not exactly 2077 bytes
    FileError,       // unreadable, or counts out of range
};

// A data file read as opening reads it: what came of it, the document when it was loaded,
// and the files an interrupted save left beside it.
struct LoadedDocument {
    OpenResult result = OpenResult::FileError;
    Document document;
    std::vector<std::filesystem::path> leftovers;
};
// Checks and reads dataFile and its channel file as opening does, with the same messages
// and questions through app's dialogs, without touching app's document: the caller decides
// where the document goes. When the file needs another software version and the user
// agrees to hand over to it, `mayHandOver` (when given) is asked first and can stop it.
// The leftovers are not reported: ReportSaveLeftovers does that once the document is shown.
LoadedDocument LoadDataFile(AppContext& app, const std::string& dataFile,
                            const std::function<bool()>& mayHandOver = {});
// Names the files interrupted saves left beside a document in a warning; nothing for none.
void ReportSaveLeftovers(AppContext& app, const std::vector<std::filesystem::path>& leftovers);
// A save of the pair that was cut off between its two files (one from that save, one from
// the save before): asks whether to put back the pair as it was before that save, or keep
// what is there and set the files of before aside as NAME.previous.dat and .fre. Nothing
// to do when the pair is whole; false, with why, when the files could not be moved.
bool SettleCutSave(AppContext& app, const std::string& dataFile, FileFailure& failure);

// Checks and loads dataFile and its channel file; dataFile becomes CurrentFileName, also
// when refused (a caller that keeps its document puts the old name back). Every refusal
// shows its message and leaves the live document and the snapshot untouched. On success
// the document is no longer untitled, and files an interrupted save left beside it are
// named in a warning.
OpenResult OpenDataFile(AppContext& app, const std::string& dataFile);

// Loads a data file and its channel file without checks or messages (the factory default
// document). When the data file cannot be read, the snapshot is taken from the live
// document instead, so the live document stays and counts as unmodified.
bool LoadDataFileQuiet(AppContext& app, const std::filesystem::path& path);

}  // namespace rv38
