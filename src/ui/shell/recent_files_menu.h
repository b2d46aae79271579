#pragma once
// The File menu's recent documents: newest first, kept in the per-user settings, shown with
// the home folder abbreviated, and forgotten when they are gone.

#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace rv38 {

struct AppContext;

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // The entries are added to `file` where it stands; `open` opens a chosen one.
    RecentFilesMenu(AppContext& app, QMenu* file, std::function<void(const QString&)> open);

    // The stored list, newest first.
    QStringList list() const;
    // The current document (unless untitled) goes to the top of the list.
    void rememberCurrent();
    // A recent file chosen from the menu (index from 0); one that is gone is forgotten and
    // the user told so.
    void openEntry(int index);

private:
    void store(const std::vector<std::string>& list);
    void update();

    AppContext& app_;
    std::function<void(const QString&)> open_;
    QList<QAction*> entries_;
    QAction* separator_ = nullptr;
};

}  // namespace rv38
