#pragma once

#include <QMainWindow>

namespace wrenly {

class AppModel;
class GlobalHotKeys;
class RootView;

/// The window with the menu bar, and under it the notes or a locked screen. It is made closed, and while it
/// is closed it has no content.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(AppModel& model, GlobalHotKeys& hotKeys);

    /// Null if there is none, whether shown or closed.
    static MainWindow* current();

    AppModel& model() const { return model_; }

    /// Opens or restores the window if need be, raises it and gives it the keyboard.
    void bringForward();

signals:
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppModel& model_;
    GlobalHotKeys& hotKeys_;
    RootView* root_ = nullptr;
};

/// Brings the main window forward, reopening it if it was closed.
void showMainWindow();

/// Makes a note at once or at the next unlock, and shows the main window.
void captureAndShow(bool fromClipboard);

} // namespace wrenly
