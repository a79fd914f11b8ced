#include "app/shell/forms/ErrorText.h"

#include "app/widgets/Accessibility.h"

namespace wrenly {

ErrorText::ErrorText(QWidget* parent) : Label({}, TextStyle::callout, Ink::red, parent) {
    setWrapping(Qt::AlignHCenter);
    setAccessibleRole(*this, QAccessible::AlertMessage);
    hide();
}

void ErrorText::setMessage(const std::optional<QString>& message) {
    // Showing it tells assistive tools of it; a message that replaces another has to be told.
    const bool wasShown = isVisible();
    setText(message.value_or(QString()));
    setVisible(message.has_value());
    if (message && wasShown)
        announceAlert(*this);
}

} // namespace wrenly
