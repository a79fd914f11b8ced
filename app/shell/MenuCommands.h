#pragma once

class QWidget;

namespace wrenly {

/// Saves, locks and ends the program, whatever dialogs are open.
void quitApplication();

/// Gives a window without a menu bar the keys for Close, Lock Vault, Settings and Quit.
void addWindowShortcuts(QWidget* window);

} // namespace wrenly
