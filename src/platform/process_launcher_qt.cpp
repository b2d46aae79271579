#include "platform/process_launcher_qt.h"

#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace rv38 {

bool QtProcessLauncher::startDetached(const std::string& programFile) {
    const QString program = QString::fromStdString(programFile);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(program, {}, info.absolutePath());
}

void QtProcessLauncher::exitNow(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace rv38
