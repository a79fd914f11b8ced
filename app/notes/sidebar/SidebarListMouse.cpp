/*
 * Turns mouse input on the sidebar's list into choices, folding and drags, and takes drops of its
 * items. `press_` remembers a press until a release makes it a choice or a far enough move makes
 * it a drag. During a drag over the list, `hover_` keeps the pointer's place and the item, so that
 * the target can be found again when the rows scroll beneath a still pointer.
 */
#include "app/model/AppModel.h"
#include "app/notes/sidebar/SidebarDelegate.h"
#include "app/notes/sidebar/SidebarList.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace wrenly {

void SidebarList::mousePressEvent(QMouseEvent* event) {
    press_.reset();
    const QModelIndex index = indexAt(event->pos());
    if (event->button() != Qt::LeftButton || rows_->get<SectionHeader>(index))
        return;

    const auto* node = rows_->get<FolderNode>(index);
    // The folder's present `expanded` becomes its new collapsed state, which toggles it. No press
    // is kept, so the release chooses nothing.
    if (node && SidebarDelegate::disclosureRect(visualRect(index), *node).contains(event->pos()))
        model_.setCollapsed(rows_->item(index)->id, node->expanded);
    else
        press_ = Press{event->pos(), rows_->item(index)};
}

// Qt sends this in place of the second press, so without it the second of two quick clicks would
// be lost.
void SidebarList::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void SidebarList::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto press = std::exchange(press_, std::nullopt); press && event->button() == Qt::LeftButton)
        choose(press->item);
}

void SidebarList::mouseMoveEvent(QMouseEvent* event) {
    if (!press_ || !press_->item || !model_.searchText().isEmpty() || !event->buttons().testFlag(Qt::LeftButton) ||
        (event->pos() - press_->position).manhattanLength() < QApplication::startDragDistance())
        return;

    // A drag runs an event loop of its own, in which a lock may destroy this view: no event may be under way then.
    QMetaObject::invokeMethod(
        this, [this, item = *press_->item] { dragRow(item); }, Qt::QueuedConnection);
    // The queued call has its own copy of the item. With the press gone, further moves queue no
    // second drag and the release chooses nothing.
    press_.reset();
}

void SidebarList::dragRow(const SidebarItem& item) {
    const QModelIndex index = rows_->indexOf(item);
    if (!index.isValid() || !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        return;

    auto* data = new QMimeData;
    data->setText(item.dragPayload());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(delegate_->dragPicture(index, visualRect(index).size(), devicePixelRatio()));

    // The picture hangs below the pointer, and so leaves the target in view.
    drag->setHotSpot({-8, -14});
    drag->exec(Qt::MoveAction);
}

QModelIndex SidebarList::dropTargetAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    const auto* header = rows_->get<SectionHeader>(index);
    return rows_->get<FolderNode>(index) || (header && *header == SectionHeader::notes) ? index : QModelIndex();
}

void SidebarList::dragEnterEvent(QDragEnterEvent* event) {
    event->setAccepted(SidebarItem::fromDragPayload(event->mimeData()->text()).has_value());
}

void SidebarList::dragMoveEvent(QDragMoveEvent* event) {
    hover_ = {event->position().toPoint(), SidebarItem::fromDragPayload(event->mimeData()->text())};
    event->setAccepted(markDropTarget());
    if (!edgeScroll_.isActive())
        edgeScroll_.start();
}

bool SidebarList::markDropTarget() {
    const QModelIndex target = dropTargetAt(hover_.position);
    markTarget(hover_.item && rows_->item(target) != hover_.item ? target : QModelIndex());
    return target_.isValid();
}

/// The nearer the pointer is to the top or the bottom, the faster the rows come.
void SidebarList::scrollAtEdge() {
    constexpr int edge = 24;
    const int y = hover_.position.y();
    // How far the pointer is inside the edge zone: in a viewport 400 high, y = 10 gives 10 - 24 =
    // -14, y = 390 gives 14, and y = 200 gives 0. The max keeps the clamp's bounds in order when
    // the viewport is lower than 48.
    const int step = y - std::clamp(y, edge, std::max(edge, viewport()->height() - edge));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    markDropTarget();
}

void SidebarList::endHover() {
    edgeScroll_.stop();
    markTarget({});
}

void SidebarList::dragLeaveEvent(QDragLeaveEvent*) {
    endHover();
}

void SidebarList::dropEvent(QDropEvent* event) {
    endHover();
    const QModelIndex target = dropTargetAt(event->position().toPoint());
    const std::optional<SidebarItem> folder = rows_->item(target);
    // The notes header is a valid target without an item, and so stands for no folder. Checking
    // `target` keeps a drop elsewhere from passing for that.
    event->setAccepted(target.isValid() && model_.handleDrop({event->mimeData()->text()},
                                                             folder ? std::optional(folder->id) : std::nullopt));
}

} // namespace wrenly
