/*
 * Reads a file up to a byte limit, and replaces a set of files by writing each one to a fresh
 * temporary beside its target. Renaming over the targets begins only after every temporary has
 * been written. A failed write or rename stops any further renames, and every temporary that was
 * not renamed is removed at the end.
 */
#include "files/file_io.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace rv38 {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    bool failed = false;
    // Reads in chunks of at most 8192 bytes: with maxBytes 10000, the first read asks for 8192 and
    // the second for 1808. A longer file is cut at maxBytes without an error.
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        bytes.insert(bytes.end(), buffer, buffer + got);
        // A short read ends the loop; ferror tells a read error apart from the end of the file.
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    // On a read error nothing is returned, even if some bytes were read.
    if (failed) return std::nullopt;
    return bytes;
}

namespace {

// Creates a fresh temporary file next to the target (never reusing an existing name).
std::FILE* createTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
    static thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = target;
        // The name is the target plus ".tmp" and a number from 0 to 999999, for example
        // "data.dat.tmp42".
        name += ".tmp" + std::to_string(random() % 1000000);
        // Mode "x" makes fopen fail when the name already exists, so a clash only uses up one of
        // the 16 attempts.
        if (std::FILE* file = std::fopen(name.c_str(), "wbx")) return file;
    }
    return nullptr;
}

bool writeTemporary(const FileWrite& write, std::filesystem::path& temporary) {
    std::FILE* file = createTemporary(write.target, temporary);
    if (!file) {
        // Cleared so the caller's cleanup does not try to remove a file that was never created.
        temporary.clear();
        return false;
    }
    bool ok = write.bytes.empty() ||
              std::fwrite(write.bytes.data(), 1, write.bytes.size(), file) == write.bytes.size();
    // Flush and close run even after a failed write, so the handle is always released; any failure
    // makes the result false.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

bool WriteFilesAtomically(std::span<const FileWrite> files) {
    std::vector<std::filesystem::path> temporaries(files.size());
    bool ok = true;
    // Stops at the first temporary that fails; the files after it keep empty paths.
    for (std::size_t i = 0; i < files.size() && ok; ++i) {
        ok = writeTemporary(files[i], temporaries[i]);
    }
    std::error_code error;
    for (std::size_t i = 0; i < files.size() && ok; ++i) {
        std::filesystem::rename(temporaries[i], files[i].target, error);
        if (error) ok = false;
        else temporaries[i].clear();
    }
    for (const auto& temporary : temporaries) {
        // Errors while removing are ignored; the result reflects only the writes and renames.
        if (!temporary.empty()) std::filesystem::remove(temporary, error);
    }
    return ok;
}

}  // namespace rv38
