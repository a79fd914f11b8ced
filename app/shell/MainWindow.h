#pragma once

#include <QMainWindow>

namespace wrenly {

class AppModel;

/// The window with the menu bar, and under it the notes or a locked screen. Closing it only hides it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppModel& model);

    /// Null if there is none, whether shown or closed.
    static MainWindow* current();

    AppModel& model() const { return model_; }

    /// Reopens or restores the window if need be, raises it and gives it the keyboard.
    void bringForward();

signals:
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppModel& model_;
};

/// Brings the main window forward, reopening it if it was closed.
void showMainWindow();

/// Makes a note at once or at the next unlock, and shows the main window.
void captureAndShow(bool fromClipboard);

} // namespace wrenly
