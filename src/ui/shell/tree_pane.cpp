#include "ui/shell/tree_pane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app/window_placement.h"
#include "core/base/main_texts.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// Tree entries: key, the window they open.
struct TreeEntry {
    const char* key;
    ChildKind kind;
};
constexpr TreeEntry kTreeEntries[] = {
    {"N1", ChildKind::Channel}, {"N2", ChildKind::Options}, {"N12", ChildKind::Tones}, {"N13", ChildKind::Weather}};

}  // namespace

TreePane::TreePane(std::function<void(ChildKind)> open, std::function<void()> close, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
    setObjectName("Picture1");
    Frame1 = new QWidget(this);
    Frame1->setObjectName("Frame1");
    Label1 = new QLabel(qs(kTreeRootCaption));
    Label1->setObjectName("Label1");
    Toolbar1 = new QToolBar;
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize(QSize(12, 12));
    closeTree_ = Toolbar1->addAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton), qs(kTreeCloseCaption));
    closeTree_->setData(qs(kTreeCloseKey));
    connect(closeTree_, &QAction::triggered, this, [close = std::move(close)] { close(); });
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setAccessibleName(Label1->text());  // the caption above the tree
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TreePane::choose);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 2, 0, 2);
    head->addWidget(Label1);
    head->addStretch();
    head->addWidget(Toolbar1);
    auto* frame = new QVBoxLayout(Frame1);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addLayout(head);
    frame->addWidget(TreeView1, 1);

    CommandMove = new QPushButton;
    CommandMove->setObjectName("CommandMove");
    CommandMove->setFixedWidth(6);
    // The whole height of the pane is the handle, not a button-high strip of it.
    CommandMove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    CommandMove->setMinimumHeight(0);
    CommandMove->setFocusPolicy(Qt::NoFocus);
    CommandMove->setCursor(Qt::SizeHorCursor);
    CommandMove->setFlat(true);
    CommandMove->installEventFilter(this);

    auto* pane = new QHBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    pane->addWidget(Frame1, 1);
    pane->addWidget(CommandMove);
    setFixedWidth(TwipsToPixels(2700, DotsPerInch(this)));
}

void TreePane::build(const std::map<ChildKind, QString>& captions, const QString& closeTip, const QString& handleName) {
    closeTree_->setToolTip(closeTip);
    CommandMove->setAccessibleName(handleName);
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {Label1->text()});
    root->setData(0, Qt::UserRole, "N0");
    for (const auto& entry : kTreeEntries) {
        auto* item = new QTreeWidgetItem(root, {captions.at(entry.kind)});
        item->setData(0, Qt::UserRole, entry.key);
    }
    root->setExpanded(true);
    // The pane is wide enough for its entries in the current language.
    int widest = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        widest = std::max(widest, TreeView1->fontMetrics().horizontalAdvance(root->child(i)->text(0)));
    }
    const int wanted = widest + 2 * TreeView1->indentation() + 2 * TreeView1->frameWidth() + CommandMove->width() + 24;
    if (width() < wanted) setFixedWidth(wanted);
}

void TreePane::choose(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    for (const auto& entry : kTreeEntries) {
        if (key == entry.key) open_(entry.kind);
    }
}

bool TreePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != CommandMove) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: moveTree = true; return true;
        case QEvent::MouseButtonRelease: moveTree = false; return true;
        case QEvent::MouseMove: {
            if (!moveTree) return true;
            const double dpi = DotsPerInch(this);
            const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            const int newWidth = PixelsToTwips(width() + x, dpi);
            const int client = PixelsToTwips(parentWidget() ? parentWidget()->width() : width(), dpi);
            // A pane narrower than 300 twips or wider than the client area is refused.
            if (newWidth < 300 || newWidth > client) return true;
            setFixedWidth(width() + x);
            return true;
        }
        default: return QWidget::eventFilter(watched, event);
    }
}

}  // namespace rv38
