#pragma once

#include "app/notes/sidebar/SidebarRows.h"

#include <QListView>
#include <QTimer>

namespace wrenly {

class NotesDialogs;
class SidebarDelegate;
class SymbolButton;

/// The rows on screen. A click or a key only asks the model to select; what is highlighted is the model's answer.
/// A click counts when the button comes up, so that dragging a note does not open it.
class SidebarList : public QListView {
    Q_OBJECT

public:
    SidebarList(AppModel& model, NotesDialogs& dialogs, QWidget* parent = nullptr);

    const SidebarRows& rows() const { return *rows_; }

    /// The trash button of the selected row.
    QWidget& rowButton() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The mouse: SidebarListMouse.cpp
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isTakingFocus_ = false;
    /// The collapsed folders, as assistive tools were last told.
    UuidSet toldCollapsed_;

    /// The rows may change while the button is down, so a press remembers its item and not its row.
    struct Press {
        QPoint position;
        std::optional<SidebarItem> item; ///< None below the last row.
    };

    /// A row that is being dragged over the list.
    struct Hover {
        QPoint position;
        std::optional<SidebarItem> item;
    };

    QModelIndex selectedRow() const;
    void choose(const std::optional<SidebarItem>& item);
    void showSelection();
    void placeTrashButton();
    void deleteSelection();
    void stepOut();
    void stepIn();
    void markTarget(const QModelIndex& index);
    void tellFoldersToggled();

    void dragRow(const SidebarItem& item);
    QModelIndex dropTargetAt(const QPoint& position) const;
    bool markDropTarget();
    void scrollAtEdge();
    void endHover();

    AppModel& model_;
    NotesDialogs& dialogs_;
    SidebarRows* rows_;
    SidebarDelegate* delegate_;
    SymbolButton* trash_;
    std::optional<SidebarItem> revealed_; ///< The selection that was last scrolled into view.
    std::optional<Press> press_;
    Hover hover_;
    QTimer edgeScroll_;
    QPersistentModelIndex target_;
};

} // namespace wrenly
