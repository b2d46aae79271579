#include "ui/support/uniform_lists.h"

#include <QSignalBlocker>
#include <QStringListModel>

namespace rv38 {

void UniformList::sizeLike(QComboBox* leader) {
    leader_ = leader == this ? nullptr : leader;
    updateGeometry();
}

QSize UniformList::sizeHint() const { return leader_ ? leader_->sizeHint() : QComboBox::sizeHint(); }

QSize UniformList::minimumSizeHint() const {
    return leader_ ? leader_->minimumSizeHint() : QComboBox::minimumSizeHint();
}

void ShowSameEntries(std::span<UniformList* const> lists, const QStringList& entries) {
    if (lists.empty()) return;
    UniformList* leader = lists.front();
    QObject* owner = leader->parent() ? leader->parent() : static_cast<QObject*>(leader);
    // The entries shown before (another language) go once no list shows them; a model a
    // list made for itself is deleted by the list as the new one replaces it.
    QAbstractItemModel* former = leader->model();
    if (former && (former->parent() != owner || !qobject_cast<QStringListModel*>(former))) former = nullptr;
    auto* model = new QStringListModel(entries, owner);
    for (UniformList* list : lists) {
        const QSignalBlocker block(list);
        // A model the list made for itself goes with it; one it shares stays with its owner.
        list->setModel(model);
        list->setCurrentIndex(entries.isEmpty() ? -1 : 0);
        list->sizeLike(leader);
    }
    if (former) former->deleteLater();
}

}  // namespace rv38
