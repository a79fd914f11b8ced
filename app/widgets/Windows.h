#pragma once

#include <QWidget>

namespace wrenly {

/// Shows or restores a window, raises it and gives it the keyboard.
inline void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace wrenly
