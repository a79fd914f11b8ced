/*
 * Describes the sidebar's list and its rows to assistive tools. Qt gets the list's description
 * from `describeList`, and the list makes an object for a row when asked, kept by its registered
 * id in `rows_` so that asking again finds the same one. These objects know their row by number
 * alone, so rows that come, go or move have them all thrown away. Focus events pass through
 * `tellFocusOfCurrentRow`, which turns them from the list to its current row.
 */
#include "app/notes/sidebar/SidebarListAccessible.h"

#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Accessibility.h"

#include <QPointer>

namespace wrenly {
namespace {

// Holds only a row number and asks the model afresh for each answer, so changed texts or folder
// states need no update here. A row is no QObject, hence the null `object`; Qt knows it by the id
// that `SidebarListAccessible::child` registers.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(SidebarList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override { return list_ && row_ < list_->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return index().data(Qt::AccessibleTextRole).toString();
        if (kind == QAccessible::Description)
            return index().data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        // visualRect answers in the viewport's coordinates, so the viewport does the mapping to
        // the screen, not the list.
        const QRect area = list_->visualRect(index());
        return {list_->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QModelIndex row = index();
        if (!list_->viewport()->rect().intersects(list_->visualRect(row)))
            state.invisible = true;
        // Headers carry no item, and `SidebarRows::flags` gives them no flags, so they are neither
        // selectable nor focusable.
        if (row.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.selected = list_->selectionModel()->isSelected(row);
            state.focused = list_->hasFocus() && list_->currentIndex() == row;
        }
        if (const auto* folder = list_->rows().get<FolderNode>(row)) {
            state.expandable = true;
            state.expanded = folder->expanded;
            state.collapsed = !folder->expanded;
        }
        return state;
    }

private:
    QModelIndex index() const { return list_->model()->index(row_, 0); }

    QPointer<SidebarList> list_;
    int row_;
};

QAccessibleInterface* describeList(const QString&, QObject* object) {
    auto* list = qobject_cast<SidebarList*>(object);
    return list ? new SidebarListAccessible(list) : nullptr;
}

QAccessible::UpdateHandler formerHandler = nullptr;

/// Qt tells of a widget that takes the focus once the widget has it: by then the list has made its current row, which
/// holds the focus in its place. Told of the list, assistive tools would hear it after the row, or in its place.
void tellFocusOfCurrentRow(QAccessibleEvent* event) {
    const auto* list = qobject_cast<const SidebarList*>(event->object());
    // A negative child means that the event is about the list itself. With row 3 current it
    // becomes child 3, which Qt then resolves through `child(3)`.
    if (list && event->type() == QAccessible::Focus && event->child() < 0 && list->hasFocus() &&
        list->currentIndex().isValid())
        event->setChild(list->currentIndex().row());
    // An installed handler stands in for Qt's own delivery, so events of other widgets have to go
    // on from here too.
    if (formerHandler)
        formerHandler(event);
    else
        passOnToAssistiveTools(event);
}

} // namespace

SidebarListAccessible::SidebarListAccessible(SidebarList* list) : QAccessibleWidget(list, QAccessible::List) {
    const QAbstractItemModel* rows = list->model();
    // The list is the context of the connections, but the lambda holds `this`, which Qt may delete
    // while the list lives on; hence the destructor disconnects.
    const auto forget = [this] { forgetRows(); };
    watching_ = {QObject::connect(rows, &QAbstractItemModel::rowsInserted, list, forget),
                 QObject::connect(rows, &QAbstractItemModel::rowsRemoved, list, forget),
                 QObject::connect(rows, &QAbstractItemModel::rowsMoved, list, forget),
                 QObject::connect(rows, &QAbstractItemModel::layoutChanged, list, forget),
                 QObject::connect(rows, &QAbstractItemModel::modelReset, list, forget)};
}

SidebarListAccessible::~SidebarListAccessible() {
    for (const QMetaObject::Connection& connection : watching_)
        QObject::disconnect(connection);
    forgetRows();
}

/// Qt keeps the first description it made of a widget, and the list was described when it was given its rows.
void SidebarListAccessible::describe(SidebarList& list) {
    // Runs once, however many lists are described. A second installation would get
    // `tellFocusOfCurrentRow` back as the former handler, which would then call itself without
    // end.
    static const bool installed = (QAccessible::installFactory(describeList),
                                   formerHandler = QAccessible::installUpdateHandler(tellFocusOfCurrentRow), true);
    Q_UNUSED(installed);
    // The query makes a description if there is none yet, by now through `describeList`. One of
    // another class is deleted, so that the next query makes a new one.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&list);
    if (known && !dynamic_cast<SidebarListAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

SidebarList* SidebarListAccessible::list() const {
    return static_cast<SidebarList*>(widget());
}

QAccessible::State SidebarListAccessible::state() const {
    // With a current row the list gives up the focus, which that row's own state then reports;
    // without one the list keeps it.
    QAccessible::State state = QAccessibleWidget::state();
    if (list()->currentIndex().isValid())
        state.focused = false;
    return state;
}

int SidebarListAccessible::childCount() const {
    return list()->model()->rowCount();
}

QAccessibleInterface* SidebarListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = rows_.constFind(index); known != rows_.cend())
        return QAccessible::accessibleInterface(*known);
    auto* row = new RowAccessible(list(), index);
    // Registering hands the row to Qt, which owns it from then on; only the id is kept, and
    // `forgetRows` deletes by it.
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int SidebarListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Finds only rows that `child` has already made; any other interface gives -1.
    for (auto row = rows_.cbegin(); row != rows_.cend(); ++row) {
        if (QAccessible::accessibleInterface(row.value()) == child)
            return row.key();
    }
    return -1;
}

QAccessibleInterface* SidebarListAccessible::childAt(int x, int y) const {
    const QModelIndex row = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return row.isValid() ? child(row.row()) : nullptr;
}

QAccessibleInterface* SidebarListAccessible::focusChild() const {
    const QModelIndex current = list()->currentIndex();
    return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

void SidebarListAccessible::forgetRows() {
    for (const QAccessible::Id id : std::as_const(rows_))
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

} // namespace wrenly
