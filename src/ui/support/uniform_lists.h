#pragma once
// Lists that show the same entries. A list keeps items of its own and works its size out
// by measuring every one of them; a window with fourteen lists of 256 entries would build
// and measure 3584 items. Lists made uniform share one model and take their size from the
// first of them, which measures its entries once.

#include <QComboBox>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <span>

namespace rv38 {

class UniformList : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Sized like `leader` from now on (itself when null).
    void sizeLike(QComboBox* leader);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QPointer<QComboBox> leader_;
};

// Gives every list the same entries, through one model owned by the first list's parent,
// and the size of the first list. Each list shows the first entry; nothing is signalled.
void ShowSameEntries(std::span<UniformList* const> lists, const QStringList& entries);

}  // namespace rv38
