#pragma once

#include <QAccessible>

class QWidget;

// What assistive tools are told of a widget, where Qt's guess from the widget's class would mislead them.
namespace wrenly {

/// Tells assistive tools that `widget` is a `role`, such as a tab that is drawn by hand. A button keeps its title as
/// its name and its press action; as a page tab it reports its checked state as selected.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

/// Lists `control`, a descendant of `container`, among the children of `container`, right after the child that holds
/// it. For a control that lies where Qt lists no widgets, such as on a row of a list.
void listAccessibleChild(QWidget& container, QWidget& control);

} // namespace wrenly
