/*
 * Reads the whole menu as one string, in which a separator is an empty name between two bars, so
 * that texts, order and groups are compared at once. The first two tests change the hot keys after
 * the menu is made, as it has to follow them while it exists.
 */
#include "app/shell/MenuBarContent.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/AccessibleTree.h"

namespace wrenly {
namespace {

using MenuBarContentTest = ShellFixture;

QString titlesOf(const QMenu& menu) {
    QStringList titles;
    for (const QAction* item : menu.actions()) {
        // "Lock Vault" stays among the actions while the vault is locked and is only hidden.
        if (item->isVisible())
            titles.append(item->text());
    }
    return titles.join('|');
}

TEST_F(MenuBarContentTest, FollowsTheHotKeysAndTheVault) {
    const MenuBarContent menu(model, hotKeys);
    EXPECT_EQ(titlesOf(menu),
              "Open WrenlyNotes||New Note   ⌃⌥⌘N|New Note from Clipboard   ⌃⌥⌘V||Settings…||Quit WrenlyNotes");

    hotKeys.setCombo(std::nullopt, GlobalHotKeys::Action::newNote);
    // Qt takes a single "&" in a menu text as the mark of a mnemonic, so the key has to appear as
    // "&&". Screen readers get the plain "&".
    hotKeys.setCombo(KeyCombo{26, 0x300, "&"}, GlobalHotKeys::Action::newNoteFromClipboard);
    unlock();
    EXPECT_EQ(titlesOf(menu),
              "Open WrenlyNotes||New Note|New Note from Clipboard   ⇧⌘&&||Lock Vault|Settings…||Quit WrenlyNotes");
}

TEST_F(MenuBarContentTest, ReadersHearTheHotKeysAsTheDesktopNamesThem) {
    MenuBarContent menu(model, hotKeys);
    hotKeys.setCombo(KeyCombo{26, 0x300, "&"}, GlobalHotKeys::Action::newNoteFromClipboard);
    QAccessibleInterface& described = accessible(menu);
    QStringList spoken;
    for (int index = 0; index < described.childCount(); ++index)
        spoken << described.child(index)->text(QAccessible::Name);
    EXPECT_EQ(spoken.join('|'),
              QString("Open WrenlyNotes||New Note   Ctrl+Alt+Super+N|New Note from Clipboard   Ctrl+Shift+&||"
                      "Lock Vault|Settings…||Quit WrenlyNotes"));
}

TEST_F(MenuBarContentTest, EachCaptureReopensTheWindow) {
    const MenuBarContent menu(model, hotKeys);
    platform.pasteboard().setText("copied");
    // Separators count: "Open WrenlyNotes" is 0, the separator 1, and the two captures are 2 and
    // 3. The entry at 2 must ignore the copied text.
    for (const auto& [index, capture] : {std::pair{2, QuickCapture{}}, {3, QuickCapture{"copied"}}}) {
        window.close();
        menu.actions().at(index)->trigger();
        EXPECT_EQ(model.pendingCapture(), capture);
        EXPECT_TRUE(window.isVisible());
    }
}

} // namespace
} // namespace wrenly
