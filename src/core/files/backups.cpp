#include "core/files/backups.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <map>
#include <system_error>
#include <tuple>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/files/data_file.h"
#include "core/files/data_file_layout.h"
#include "core/files/document_files.h"

namespace rv38 {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kModelTextMax = 32;
constexpr std::string_view kUnknownModel = "unknown";
constexpr std::string_view kReadWord = "read";
constexpr std::string_view kWriteWord = "write";
// "YYYY-MM-DD_HHMMSS": the fixed-width time at the start of every backup name.
constexpr std::string_view kTimePattern = "####-##-##_######";
constexpr std::array<std::string_view, 3> kExtensions = {".img", ".dat", ".fre"};
constexpr std::size_t kExtensionLength = 4;
constexpr unsigned kAllFiles = (1u << kExtensions.size()) - 1;
// Beside a write's backup when that write did not finish: the radio holds part of its image.
constexpr std::string_view kIncompleteMark = ".incomplete";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSafe(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-'; }
std::string_view kindWord(BackupKind kind) { return kind == BackupKind::Read ? kReadWord : kWriteWord; }

// What a backup's file name says about it.
struct BackupName {
    std::string stem;
    std::string time;  // "YYYY-MM-DD_HHMMSS"
    int sequence = 1;  // 1 for a name without "-N"
    BackupKind kind = BackupKind::Read;
    std::string model;

    // Newest first: the later time, then the higher sequence.
    bool newerThan(const BackupName& other) const {
        return std::tie(time, sequence, stem) > std::tie(other.time, other.sequence, other.stem);
    }
};

// Reads a stem of the form BackupStem makes; nothing for any other name.
std::optional<BackupName> parseStem(std::string_view stem) {
    if (stem.size() < kTimePattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < kTimePattern.size(); ++i) {
        if (kTimePattern[i] == '#' ? !isDigit(stem[i]) : stem[i] != kTimePattern[i]) return std::nullopt;
    }
    BackupName name;
    name.stem = std::string(stem);
    name.time = std::string(stem.substr(0, kTimePattern.size()));
    std::string_view rest = stem.substr(kTimePattern.size());
    if (rest.starts_with('-')) {
        // A sequence of 2 and up, written without leading zeros, at most 6 digits.
        std::size_t digits = 1;
        while (digits < rest.size() && isDigit(rest[digits])) ++digits;
        const std::string_view number = rest.substr(1, digits - 1);
        if (number.empty() || number.size() > 6 || number[0] == '0') return std::nullopt;
        name.sequence = std::stoi(std::string(number));
        if (name.sequence < 2) return std::nullopt;
        rest = rest.substr(digits);
    }
    if (!rest.starts_with('_')) return std::nullopt;
    rest = rest.substr(1);
    if (rest.starts_with(kReadWord) && rest.substr(kReadWord.size()).starts_with('_')) {
        name.kind = BackupKind::Read;
        rest = rest.substr(kReadWord.size() + 1);
    } else if (rest.starts_with(kWriteWord) && rest.substr(kWriteWord.size()).starts_with('_')) {
        name.kind = BackupKind::Write;
        rest = rest.substr(kWriteWord.size() + 1);
    } else {
        return std::nullopt;
    }
    if (rest.empty() || rest.size() > kModelTextMax || !std::ranges::all_of(rest, isSafe)) return std::nullopt;
    name.model = std::string(rest);
    return name;
}

// A backup found in the folder and which of its three files are there (bit per extension).
struct FoundBackup {
    BackupName name;
    unsigned files = 0;
    bool incomplete = false;  // the marker of an unfinished write is there
    bool complete() const { return files == kAllFiles; }
    bool hasImage() const { return (files & 1u) != 0; }
};

// Every backup name in the folder, newest first; files of any other name are left out.
std::vector<FoundBackup> scanFolder(const fs::path& folder) {
    std::map<std::string, FoundBackup> byStem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string file = it->path().filename().string();
        if (file.size() > kIncompleteMark.size() && file.ends_with(kIncompleteMark)) {
            if (const auto name = parseStem(std::string_view(file).substr(0, file.size() - kIncompleteMark.size()))) {
                FoundBackup& found = byStem[name->stem];
                found.name = *name;
                found.incomplete = true;
            }
            continue;
        }
        if (file.size() <= kExtensionLength) continue;
        const std::string_view extension = std::string_view(file).substr(file.size() - kExtensionLength);
        const auto known = std::ranges::find(kExtensions, extension);
        if (known == kExtensions.end()) continue;
        const auto name = parseStem(std::string_view(file).substr(0, file.size() - kExtensionLength));
        if (!name) continue;
        FoundBackup& found = byStem[name->stem];
        found.name = *name;
        found.files |= 1u << (known - kExtensions.begin());
    }
    std::vector<FoundBackup> all;
    all.reserve(byStem.size());
    for (auto& [stem, found] : byStem) all.push_back(std::move(found));
    std::ranges::sort(all, [](const FoundBackup& a, const FoundBackup& b) { return a.name.newerThan(b.name); });
    return all;
}

fs::path fileOf(const fs::path& folder, const std::string& stem, std::string_view extension) {
    return folder / (stem + std::string(extension));
}

// Removes every backup older than the newest kBackupsKept complete ones. A file that cannot
// be removed stays until the next backup tries again.
void prune(const fs::path& folder) {
    std::size_t complete = 0;
    for (const FoundBackup& found : scanFolder(folder)) {
        if (complete < kBackupsKept) {
            if (found.complete()) ++complete;
            continue;
        }
        for (const auto extension : kExtensions) {
            std::error_code ignored;
            fs::remove(fileOf(folder, found.name.stem, extension), ignored);
        }
        std::error_code ignored;
        fs::remove(fileOf(folder, found.name.stem, kIncompleteMark), ignored);
    }
}

// Answers nothing: the document rules below never ask, but an AppContext needs a Dialogs.
class NoDialogs : public Dialogs {
public:
    Answer message(const MessageRequest&) override { return Answer::Cancel; }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    using Dialogs::message;
};

// The document as saving it writes it, held the way the program holds a loaded or read
// document: the model and band rules applied, data version "V300".
Document savedForm(const Document& document) {
    NoDialogs dialogs;
    AppContext scratch(dialogs, AppPaths{});
    scratch.Live = document;
    ApplyModelLoadRules(scratch);
    scratch.BandText = BandTextOf(scratch.Live.Settings.WorkBand);
    PackSnapshot(scratch);
    return std::move(scratch.Snapshot);
}

// Programmed channels of both banks of a backup's document; -1 when its files do not decode.
int countChannels(const fs::path& dataFile) {
    const auto document = ReadDocumentFiles(dataFile);
    if (!document) return -1;
    int total = 0;
    for (const auto& bank : document->Settings.ChCount) {
        for (const int16_t count : bank) total += count;
    }
    return total;
}

// "2026-12-13_110955" -> "2026-12-13 11:09:55".
std::string shownTime(const std::string& time) {
    return time.substr(0, 10) + ' ' + time.substr(11, 2) + ':' + time.substr(13, 2) + ':' + time.substr(15, 2);
}

}  // namespace

fs::path BackupEntry::dataFile() const {
    fs::path path = image;
    path.replace_extension(".dat");
    return path;
}

std::string SafeModelText(std::string_view model) {
    std::string safe;
    for (const char c : model.substr(0, kModelTextMax)) safe.push_back(isSafe(c) ? c : '_');
    return safe.empty() ? std::string(kUnknownModel) : safe;
}

std::string BackupStem(std::chrono::system_clock::time_point when, int sequence, BackupKind kind,
                       std::string_view model) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> time{};
    std::strftime(time.data(), time.size(), "%Y-%m-%d_%H%M%S", &local);
    std::string stem = time.data();
    if (sequence > 1) stem += '-' + std::to_string(sequence);
    stem += '_';
    stem += kindWord(kind);
    stem += '_';
    stem += SafeModelText(model);
    return stem;
}

std::optional<FileFailure> StoreBackup(const fs::path& folder, BackupKind kind, const RadioImage& image,
                                       const Document& document, const std::string& model,
                                       std::chrono::system_clock::time_point when, fs::path* stored) {
    // Radios written at once back up from threads of their own: the name one takes, found
    // by looking at the folder, must be taken before the next one looks.
    static std::mutex folderInUse;
    const std::lock_guard hold(folderInUse);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return FileFailure{folder, error.message()};

    // A backup of a second already taken gets the next sequence number of that second. The
    // name is claimed by making its image file, which only one process can do: another
    // program backing up in the same second takes the next number.
    const std::string time = BackupStem(when, 1, kind, model).substr(0, kTimePattern.size());
    int sequence = 0;
    for (const FoundBackup& found : scanFolder(folder)) {
        if (found.name.time == time) sequence = std::max(sequence, found.name.sequence);
    }
    std::string stem;
    for (int attempt = 0;; ++attempt) {
        stem = BackupStem(when, sequence + 1 + attempt, kind, model);
        const fs::path claim = fileOf(folder, stem, kExtensions[0]);
        const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        if (errno != EEXIST || attempt >= 1000) return FileFailure{claim, std::generic_category().message(errno)};
    }

    const Document saved = savedForm(document);
    const Bytes data = EncodeDataFile(saved);
    const Bytes channels = EncodeChannelFile(saved);
    const FileWrite files[] = {
        {fileOf(folder, stem, kExtensions[0]), image.bytes},
        {fileOf(folder, stem, kExtensions[1]), data},
        {fileOf(folder, stem, kExtensions[2]), channels},
    };
    FileFailure failure;
    if (!WriteFilesAtomically(files, &failure)) {
        fs::remove(files[0].target, error);  // the claim, still empty
        return failure;
    }
    prune(folder);
    if (stored) *stored = files[1].target;
    return std::nullopt;
}

std::vector<BackupEntry> ListBackups(const fs::path& folder) {
    std::vector<BackupEntry> entries;
    for (const FoundBackup& found : scanFolder(folder)) {
        // A backup whose document files are gone or cut short keeps its place while its
        // image is whole: Write Image to Radio needs nothing else. (An image not yet whole is
        // a backup still being written.)
        if (!found.hasImage()) continue;
        const fs::path image = fileOf(folder, found.name.stem, kExtensions[0]);
        std::error_code error;
        if (!found.complete() && fs::file_size(image, error) != memmap::kImageSize) continue;
        BackupEntry entry;
        entry.image = image;
        entry.when = shownTime(found.name.time);
        entry.kind = found.name.kind;
        entry.model = found.name.model;
        entry.completed = !found.incomplete;
        entry.channels = countChannels(entry.dataFile());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<FileFailure> MarkBackupIncomplete(const fs::path& backupFile) {
    fs::path mark = backupFile;
    mark.replace_extension(kIncompleteMark);
    const FileWrite file{mark, {}};
    FileFailure failure;
    if (!WriteFilesAtomically(std::span(&file, 1), &failure)) return failure;
    return std::nullopt;
}

std::optional<RadioImage> ReadBackupImage(const fs::path& imageFile, FileFailure* failure) {
    FileFailure why;
    const auto bytes = ReadFileBytes(imageFile, memmap::kImageSize, &why);
    if (!bytes && why.problem != FileProblem::TooLarge) {
        if (failure) *failure = why;
        return std::nullopt;
    }
    if (!bytes || bytes->size() != memmap::kImageSize) {
        if (failure) {
            *failure = FileFailure{
                imageFile, "not a radio image: it must be exactly " + std::to_string(memmap::kImageSize) + " bytes"};
        }
        return std::nullopt;
    }
    RadioImage image;
    std::ranges::copy(*bytes, image.bytes.begin());
    return image;
}

}  // namespace rv38
