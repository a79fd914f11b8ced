#pragma once

#include "app/model/GlobalHotKeys.h"

#include <QMenu>

namespace wrenly {

class AppModel;

/// The menu of the tray icon.
class MenuBarContent : public QMenu {
public:
    MenuBarContent(AppModel& model, GlobalHotKeys& hotKeys);

    /// The title, and after it the action's hot key if it has one.
    QString menuTitle(const QString& title, GlobalHotKeys::Action action) const;

private:
    void addCapture(const QString& title, GlobalHotKeys::Action action);

    GlobalHotKeys& hotKeys_;
};

} // namespace wrenly
