#pragma once

class QWidget;

namespace wrenly {

/// Shows or restores a window, raises it and gives it the keyboard.
void bringForward(QWidget& window);

/// Qt takes no notice of a window that gets the keyboard while a pop-up is open, such as a field's completions in a
/// dialog that closes on Return, and leaves no window active once the pop-up closes: keys still reach a field, but it
/// shows no focus and assistive tools are told of none. From this call on, the window that has the keyboard is made
/// the active one again when the last pop-up closes.
void activateFocusWindowAfterPopups();

/// Places a window that has not been shown yet in the middle of the screen that the user works on.
void centerOnScreen(QWidget& window);

} // namespace wrenly
