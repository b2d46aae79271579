#include "ui/shell/recent_files_menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "core/app/app_context.h"
#include "core/app/recent_files.h"
#include "core/app/window_placement.h"

namespace rv38 {

RecentFilesMenu::RecentFilesMenu(AppContext& app, QMenu* file, std::function<void(const QString&)> open)
    : QObject(file), app_(app), open_(std::move(open)) {
    for (int i = 0; i < static_cast<int>(kRecentFilesKept); ++i) {
        QAction* recent = file->addAction(QString());
        recent->setObjectName(QString("mnuFileRecent%1").arg(i + 1));
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, i] { openEntry(i); });
        entries_.push_back(recent);
    }
    separator_ = file->addSeparator();
    separator_->setVisible(false);
    update();
}

QStringList RecentFilesMenu::list() const {
    QSettings settings;
    settings.beginGroup(kPlacementSection);
    std::vector<std::string> stored;
    for (const QString& path : settings.value(kRecentFilesKey).toStringList()) stored.push_back(path.toStdString());
    QStringList out;
    for (const auto& path : CleanRecentFiles(stored)) out.push_back(QString::fromStdString(path));
    return out;
}

void RecentFilesMenu::store(const std::vector<std::string>& list) {
    QStringList paths;
    for (const auto& path : list) paths.push_back(QString::fromStdString(path));
    QSettings settings;
    settings.beginGroup(kPlacementSection);
    settings.setValue(kRecentFilesKey, paths);
    update();
}

void RecentFilesMenu::rememberCurrent() {
    if (app_.Untitled) return;
    std::vector<std::string> kept;
    for (const QString& path : list()) kept.push_back(path.toStdString());
    const QString absolute = QFileInfo(QString::fromStdString(app_.CurrentFileName)).absoluteFilePath();
    store(RememberRecentFile(std::move(kept), absolute.toStdString()));
}

void RecentFilesMenu::openEntry(int index) {
    const QStringList paths = list();
    if (index < 0 || index >= paths.size()) return;
    const QString path = paths[index];
    if (!QFileInfo(path).isFile()) {
        std::vector<std::string> kept;
        for (const QString& p : paths) kept.push_back(p.toStdString());
        store(ForgetRecentFile(std::move(kept), path.toStdString()));
        app_.ask(Msg::RecentFileMissing, Buttons::OK, Icon::Warning, QDir::toNativeSeparators(path).toStdString());
        return;
    }
    open_(path);
}

void RecentFilesMenu::update() {
    const QStringList paths = list();
    const std::string home = QDir::homePath().toStdString();
    for (int i = 0; i < entries_.size(); ++i) {
        QAction* recent = entries_[i];
        const bool shown = i < paths.size();
        recent->setVisible(shown);
        if (!shown) continue;
        recent->setText(QString::fromStdString(RecentFileMenuText(i, paths[i].toStdString(), home)));
        recent->setStatusTip(paths[i]);
        recent->setToolTip(paths[i]);
    }
    separator_->setVisible(!paths.isEmpty());
}

}  // namespace rv38
