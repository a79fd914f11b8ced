#include "app/shell/forms/ErrorText.h"

#include <QAccessible>

namespace wrenly {

ErrorText::ErrorText(QWidget* parent) : Label({}, TextStyle::callout, Ink::red, parent) {
    setWrapping(Qt::AlignHCenter);
    hide();
}

void ErrorText::setMessage(const std::optional<QString>& message) {
    setText(message.value_or(QString()));
    setVisible(message.has_value());
    if (message) {
        QAccessibleEvent announcement(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
    }
}

} // namespace wrenly
