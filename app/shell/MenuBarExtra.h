#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace wrenly {

class AppModel;
class GlobalHotKeys;

/// Keeps an icon in the tray for as long as the setting asks for one. It first appears once the tray has answered.
class MenuBarExtra : public QObject {
public:
    MenuBarExtra(AppModel& model, GlobalHotKeys& hotKeys);
    ~MenuBarExtra() override;

private:
    void followSetting();
    void makeIcon();

    AppModel& model_;
    GlobalHotKeys& hotKeys_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace wrenly
