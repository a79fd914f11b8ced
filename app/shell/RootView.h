#pragma once

#include <QWidget>

namespace wrenly {

class AppModel;
class GlobalHotKeys;

/// What fills the main window: the notes while a vault is open, else the screen that creates or unlocks one. A screen
/// is made anew each time it is shown, so nothing typed or read outlives it.
class RootView : public QWidget {
    Q_OBJECT

public:
    RootView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent = nullptr);

    /// Takes the screen away at once, shows no other, and has this view deleted.
    void retire();

private:
    enum class Screen { notes, createVault, unlock };

    Screen wantedScreen() const;
    QWidget* makeScreen(Screen screen);
    void showWantedScreen();
    void placeScreen(Screen screen);
    void discardScreen();

    AppModel& model_;
    GlobalHotKeys& hotKeys_;
    Screen shown_ = Screen::unlock;
    QWidget* screen_ = nullptr;
    bool isPlacingScreen_ = false;
};

} // namespace wrenly
