#pragma once

#include "app/model/GlobalHotKeys.h"
#include "app/shell/settings/GroupedForm.h"

namespace wrenly {

/// The ways to reach the program from elsewhere: the hot keys and the tray.
class ShortcutSettings : public GroupedForm {
    Q_OBJECT

public:
    ShortcutSettings(GlobalHotKeys& hotKeys, Platform& platform, QWidget* parent = nullptr);

private:
    QWidget* shortcutRow(GlobalHotKeys::Action action, const HotKeyCenter& center);

    GlobalHotKeys& hotKeys_;
};

} // namespace wrenly
