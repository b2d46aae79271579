#include "core/files/file_io.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <system_error>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rv38 {

namespace {

std::string systemReason(int code) { return std::generic_category().message(code); }

// Records the first failure only: later clean-up errors do not hide the cause.
void fail(FileFailure* failure, const std::filesystem::path& path, std::string reason) {
    if (failure && failure->reason.empty()) *failure = FileFailure{path, std::move(reason)};
}

// A file system that cannot sync (some network and virtual ones) answers these; the write
// itself has still happened.
bool syncUnsupported(int code) { return code == EINVAL || code == ENOTSUP || code == EROFS; }

// Puts what was written to `file` on the disk, so that a power loss after the rename finds
// the new content rather than an empty file. The one call the standard library lacks.
bool syncToDisk(std::FILE* file) {
#if defined(__unix__)
    if (::fsync(::fileno(file)) != 0 && !syncUnsupported(errno)) return false;
#else
    (void)file;
#endif
    return true;
}

// Makes the renames in `folder` durable. Best effort: the files are already in place.
void syncFolder(const std::filesystem::path& folder) {
#if defined(__unix__)
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

}  // namespace

std::string FailureDetail(const FileFailure& failure) { return failure.path.string() + ": " + failure.reason; }

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                                                  FileFailure* failure) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        fail(failure, path, systemReason(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    bool failed = false;
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            if (failed) fail(failure, path, systemReason(errno));
            break;
        }
    }
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

namespace {

// Creates a fresh temporary file next to the target (never reusing an existing name).
std::FILE* createTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
    static thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = target;
        name += ".tmp" + std::to_string(random() % 1000000);
        if (std::FILE* file = std::fopen(name.c_str(), "wbx")) return file;
        if (errno != EEXIST) break;  // no permission, no such folder, ...: another name won't help
    }
    return nullptr;
}

bool writeTemporary(const FileWrite& write, std::filesystem::path& temporary, FileFailure* failure) {
    std::FILE* file = createTemporary(write.target, temporary);
    if (!file) {
        fail(failure, write.target, systemReason(errno));
        temporary.clear();
        return false;
    }
    bool ok = write.bytes.empty() || std::fwrite(write.bytes.data(), 1, write.bytes.size(), file) == write.bytes.size();
    if (!ok) fail(failure, write.target, systemReason(errno));
    if (ok && (std::fflush(file) != 0 || !syncToDisk(file))) {
        fail(failure, write.target, systemReason(errno));
        ok = false;
    }
    if (std::fclose(file) != 0) {
        fail(failure, write.target, systemReason(errno));
        ok = false;
    }
    return ok;
}

// Keeps the current content of a target under a fresh name until the whole write has
// succeeded (a hard link where the file system has them, a copy otherwise).
bool keepPrevious(const std::filesystem::path& target, std::filesystem::path& backup, FileFailure* failure) {
    std::error_code error;
    if (!std::filesystem::exists(target, error)) {
        backup.clear();
        return true;
    }
    std::FILE* reserved = createTemporary(target, backup);
    if (!reserved) {
        fail(failure, target, systemReason(errno));
        return false;
    }
    std::fclose(reserved);
    std::filesystem::remove(backup, error);
    std::filesystem::create_hard_link(target, backup, error);
    if (error) {
        std::filesystem::copy_file(target, backup, error);
    }
    if (error) {
        fail(failure, target, error.message());
        std::filesystem::remove(backup, error);
        backup.clear();
        return false;
    }
    return true;
}

}  // namespace

bool WriteFilesAtomically(std::span<const FileWrite> files, FileFailure* failure) {
    const std::size_t n = files.size();
    std::vector<std::filesystem::path> temporaries(n);
    std::vector<std::filesystem::path> backups(n);
    std::error_code error;
    bool ok = true;
    for (std::size_t i = 0; i < n && ok; ++i) ok = writeTemporary(files[i], temporaries[i], failure);
    for (std::size_t i = 0; i < n && ok; ++i) ok = keepPrevious(files[i].target, backups[i], failure);

    std::size_t committed = 0;
    for (; committed < n && ok; ++committed) {
        std::filesystem::rename(temporaries[committed], files[committed].target, error);
        if (error) {
            fail(failure, files[committed].target, error.message());
            ok = false;
            break;
        }
        temporaries[committed].clear();
    }
    if (ok) {
        std::set<std::filesystem::path> folders;
        for (const FileWrite& file : files) folders.insert(file.target.parent_path());
        for (const auto& folder : folders) syncFolder(folder);
    }
    if (!ok) {
        // Put back what was already replaced, so the files still belong together.
        for (std::size_t i = 0; i < committed; ++i) {
            if (backups[i].empty()) {
                std::filesystem::remove(files[i].target, error);
            } else {
                std::filesystem::rename(backups[i], files[i].target, error);
                if (!error) backups[i].clear();
            }
        }
    }
    for (const auto& leftover : temporaries) {
        if (!leftover.empty()) std::filesystem::remove(leftover, error);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // A backup that could not be put back is the only copy of the old file: keep it.
        const bool stillNeeded = !ok && i < committed;
        if (!backups[i].empty() && !stillNeeded) std::filesystem::remove(backups[i], error);
    }
    return ok;
}

}  // namespace rv38
