#pragma once

#include "app/notes/sidebar/SidebarRows.h"

#include <QAbstractItemDelegate>
#include <QFont>

namespace wrenly {

/// Paints the rows of the sidebar, and knows where their parts lie.
class SidebarDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    SidebarDelegate(const SidebarRows& rows, QObject* parent);

    /// Where a click expands or collapses the folder whose row is `bounds`.
    static QRect disclosureRect(const QRect& bounds, const FolderNode& node);

    /// The room that a selected row leaves for its trash button.
    static QRect trashRect(const QRect& bounds);

    /// Outlines the row that a drop or an open menu would act on.
    static void drawTargetMark(QPainter& painter, const QRect& bounds);

    /// A row on a card of its own, to go with the pointer during a drag.
    QPixmap dragPicture(const QModelIndex& index, const QSize& size, qreal pixelRatio) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void drawContent(QPainter& painter, const QRect& bounds, const QModelIndex& index, bool selected) const;
    void drawFolder(QPainter& painter, QRect line, const FolderNode& node, const QModelIndex& index) const;
    void drawNote(QPainter& painter, const QRect& area, const NoteRow& row, const QModelIndex& index) const;

    const SidebarRows& rows_;
    QFont titleFont_;
    QFont captionFont_;
    int titleHeight_;
    int captionHeight_;
};

} // namespace wrenly
