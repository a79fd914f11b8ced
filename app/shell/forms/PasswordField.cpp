#include "app/shell/forms/PasswordField.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wrenly {

PasswordField::PasswordField(const QString& title, ControlSize size, QWidget* parent)
    : ThinFocusField(title, size, parent) {
    setEchoMode(Password);
}

void PasswordField::setRevealed(bool revealed) {
    const Qt::InputMethodHints discreet = inputMethodHints();
    setEchoMode(revealed ? Normal : Password);
    setInputMethodHints(discreet);
    setFont(revealed ? monospacedFont(TextStyle::body) : textFont(TextStyle::body));
}

void PasswordField::forget() {
    setText({});
}

bool PasswordField::event(QEvent* event) {
    const bool handled = ThinFocusField::event(event);
    if (event->isInputEvent())
        withdrawSelection();
    return handled;
}

/// A line edit publishes what is selected by hand, and cannot be told not to. Another program's request is served from
/// the event loop, so taking the offer back before returning there gives nothing away.
void PasswordField::withdrawSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (isRevealed() && hasSelectedText() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

} // namespace wrenly
