#pragma once
// Bounded reads of regular files, and crash-safe writes that keep what the user's file was:
// a symbolic link stays a link, the permission bits stay, a write-protected file is refused.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rv38 {

// What kind of trouble a file gave, for the callers that say more than "file error.".
enum class FileProblem {
    Other,           // the system's reason says it
    Missing,         // no such file
    NotRegular,      // a folder, a device, a pipe or a socket
    TooLarge,        // larger than any file of its kind
    WriteProtected,  // exists, but may not be written
    Busy,            // another program is saving into the same folder
};

// Why a file could not be read or written: the file and the system's reason.
struct FileFailure {
    std::filesystem::path path;
    std::string reason;
    FileProblem problem = FileProblem::Other;
};
// "PATH: REASON", the detail shown under "file error.".
std::string FailureDetail(const FileFailure& failure);

// The whole of a regular file of at most maxBytes bytes. A folder, device, pipe or socket is
// refused without being read (a pipe is never waited on), and so is a larger file; nothing,
// with the reason when asked, when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX,
                                                  FileFailure* failure = nullptr);
// The first `count` bytes of a regular file (all of it when it is shorter); refused as above
// when it is not a regular file. Whatever follows is never read.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t count,
                                                 FileFailure* failure = nullptr);

// Where a write to `path` really lands: a symbolic link followed to its target (which may not
// exist yet), any other path as it is.
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& path);

// Why `path` can be no target of a save: nothing when it may be written (it does not exist,
// or is a regular file that may be written, through any symbolic links).
std::optional<FileFailure> CheckWriteTarget(const std::filesystem::path& path);

struct FileWrite {
    std::filesystem::path target;
    std::span<const uint8_t> bytes;
};

struct WriteOptions {
    // A single target that is a character device or a pipe (standard output, /dev/null) is
    // written into directly. Otherwise such a target is refused: it is never replaced by a
    // regular file.
    bool devices = false;
};

// Saves into one folder take turns, across processes: a save holds an exclusive lock on
// each folder it writes into (flock on the folder itself, so nothing is left behind), a
// reader of a pair of files a shared one. A lock another program holds longer than `wait`
// leaves the lock busy; a folder that cannot be locked at all (a file system without locks)
// is used without one.
inline constexpr std::chrono::milliseconds kSaveLockWait{3000};
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };
    FolderLock(const std::filesystem::path& folder, Mode mode, std::chrono::milliseconds wait = kSaveLockWait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// Writes every file to a hidden temporary file beside its target (".NAME.rv38-save-…",
// a name of this save's own) and
// only when all of them are complete renames them over their targets, in the order given,
// so a failure (full disk, no permission) leaves the previous files as they were and no
// temporary file behind. A target that is a symbolic link is followed: its target is
// replaced and the link stays. A replaced file keeps its permission bits (and, for the
// superuser, its owner); a new one gets the usual mode for the umask. A write-protected
// file is refused and left as it is. Each target ends at its written length. The temporary
// files reach the disk (fsync) before the renames and the folders after them, so a power
// loss leaves the old files or the new ones, never empty ones. On failure, when asked,
// tells which file failed and why (FileProblem::Busy when another program was saving into
// the same folder all the while).
//
// The previous content of each target is kept as ".NAME.rv38-old" until all renames are
// done. Kept files an earlier save left because it was cut off are the previous pair of
// files: when they differ from what is in place they are never removed, but set aside
// beside the targets as NAME.previous.EXT (see SetAsidePrevious).
bool WriteFilesAtomically(std::span<const FileWrite> files, FileFailure* failure = nullptr, WriteOptions options = {});

// Files an interrupted save of `target` left beside it (its temporary and kept files, and
// those of earlier versions of this program: "NAME.tmpNNNNNN"); the next save removes them.
std::vector<std::filesystem::path> SaveLeftovers(const std::filesystem::path& target);

// A save of several files together that was cut off between its renames, or before it
// removed what it kept: some targets hold the new save's content and differ from their
// kept previous content. `fromNewSave[i]` tells which of the targets given were replaced.
struct CutSave {
    std::vector<bool> fromNewSave;
};
std::optional<CutSave> FindCutSave(std::span<const std::filesystem::path> targets);
// Puts the previous files back in place (each target whose previous content was kept gets
// it again) and removes what the cut save left; false, with why, when it could not.
bool PutBackPrevious(std::span<const std::filesystem::path> targets, FileFailure* failure = nullptr);
// Moves the kept previous files aside, beside their targets, under visible names that
// belong together: "club.dat" and "club.fre" keep theirs as "club.previous.dat" and
// "club.previous.fre" ("club.previous2.dat" when those exist). The first name given goes to
// `first` when there was something to set aside.
bool SetAsidePrevious(std::span<const std::filesystem::path> targets, FileFailure* failure = nullptr,
                      std::filesystem::path* first = nullptr);
// The name SetAsidePrevious would give the first kept file now; empty when none is kept.
std::filesystem::path SetAsideName(std::span<const std::filesystem::path> targets);

}  // namespace rv38
