#pragma once

#include <QMenu>
#include <QPointer>

namespace wrenly {

/// The standard Edit menu. An item sends its key to the widget that has the focus, so that both do exactly the same.
class EditMenu : public QMenu {
    Q_OBJECT

public:
    explicit EditMenu(QWidget* parent);

private:
    QAction* addKeyItem(const QString& title, QKeySequence::StandardKey key);
    void noteFocus(QWidget* focused);
    void refresh();

    QPointer<QWidget> target_;
    QAction* undo_;
    QAction* redo_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* delete_;
    QAction* selectAll_;
};

/// Whether the widget is a field or an editor that takes typing.
bool isEditableText(const QWidget* widget);

} // namespace wrenly
