#include "core/files/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace rv38 {

namespace fs = std::filesystem;

namespace {

std::string systemReason(int code) { return std::generic_category().message(code); }

// Records the first failure only: later clean-up errors do not hide the cause.
void fail(FileFailure* failure, const fs::path& path, std::string reason, FileProblem problem = FileProblem::Other) {
    if (failure && failure->reason.empty()) *failure = FileFailure{path, std::move(reason), problem};
}

void failWithErrno(FileFailure* failure, const fs::path& path, int code) {
    fail(failure, path, systemReason(code), code == ENOENT ? FileProblem::Missing : FileProblem::Other);
}

// "not a regular file (a folder)" and the like, for what stat found.
std::string notRegularReason(mode_t mode) {
    const char* what = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "not a file";
    return std::string("not a regular file (") + what + ")";
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a regular file for reading, or says why not. What the path names is looked at
// before it is opened, so a device (a serial port raises its lines when opened) or a pipe
// is never opened; the open itself does not wait either, and what was opened is looked at
// again in case the path changed in between.
int openRegular(const fs::path& path, struct stat& st, FileFailure* failure) {
    if (::stat(path.c_str(), &st) != 0) {
        failWithErrno(failure, path, errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(failure, path, notRegularReason(st.st_mode), FileProblem::NotRegular);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        failWithErrno(failure, path, errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(failure, path, notRegularReason(st.st_mode), FileProblem::NotRegular);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `limit` bytes; nothing on a read error.
std::optional<std::vector<uint8_t>> readUpTo(int fd, std::size_t limit, std::size_t expected, const fs::path& path,
                                             FileFailure* failure) {
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min(limit, expected));
    uint8_t buffer[8192];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            failWithErrno(failure, path, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

std::string tooLargeReason(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes, more than a file of this kind holds";
}

}  // namespace

std::string FailureDetail(const FileFailure& failure) { return failure.path.string() + ": " + failure.reason; }

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path, std::size_t maxBytes, FileFailure* failure) {
    struct stat st {};
    Descriptor file(openRegular(path, st, failure));
    if (file.fd < 0) return std::nullopt;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        fail(failure, path, tooLargeReason(maxBytes), FileProblem::TooLarge);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew while it was read.
    const std::size_t limit = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    auto bytes = readUpTo(file.fd, limit, static_cast<std::size_t>(size), path, failure);
    if (bytes && bytes->size() > maxBytes) {
        fail(failure, path, tooLargeReason(maxBytes), FileProblem::TooLarge);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadFileHead(const fs::path& path, std::size_t count, FileFailure* failure) {
    struct stat st {};
    Descriptor file(openRegular(path, st, failure));
    if (file.fd < 0) return std::nullopt;
    return readUpTo(file.fd, count, static_cast<std::size_t>(st.st_size), path, failure);
}

fs::path ResolveWriteTarget(const fs::path& path) {
    // Followed by hand rather than with canonical(): a link may point at a file that does not
    // exist yet, and the link's own folder is where a relative target starts from.
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;  // a loop of links: the write fails on it with the system's reason
}

namespace {

// What is known of a target before it is written.
struct Target {
    fs::path path;  // where the file really is (links followed)
    bool exists = false;
    struct stat st {};
    fs::path temporary;
    fs::path kept;  // the previous content, until the whole write has succeeded
};

fs::path hiddenBeside(const fs::path& target, const char* suffix) {
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    return target.parent_path() / name;
}
constexpr const char* kTemporarySuffix = ".rv38-save";
constexpr const char* kKeptSuffix = ".rv38-old";
constexpr const char* kBusyReason = "being saved by another program";

// A temporary name no other writer uses: the process and a count of this process's saves.
fs::path temporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> saves{0};
    std::string suffix = kTemporarySuffix;
    suffix += '-';
    suffix += std::to_string(::getpid());
    suffix += '-';
    suffix += std::to_string(++saves);
    return hiddenBeside(target, suffix.c_str());
}

fs::path keptBeside(const fs::path& target) { return hiddenBeside(target, kKeptSuffix); }

bool sameContent(const fs::path& a, const fs::path& b) {
    const auto x = ReadFileBytes(a);
    const auto y = ReadFileBytes(b);
    return x && y && *x == *y;
}

// The visible name the previous content of `target` is set aside under: "club.dat" gives
// "club.previous.dat", then "club.previous2.dat" and so on.
fs::path previousName(const fs::path& target, int n) {
    fs::path name = target.stem();
    name += ".previous";
    if (n > 1) name += std::to_string(n);
    name += target.extension();
    return target.parent_path() / name;
}

// Each folder the targets are in, once, in a fixed order so that two saves never wait for
// each other's second folder.
std::vector<fs::path> foldersOf(std::span<const fs::path> paths) {
    // Known by device and inode: one folder reached by two spellings ("a/../b", a link) is
    // locked once, as a second lock of it would wait for the first.
    std::map<std::pair<dev_t, ino_t>, fs::path> folders;
    for (const fs::path& path : paths) {
        fs::path folder = ResolveWriteTarget(path).parent_path();
        if (folder.empty()) folder = ".";
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) continue;  // the write fails there with the reason
        folders.emplace(std::pair{st.st_dev, st.st_ino}, folder);
    }
    std::vector<fs::path> ordered;
    for (const auto& [id, folder] : folders) ordered.push_back(folder);
    return ordered;
}

// Exclusive locks on the folders; false, naming the file, when another program holds one.
bool lockFolders(std::span<const fs::path> paths, std::vector<std::unique_ptr<FolderLock>>& locks,
                 FileFailure* failure) {
    for (const fs::path& folder : foldersOf(paths)) {
        locks.push_back(std::make_unique<FolderLock>(folder, FolderLock::Mode::Exclusive));
        if (locks.back()->busy()) {
            fail(failure, paths.front(), kBusyReason, FileProblem::Busy);
            return false;
        }
    }
    return true;
}

std::optional<CutSave> findCutSave(std::span<const fs::path> targets) {
    CutSave cut;
    bool replaced = false;
    bool kept = false;
    std::error_code error;
    for (const fs::path& requested : targets) {
        const fs::path target = ResolveWriteTarget(requested);
        const fs::path previous = keptBeside(target);
        const bool hasKept = fs::is_regular_file(fs::symlink_status(previous, error));
        const bool fromNew = hasKept && !sameContent(previous, target);
        kept = kept || hasKept;
        replaced = replaced || fromNew;
        cut.fromNewSave.push_back(fromNew);
    }
    if (!kept || !replaced) return std::nullopt;
    return cut;
}

bool putBackPrevious(std::span<const fs::path> targets, FileFailure* failure) {
    std::error_code error;
    for (const fs::path& requested : targets) {
        const fs::path target = ResolveWriteTarget(requested);
        const fs::path previous = keptBeside(target);
        if (!fs::is_regular_file(fs::symlink_status(previous, error))) continue;
        fs::rename(previous, target, error);
        if (error) {
            fail(failure, requested, error.message());
            return false;
        }
    }
    for (const fs::path& requested : targets) {
        for (const fs::path& leftover : SaveLeftovers(requested)) fs::remove(leftover, error);
    }
    return true;
}

// The kept files of `targets` that are there, each with the target it belongs to.
std::vector<std::pair<fs::path, fs::path>> keptFiles(std::span<const fs::path> targets) {
    std::error_code error;
    std::vector<std::pair<fs::path, fs::path>> kept;  // kept file, target
    for (const fs::path& requested : targets) {
        const fs::path target = ResolveWriteTarget(requested);
        const fs::path previous = keptBeside(target);
        if (fs::is_regular_file(fs::symlink_status(previous, error))) kept.emplace_back(previous, target);
    }
    return kept;
}

// The first number n for which no "previous" name of the kept files is taken.
int freePreviousNumber(const std::vector<std::pair<fs::path, fs::path>>& kept) {
    std::error_code error;
    const auto taken = [&](int candidate) {
        return std::ranges::any_of(kept, [&](const auto& file) {
            return fs::exists(fs::symlink_status(previousName(file.second, candidate), error));
        });
    };
    int n = 1;
    while (taken(n)) ++n;
    return n;
}

bool setAsidePrevious(std::span<const fs::path> targets, FileFailure* failure, fs::path* first) {
    const auto kept = keptFiles(targets);
    if (kept.empty()) return true;
    const int n = freePreviousNumber(kept);
    std::error_code error;
    for (const auto& [previous, target] : kept) {
        const fs::path aside = previousName(target, n);
        fs::rename(previous, aside, error);
        if (error) {
            fail(failure, target, error.message());
            return false;
        }
        if (first && first->empty()) *first = aside;
    }
    return true;
}

// Checks a target of a save and learns what it is; false, with the reason, when it can be
// no target.
bool examine(const fs::path& requested, Target& target, FileFailure* failure) {
    struct stat st {};
    if (::stat(requested.c_str(), &st) != 0) {
        // Nothing there yet (or a link to nothing yet): the file is made where it points.
        if (errno != ENOENT) {
            failWithErrno(failure, requested, errno);
            return false;
        }
        target.path = ResolveWriteTarget(requested);
        target.exists = false;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(failure, requested, notRegularReason(st.st_mode), FileProblem::NotRegular);
        return false;
    }
    target.path = ResolveWriteTarget(requested);
    target.exists = true;
    target.st = st;
    // Replacing goes through the folder, which would let a protected file be replaced: the
    // file's own permission decides. The superuser may write anything, so for it a file that
    // nobody may write counts as protected too.
    if (::access(target.path.c_str(), W_OK) != 0) {
        fail(failure, requested, systemReason(errno), FileProblem::WriteProtected);
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        fail(failure, requested, "nobody has permission to write it", FileProblem::WriteProtected);
        return false;
    }
    return true;
}

// A file system that cannot sync (some network and virtual ones) answers these; the write
// itself has still happened.
bool syncUnsupported(int code) { return code == EINVAL || code == ENOTSUP || code == EROFS; }

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Writes the new content beside the target under a hidden name, with the target's mode
// (and owner, where allowed), and puts it on the disk.
bool writeTemporary(const FileWrite& write, Target& target, FileFailure* failure) {
    target.temporary = temporaryBeside(target.path);
    const mode_t mode = target.exists ? (target.st.st_mode & 07777) : 0666;
    const int fd = ::open(target.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        failWithErrno(failure, write.target, errno);
        target.temporary.clear();
        return false;
    }
    Descriptor file(fd);
    bool ok = true;
    if (target.exists) {
        // The umask took bits off at creation; the file keeps what it had. An owner other
        // than the writer can only be kept by the superuser, and file systems without
        // permissions (a memory card's) refuse both: the save goes on regardless.
        if (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid())
            (void)::fchown(fd, target.st.st_uid, target.st.st_gid);
        (void)::fchmod(fd, target.st.st_mode & 07777);
    }
    if (ok && !writeAll(fd, write.bytes)) ok = false;
    if (ok && ::fsync(fd) != 0 && !syncUnsupported(errno)) ok = false;
    if (!ok) failWithErrno(failure, write.target, errno);
    return ok;
}

// Keeps the current content of a target under a hidden name until the whole write has
// succeeded (a hard link where the file system has them, a copy otherwise).
bool keepPrevious(Target& target, FileFailure* failure) {
    if (!target.exists) return true;
    target.kept = keptBeside(target.path);
    std::error_code error;
    fs::remove(target.kept, error);  // the same as the target: a cut save's are set aside first
    if (::link(target.path.c_str(), target.kept.c_str()) == 0) return true;
    error.clear();
    fs::copy_file(target.path, target.kept, fs::copy_options::overwrite_existing, error);
    if (!error) return true;
    fail(failure, target.path, error.message());
    fs::remove(target.kept, error);
    target.kept.clear();
    return false;
}

// Makes the renames in `folder` durable. Best effort: the files are already in place.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A device or a pipe is written into as it is, with nothing to replace.
bool writeDirectly(const FileWrite& write, FileFailure* failure) {
    const int fd = ::open(write.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failWithErrno(failure, write.target, errno);
        return false;
    }
    Descriptor file(fd);
    if (!writeAll(fd, write.bytes)) {
        failWithErrno(failure, write.target, errno);
        return false;
    }
    return true;
}

bool isStream(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder, Mode mode, std::chrono::milliseconds wait) {
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    fd_ = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // no folder to lock: the write itself fails there with the reason
    const int kind = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, kind | LOCK_NB) == 0) return;
        const int code = errno;
        if (code == EINTR) continue;
        if (code != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            busy_ = code == EWOULDBLOCK;  // anything else: a file system without locks
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::optional<CutSave> FindCutSave(std::span<const fs::path> targets) { return findCutSave(targets); }

bool PutBackPrevious(std::span<const fs::path> targets, FileFailure* failure) {
    std::vector<std::unique_ptr<FolderLock>> locks;
    return lockFolders(targets, locks, failure) && putBackPrevious(targets, failure);
}

fs::path SetAsideName(std::span<const fs::path> targets) {
    const auto kept = keptFiles(targets);
    return kept.empty() ? fs::path() : previousName(kept.front().second, freePreviousNumber(kept));
}

bool SetAsidePrevious(std::span<const fs::path> targets, FileFailure* failure, fs::path* first) {
    std::vector<std::unique_ptr<FolderLock>> locks;
    return lockFolders(targets, locks, failure) && setAsidePrevious(targets, failure, first);
}

std::optional<FileFailure> CheckWriteTarget(const fs::path& path) {
    Target target;
    FileFailure failure;
    if (examine(path, target, &failure)) return std::nullopt;
    return failure;
}

bool WriteFilesAtomically(std::span<const FileWrite> files, FileFailure* failure, WriteOptions options) {
    const std::size_t n = files.size();
    if (options.devices && n == 1 && isStream(files[0].target)) return writeDirectly(files[0], failure);

    std::vector<fs::path> paths;
    for (const FileWrite& file : files) paths.push_back(file.target);
    std::vector<std::unique_ptr<FolderLock>> locks;
    if (!lockFolders(paths, locks, failure)) return false;

    std::vector<Target> targets(n);
    bool ok = true;
    for (std::size_t i = 0; i < n && ok; ++i) ok = examine(files[i].target, targets[i], failure);
    // What a cut save kept of the files before it is the only copy of them: set aside, never
    // removed.
    if (ok && findCutSave(paths)) ok = setAsidePrevious(paths, failure, nullptr);
    for (std::size_t i = 0; i < n && ok; ++i) ok = writeTemporary(files[i], targets[i], failure);
    for (std::size_t i = 0; i < n && ok; ++i) ok = keepPrevious(targets[i], failure);

    std::error_code error;
    std::size_t committed = 0;
    for (; committed < n && ok; ++committed) {
        fs::rename(targets[committed].temporary, targets[committed].path, error);
        if (error) {
            fail(failure, files[committed].target, error.message());
            ok = false;
            break;
        }
        targets[committed].temporary.clear();
    }
    if (ok) {
        std::set<fs::path> folders;
        for (const Target& target : targets) folders.insert(target.path.parent_path());
        for (const auto& folder : folders) syncFolder(folder);
    } else {
        // Put back what was already replaced, so the files still belong together.
        for (std::size_t i = 0; i < committed; ++i) {
            if (targets[i].kept.empty()) {
                fs::remove(targets[i].path, error);
            } else {
                fs::rename(targets[i].kept, targets[i].path, error);
                if (!error) targets[i].kept.clear();
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!targets[i].temporary.empty()) fs::remove(targets[i].temporary, error);
        // A kept file that could not be put back is the only copy of the old file: keep it.
        const bool stillNeeded = !ok && i < committed;
        if (!targets[i].kept.empty() && !stillNeeded) fs::remove(targets[i].kept, error);
    }
    if (ok) {
        // Leftovers of an earlier interrupted save of these files go with this good one.
        for (const Target& target : targets) {
            for (const fs::path& leftover : SaveLeftovers(target.path)) fs::remove(leftover, error);
        }
    }
    return ok;
}

std::vector<fs::path> SaveLeftovers(const fs::path& requested) {
    const fs::path target = ResolveWriteTarget(requested);
    std::vector<fs::path> found;
    std::error_code error;
    const fs::path kept = keptBeside(target);
    if (fs::is_regular_file(fs::symlink_status(kept, error))) found.push_back(kept);
    // Temporary files carry their save's own ending after the suffix (earlier versions had
    // none); earlier versions named them "NAME.tmp" and up to six digits too.
    const std::string temporary = hiddenBeside(target, kTemporarySuffix).filename().string();
    const std::string prefix = target.filename().string() + ".tmp";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == temporary || (name.starts_with(temporary + "-") && name.size() > temporary.size() + 1)) {
            if (it->is_regular_file(error)) found.push_back(target.parent_path() / name);
            continue;
        }
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 || !name.starts_with(prefix)) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (it->is_regular_file(error)) found.push_back(target.parent_path() / name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace rv38
