#pragma once
// A settings file on disk (mysetup.ini, Version.ini) behind the core's IniStore. The file
// is read on every lookup and rewritten whole, through a temporary file, on every write.

#include <QString>

#include "core/base/ini_store.h"

namespace rv38 {

class IniFile : public IniStore {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    std::optional<std::string> read(const std::string& section, const std::string& key) override;
    bool write(const std::string& section, const std::string& key, const std::string& value) override;

    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace rv38
