#pragma once
// Backups of every exchange with the radio: after a read, the image as received and the
// document decoded from it; before a write, the document and the image about to be sent.
// Each backup is three files in the backup folder sharing one name made of the local date
// and time, the kind and the radio model:
//   2026-12-13_110955_read_ZB7171K.img / .dat / .fre
// A second backup within the same second gets "-2", "-3", ... after the time.
// Only the newest kBackupsKept backups are kept. A write that did not finish leaves a fourth,
// empty file beside its backup, NAME.incomplete.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/radio_image.h"
#include "core/files/file_io.h"
#include "core/model/document.h"

namespace rv38 {

inline constexpr std::size_t kBackupsKept = 200;

enum class BackupKind { Read, Write };

struct BackupEntry {
    std::filesystem::path image;  // the .img file; the .dat and .fre files sit beside it
    std::string when;             // local date and time, "2026-12-13 11:09:55"
    BackupKind kind = BackupKind::Read;
    std::string model;
    int channels = -1;  // programmed channels of its document; -1 when that cannot be read
    bool hasDocument() const { return channels >= 0; }
    bool completed = true;  // false for a write that did not finish: the radio holds part of it

    std::filesystem::path dataFile() const;  // the .dat beside the image
};

// The model text as it goes into a file name: letters, digits, '_' and '-' are kept, any
// other byte becomes '_', at most 32 characters; "unknown" for an empty text.
std::string SafeModelText(std::string_view model);

// The shared name of a backup's three files, without extension:
// "2026-12-13_110955_read_ZB7171K" for sequence 1, "2026-12-13_110955-2_read_ZB7171K" for
// the second backup of the same second. `when` is shown in local time.
std::string BackupStem(std::chrono::system_clock::time_point when, int sequence, BackupKind kind,
                       std::string_view model);

// Writes a backup (image, data file, channel file) into `folder`, creating the folder when
// missing, each file atomically, then removes the oldest backups beyond kBackupsKept.
// Returns the reason when the backup could not be written (nothing half-written is left);
// otherwise its data file goes to `stored` when given.
std::optional<FileFailure> StoreBackup(const std::filesystem::path& folder, BackupKind kind, const RadioImage& image,
                                       const Document& document, const std::string& model,
                                       std::chrono::system_clock::time_point when,
                                       std::filesystem::path* stored = nullptr);

// Every backup of the folder whose image is there (name well formed), newest first; one
// whose document cannot be read counts -1 channels. An unreadable or missing folder gives
// an empty list.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder);

// Marks the backup of a write that did not finish, given by any of its files: a marker file
// beside them (NAME.incomplete), listed with the backup and removed with it.
std::optional<FileFailure> MarkBackupIncomplete(const std::filesystem::path& backupFile);

// The image of a backup: exactly memmap::kImageSize bytes, or nothing (and why).
std::optional<RadioImage> ReadBackupImage(const std::filesystem::path& imageFile, FileFailure* failure = nullptr);

}  // namespace rv38
