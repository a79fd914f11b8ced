/*
 * Builds a group with one recorder row per hot key action and a second group with the menu bar
 * switch. The recorders store what they record in GlobalHotKeys themselves; this pane adds the
 * warning under a recorder, which follows the actions that GlobalHotKeys reports as unavailable.
 */
#include "app/shell/settings/ShortcutSettings.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/shell/settings/ShortcutRecorder.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Switch.h"

namespace wrenly {

ShortcutSettings::ShortcutSettings(GlobalHotKeys& hotKeys, Platform& platform, QWidget* parent)
    : GroupedForm(parent), hotKeys_(hotKeys) {
    FormGroup& shortcuts = addGroup("System-wide shortcuts");
    for (const GlobalHotKeys::Action action : GlobalHotKeys::allActions)
        shortcuts.addRow(GlobalHotKeys::title(action), shortcutRow(action, platform.hotKeys()));

    auto* restore = new PushButton("Restore Defaults", ControlSize::small);
    // Nothing is redrawn here, as the recorders listen to combosDidChange themselves.
    connect(restore, &QPushButton::clicked, &hotKeys_, &GlobalHotKeys::restoreDefaults);
    shortcuts.addCaptionRow("Work from any app. A note made this way goes to the top level; if the vault is locked, "
                            "you unlock first. The clipboard isn't changed.",
                            restore);

    FormGroup& menuBar = addGroup();
    const QString title = "Show WrenlyNotes in the menu bar";
    menuBar.addRow(title, settingSwitch(title, platform.defaults(), DefaultsKeys::showMenuBarIcon));
    menuBar.addCaption("WrenlyNotes keeps running after you close its window, so the shortcuts keep working. Closing "
                       "the window locks the vault. Quit with ⌘Q.");
}

QWidget* ShortcutSettings::shortcutRow(GlobalHotKeys::Action action, const HotKeyCenter& center) {
    auto* row = new QWidget;
    auto* taken = new Label("Already used by another app. Pick another.", TextStyle::caption, Ink::red);
    auto* column = verticalStack(2, row);
    column->addWidget(new ShortcutRecorder(action, hotKeys_, center), 0, Qt::AlignRight);
    column->addWidget(taken, 0, Qt::AlignRight);

    const auto showTaken = [&hotKeys = hotKeys_, action, taken] {
        taken->setVisible(hotKeys.unavailable().contains(action));
    };
    // The label is the context of the connection, so the connection ends with it and showTaken
    // does not run on a deleted label.
    connect(&hotKeys_, &GlobalHotKeys::unavailableDidChange, taken, showTaken);
    // The signal tells of later changes, so the present state is asked for once. By now the label
    // has a parent; shown without one, it would open as a window of its own.
    showTaken();
    return row;
}

} // namespace wrenly
