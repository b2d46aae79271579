/*
 * Keeps at most one editor per ChildKind inside a QMdiArea, each wrapped in a sub-window frame
 * tracked by a QPointer in children_, so a deleted frame reads as null. show either brings a live
 * frame forward or builds the editor with the kind's factory (a titled empty placeholder when
 * there is none), frames it and cascades. The close methods close frames and then discard any
 * frame the area still holds, so a refused or empty close leaves no stray frame. showDocument and
 * storeOpenEdits reach only open editors that are DocumentEditors.
 */
#include "ui/shell/editor_area.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include "core/base/main_texts.h"

#include "ui/editors/editor_window.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

namespace {

// The object name each editor window gets, whichever factory made it.
const char* kindName(ChildKind kind) {
    switch (kind) {
        case ChildKind::Channel: return "frmCommChInfo";
        case ChildKind::Options: return "FrmOptFeatures";
        case ChildKind::Tones: return "FrmToneTips";
        case ChildKind::Weather: return "FrmTVCH";
    }
    return "";
}

// The order in which showDocument and storeOpenEdits visit the kinds.
constexpr ChildKind kKinds[] = {ChildKind::Channel, ChildKind::Options, ChildKind::Tones, ChildKind::Weather};

QString captionOf(ChildKind kind, int language) {
    switch (kind) {
        case ChildKind::Channel: return qs(kChannelWindowCaption[language]);
        case ChildKind::Options: return qs(kOptionsWindowCaption[language]);
        case ChildKind::Tones: return QString::fromStdString(LabelById(kToneWindowLabelId, language));
        case ChildKind::Weather: return qs(kWeatherWindowCaption[language]);
    }
    return {};
}

}  // namespace

EditorArea::EditorArea(QMdiArea* area, std::function<int()> language, QObject* parent)
    : QObject(parent), area_(area), language_(std::move(language)) {}

void EditorArea::setFactory(ChildKind kind, Factory factory) { factories_[kind] = std::move(factory); }

QWidget* EditorArea::window(ChildKind kind) const {
    const auto it = children_.find(kind);
    // Null when there is no entry, when the frame was deleted (the QPointer has cleared), or when
    // it is hidden while closing.
    return it != children_.end() && it->second && !it->second->isHidden() ? it->second->widget() : nullptr;
}

QWidget* EditorArea::show(ChildKind kind) {
    if (auto it = children_.find(kind); it != children_.end()) {
        QPointer<QMdiSubWindow> sub = it->second;
        // A window being closed is already hidden, though not yet gone; a frame whose editor
        // is gone is of no use either: both are replaced by a new window.
        if (sub && !sub->isHidden() && sub->widget()) {
            area_->setActiveSubWindow(sub);
            FocusFirstControl(sub->widget());
            return sub->widget();
        }
        children_.erase(it);
        discard(sub);
    }
    QWidget* window = nullptr;
    // A missing factory, an empty one and one returning null all fall through to the placeholder
    // below.
    if (auto f = factories_.find(kind); f != factories_.end() && f->second) window = f->second();
    if (!window) {
        window = new QWidget;
        window->setWindowTitle(captionOf(kind, language_()));
        window->setMinimumSize(Twips(area_, 6000), Twips(area_, 4000));
    }
    window->setObjectName(kindName(kind));
    // Editor and frame both delete themselves on closing, which is why children_ holds pointers
    // that clear rather than dangle.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    children_[kind] = sub;
    window->show();
    // Cascading rearranges every frame in the area, not only the new one.
    cascade();
    area_->setActiveSubWindow(sub);
    FocusFirstControl(window);
    return window;
}

void EditorArea::closeAll() {
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        sub->close();
        // Closing may be refused by an editor; anything still there goes without asking.
        discard(sub);
    }
    children_.clear();
}

void EditorArea::close(ChildKind kind) {
    const auto it = children_.find(kind);
    if (it == children_.end()) return;
    QPointer<QMdiSubWindow> sub = it->second;
    children_.erase(it);
    if (!sub) return;
    sub->close();
    discard(sub);
}

void EditorArea::closeAllBut(ChildKind kept) {
    // keep is null when the kept kind is closed or closing; then every frame closes.
    const QPointer<QMdiSubWindow> keep = window(kept) ? children_[kept] : nullptr;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub == keep) continue;
        sub->close();
        discard(sub);
    }
    // With a live keep only its entry stays; with a null keep, the !keep term erases every entry,
    // including null ones that would otherwise compare equal to it.
    std::erase_if(children_, [&](const auto& child) { return child.second != keep || !keep; });
}

void EditorArea::reframe(ChildKind kind) {
    QWidget* editor = window(kind);
    if (!editor) return;
    QMdiSubWindow* old = children_[kind];
    // Geometry, state and whether it is active are read before the old frame goes, so the new
    // frame can take its place exactly.
    const QRect geometry = old->geometry();
    const Qt::WindowStates states = old->windowState();
    const bool active = area_->activeSubWindow() == old;
    old->setWidget(nullptr);  // the editor leaves the frame without closing
    discard(old);
    QMdiSubWindow* sub = area_->addSubWindow(editor);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    children_[kind] = sub;
    editor->show();
    sub->setGeometry(geometry);
    sub->setWindowState(states);
    if (active) area_->setActiveSubWindow(sub);
}

void EditorArea::discard(QMdiSubWindow* frame) {
    // A frame still in the area after closing (refused, or left empty) is taken out of it.
    if (frame && area_->subWindowList().contains(frame)) {
        area_->removeSubWindow(frame);
        // deleteLater defers the deletion to the event loop, so the frame stays valid for the rest
        // of the caller's loop over the frame list.
        frame->deleteLater();
    }
}

void EditorArea::cascade() { area_->cascadeSubWindows(); }

void EditorArea::tileBackground(const QString& pictureFile) {
    const QPixmap picture(pictureFile);
    // A picture has to be at least 3 pixels each way to keep anything after trimming: a
    // 2-pixel-wide one would trim to width 0.
    if (picture.isNull() || picture.width() < 3 || picture.height() < 3) {
        area_->setBackground(area_->palette().brush(QPalette::Dark));  // no picture: the plain frame
        return;
    }
    // The picture's one-pixel border is left out so the tiles meet without seams.
    area_->setBackground(QBrush(picture.copy(1, 1, picture.width() - 2, picture.height() - 2)));
}

void EditorArea::showDocument() {
    for (ChildKind kind : kKinds) {
        // dynamic_cast skips the placeholder and any editor that is not a DocumentEditor.
        if (auto* editor = dynamic_cast<DocumentEditor*>(window(kind))) editor->ShowDocument();
    }
}

void EditorArea::storeOpenEdits() {
    for (ChildKind kind : kKinds) {
        if (auto* editor = dynamic_cast<DocumentEditor*>(window(kind))) editor->StoreOpenEdit();
    }
}

}  // namespace rv38
