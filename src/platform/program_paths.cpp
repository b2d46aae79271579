#include "platform/program_paths.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <system_error>

namespace rv38 {

namespace fs = std::filesystem;

AppPaths RunningProgramPaths() {
    AppPaths paths;
    const QByteArray folder = qgetenv("RV38_PROGRAM_FOLDER");
    const QString programFolder =
        folder.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(QString::fromLocal8Bit(folder)).absolutePath();
    paths.ProgramFolder = QDir::cleanPath(programFolder).toStdString();
    paths.ProgramFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    return paths;
}

std::filesystem::path ProgramBackupFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) return {};
    return std::filesystem::path(QDir(data).filePath("backups").toStdString());
}

std::filesystem::path ProgramPlanFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) return {};
    return std::filesystem::path(QDir(data).filePath("plans").toStdString());
}

std::filesystem::path ShippedPlanFolder(const AppPaths& paths) {
    const std::filesystem::path beside = paths.BaseFolder() / "share" / "rv38" / "plans";
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside;
    return "/usr/share/rv38/plans";
}

namespace {

// Permission as the running user has it: the owner's bits, the group's or the others',
// and a read-only file system, all as the system itself decides them.
bool mayAccess(const fs::path& path, int mode) { return ::access(path.c_str(), mode) == 0; }

// Copies `from` to `to` through a temporary file beside `to`; false and nothing left at
// `to` when any step fails. The copy is the user's to write, whatever the permissions of
// the installation's file (a read-only file copies as a read-only file).
bool copyWhole(const fs::path& from, const fs::path& to) {
    fs::path temporary = to;
    temporary += ".new";
    std::error_code error;
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    if (!error) fs::rename(temporary, to, error);
    if (!error) return true;
    fs::remove(temporary, error);
    return false;
}

}  // namespace

bool CanRewriteSettingsFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status) || !mayAccess(file, R_OK | W_OK)) return false;
    } else if (error && error != std::errc::no_such_file_or_directory) {
        return false;  // cannot even be looked at (a folder on the way that may not be entered)
    }
    fs::path folder = file.parent_path();
    while (!folder.empty() && !fs::exists(folder, error)) {
        if (error && error != std::errc::no_such_file_or_directory) return false;
        const fs::path parent = folder.parent_path();
        if (parent == folder) return false;
        folder = parent;
    }
    if (folder.empty()) folder = ".";
    return fs::is_directory(folder, error) && mayAccess(folder, W_OK | X_OK);
}

fs::path ChooseSettingsFile(const fs::path& installed, const fs::path& userCopy, bool installedWritable) {
    if (userCopy.empty()) return installed;
    std::error_code error;
    if (fs::exists(userCopy, error)) return userCopy;
    if (installedWritable) return installed;
    fs::create_directories(userCopy.parent_path(), error);
    if (error) return installed;
    // An installation whose settings file cannot be read starts the user from the program's
    // defaults, as a first run does.
    if (!mayAccess(installed, R_OK)) return userCopy;
    // When no copy can be made (the disk is full) the installation's settings still apply,
    // read only.
    return copyWhole(installed, userCopy) ? userCopy : installed;
}

fs::path ProgramSettingsFile(const AppPaths& paths) {
    const fs::path installed = paths.SettingsFile();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) return installed;
    const fs::path userCopy(QDir(config).filePath("mysetup.ini").toStdString());
    return ChooseSettingsFile(installed, userCopy, CanRewriteSettingsFile(installed));
}

}  // namespace rv38
