#pragma once

#include "app/model/ServicesProvider.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuBarExtra.h"

namespace wrenly {

class GlobalHotKeys;

/// Owns the main window and the tray icon, and does at launch, on closing that window and on quitting what no view can.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate(AppModel& model, GlobalHotKeys& hotKeys);
    ~AppDelegate() override;

    MainWindow& mainWindow() { return mainWindow_; }
    ServicesProvider& services() { return services_; }

    /// Opens no window: `showMainWindow()` does that.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();

private:
    void mainWindowWillClose();

    AppModel& model_;
    GlobalHotKeys& hotKeys_;
    ServicesProvider services_;
    MainWindow mainWindow_;
    MenuBarExtra menuBarExtra_;
};

} // namespace wrenly
