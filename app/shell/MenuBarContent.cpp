/*
 * Builds the tray icon's menu and keeps it in step with the vault and the hot keys. An item that
 * changes has a small function, run once at the start and again on the matching signal. The
 * commands themselves are handed to the model or to functions shared with the main window's side
 * of the program.
 */
#include "app/shell/MenuBarContent.h"

#include "app/model/AppModel.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/settings/SettingsWindow.h"
#include "app/widgets/Accessibility.h"

namespace wrenly {

MenuBarContent::MenuBarContent(AppModel& model, GlobalHotKeys& hotKeys) : hotKeys_(hotKeys) {
    speakKeysOfItems(*this);
    addAction("Open WrenlyNotes", this, showMainWindow);
    addSeparator();
    addCapture("New Note", GlobalHotKeys::Action::newNote);
    addCapture("New Note from Clipboard", GlobalHotKeys::Action::newNoteFromClipboard);
    addSeparator();
    QAction* lock = addAction("Lock Vault", &model, &AppModel::lock);
    addAction("Settings…", this, showSettings);
    addSeparator();
    addAction("Quit WrenlyNotes", this, [&model] { quitApplication(model); });

    // The signal reports only later changes, so the direct call below sets the first state.
    const auto followVault = [&model, lock] { lock->setVisible(model.vault() != nullptr); };
    connect(&model, &AppModel::vaultDidChange, this, followVault);
    followVault();
}

QString MenuBarContent::menuTitle(const QString& title, GlobalHotKeys::Action action) const {
    return hotKeys_.combos().contains(action) ? title + "   " + hotKeys_.displayString(action) : title;
}

void MenuBarContent::addCapture(const QString& title, GlobalHotKeys::Action action) {
    QAction* item =
        addAction(title, this, [action] { captureAndShow(action == GlobalHotKeys::Action::newNoteFromClipboard); });
    // The text is rebuilt from the plain title, so an old key does not linger. A single "&" in a
    // menu text marks a mnemonic and is not shown, so one in a hot key is doubled.
    const auto retitle = [this, item, title, action] { item->setText(menuTitle(title, action).replace("&", "&&")); };
    connect(&hotKeys_, &GlobalHotKeys::combosDidChange, this, retitle);
    retitle();
}

} // namespace wrenly
