#pragma once
// Saving, opening and quietly loading a document as its data file and channel file, and
// the saved snapshot that both are written from and read into.

#include <filesystem>
#include <string>
#include <string_view>

namespace rv38 {

struct AppContext;
struct Document;

// The channel file of a data file: the path with its last three characters replaced by
// "fre" ("club.dat" -> "club.fre").
std::string ChannelFileOf(std::string_view dataFile);

// Applied to the live document when it is loaded or made: an empty model name becomes
// "ZB7171K", and the expected radio model follows the document.
void ApplyModelLoadRules(AppContext& app);
// Applied to the live document before the snapshot is taken.
void ApplyModelSaveRules(AppContext& app);

// Live document -> snapshot (with the save rules and data version "V300").
void PackSnapshot(AppContext& app);
// Snapshot -> live document (with the load rules, band text and limits).
void UnpackSnapshot(AppContext& app);

// Writes the document to CurrentFileName and its channel file. On failure shows
// "file error." and leaves the previous files intact; returns whether it was saved.
bool SaveDataFile(AppContext& app);

enum class OpenResult {
    Loaded,
    UnknownVersion,  // version text invalid
    OtherVersion,    // valid but not handled by this version (question asked)
    WrongSize,       // not exactly 2077 bytes
    FileError,       // unreadable, or counts out of range
};

// Checks and loads CurrentFileName (set by the caller) and its channel file. Every refusal
// shows its message and leaves the live document and the snapshot untouched. On success
// the document is no longer untitled.
OpenResult OpenDataFile(AppContext& app);

// Loads a data file and its channel file without checks or messages (the factory default
// document). When the data file cannot be read, the snapshot is taken from the live
// document instead, so the live document stays and counts as unmodified.
bool LoadDataFileQuiet(AppContext& app, const std::filesystem::path& path);

}  // namespace rv38
