#pragma once
// Whole-file reads and crash-safe writes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rv38 {

// Why a file could not be read or written: the file and the system's reason.
struct FileFailure {
    std::filesystem::path path;
    std::string reason;
};
// "PATH: REASON", the detail shown under "file error.".
std::string FailureDetail(const FileFailure& failure);

// The file's bytes, at most maxBytes of them; nothing when it cannot be opened or read
// (and then, when asked, why).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX,
                                                  FileFailure* failure = nullptr);

struct FileWrite {
    std::filesystem::path target;
    std::span<const uint8_t> bytes;
};

// Writes every file to a temporary file in its own folder and only when all of them are
// complete renames them over their targets, so a failure (full disk, no permission) leaves
// the previous files as they were and no temporary file behind. Each target ends at its
// written length. The temporary files reach the disk (fsync) before the renames and the
// folders after them, so a power loss leaves the old files or the new ones, never empty
// ones. On failure, when asked, tells which file failed and why.
bool WriteFilesAtomically(std::span<const FileWrite> files, FileFailure* failure = nullptr);

}  // namespace rv38
