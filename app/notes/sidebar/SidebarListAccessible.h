#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace wrenly {

class SidebarList;

/// What assistive tools are told of the sidebar's list and its rows. Qt's own description of a list tells nothing of
/// a folder's state: here a folder's row is expandable, and expanded or collapsed. A row that is current holds the
/// focus in place of the list, and is what assistive tools are told of when the list takes the focus.
class SidebarListAccessible : public QAccessibleWidget {
public:
    explicit SidebarListAccessible(SidebarList* list);
    ~SidebarListAccessible() override;

    /// Has Qt describe `list` by this class, from now on, once it has its rows.
    static void describe(SidebarList& list);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    SidebarList* list() const;
    /// The rows are described by their place, which a change of the rows gives to others.
    void forgetRows();

    mutable QHash<int, QAccessible::Id> rows_;
    QList<QMetaObject::Connection> watching_;
};

} // namespace wrenly
