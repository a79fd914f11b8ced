#pragma once

class QWidget;

namespace wrenly {

/// Shows or restores a window, raises it and gives it the keyboard.
void bringForward(QWidget& window);

/// Places a window that has not been shown yet in the middle of the screen that the user works on.
void centerOnScreen(QWidget& window);

} // namespace wrenly
