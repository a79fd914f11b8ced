#pragma once

#include <QKeyEvent>

namespace wrenly {

/// Whether the key asks for a form's default action. Qt does that by itself only in dialogs.
inline bool isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace wrenly
