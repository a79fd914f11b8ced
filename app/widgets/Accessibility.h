#pragma once

#include <QAccessible>

class QMenu;
class QWidget;

// What assistive tools are told of a widget, where Qt's guess from the widget's class would mislead them.
namespace wrenly {

/// Tells assistive tools that `widget` is a `role`, such as a tab that is drawn by hand. A button keeps its title as
/// its name and its press action; as a page tab it reports its checked state as selected.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

/// Has assistive tools speak `alert`, which is shown already and is in the role of an alert, as if it had just
/// appeared: a screen reader speaks an alert when it is shown. For an alert whose text changes; Qt tells of the showing
/// itself. Qt's own `Alert` event does not reach the readers of this desktop.
void announceAlert(QWidget& alert);

/// Takes the focus from `widget`, which Qt would tell assistive tools as if the widget took the focus, without a word
/// to them: for a control that is disabled for a moment, to take the focus again or to pass it on.
void clearFocusUntold(QWidget& widget);

/// For a handler of Qt's accessibility updates: has `event` reach assistive tools as it would without handlers.
void passOnToAssistiveTools(QAccessibleEvent* event);

/// Keeps `widget` from telling assistive tools that it has the focus when its focus proxy has it, as a scroll area's
/// viewport would beside the area itself, so that one object reports the focus at a time.
void leaveFocusToProxy(QWidget& widget);

/// Lists `control`, a descendant of `container`, among the children of `container`, right after the child that holds
/// it. For a control that lies where Qt lists no widgets, such as on a row of a list.
void listAccessibleChild(QWidget& container, QWidget& control);

/// Has assistive tools name the keys in the titles of `menu`'s items, those added later included, as `spokenKeys`
/// does, while the menu shows the titles as they stand. An item with a shortcut of its own needs none of this.
void speakKeysOfItems(QMenu& menu);

} // namespace wrenly
