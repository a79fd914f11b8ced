#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace wrenly {

/// Whether the key asks for a form's default action. Qt does that by itself only in dialogs.
inline bool isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

/// On this desktop Return presses the button that has the focus, so that it never does something else than the button
/// says, such as making a vault from "Cancel". A check box has no such action, and leaves Return to the form. True if
/// a button within `form` was pressed.
inline bool pressFocusedButton(const QWidget& form) {
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || button->isCheckable() || !button->isEnabled() || !form.isAncestorOf(button))
        return false;
    button->click();
    return true;
}

} // namespace wrenly
