#include "platform/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rv38 {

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

}  // namespace rv38
