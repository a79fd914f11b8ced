#pragma once

#include <QButtonGroup>
#include <QWidget>

namespace wrenly {

class AppModel;
class GlobalHotKeys;

/// The Settings window: a row of tabs over one pane. A pane exists only while it is shown.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    enum Tab { general, vault, shortcuts, about };

    SettingsView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent = nullptr);

    void showTab(Tab tab);

private:
    QWidget* makeTabBar();
    QWidget* makePane(Tab tab);
    void followVault();

    AppModel& model_;
    GlobalHotKeys& hotKeys_;
    QButtonGroup tabs_;
    QWidget* pane_ = nullptr;
};

/// Brings the one Settings window forward, opening it if need be.
void showSettings();

} // namespace wrenly
