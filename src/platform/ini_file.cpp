#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/base/ini_text.h"
#include "core/files/file_io.h"

namespace rv38 {

namespace {
// Settings files are a few hundred bytes; anything far larger is not one of ours.
constexpr std::size_t kMaxIniSize = 1 << 20;

// Only a regular file is read (a pipe in its place would never end), and a larger one is
// not taken for settings.
std::optional<std::string> readAll(const QString& path) {
    const auto bytes = ReadFileBytes(QFile::encodeName(path).toStdString(), kMaxIniSize);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}
}  // namespace

std::optional<std::string> IniFile::read(const std::string& section, const std::string& key) {
    const auto text = readAll(path_);
    if (!text) return std::nullopt;
    return IniLookup(*text, section, key);
}

bool IniFile::write(const std::string& section, const std::string& key, const std::string& value) {
    const auto current = readAll(path_);
    // A file that exists but cannot be read (no permission, locked by another program)
    // must not be replaced by one that holds only this key.
    if (!current && QFileInfo::exists(path_)) return false;
    const std::string updated = IniAssign(current.value_or(""), section, key, value);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(updated.data(), static_cast<qint64>(updated.size())) != static_cast<qint64>(updated.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace rv38
