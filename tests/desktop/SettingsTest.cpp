/*
 * Changes settings through the settings window and checks that they hold where it matters: at the
 * next unlock, in the vault on disk and after a restart. Several windows are open at a time, so a
 * test activates the one it means before typing into it.
 */
#include "tests/desktop/DesktopFixture.h"

#include <csignal>

namespace wrenly {
namespace {

class SettingsWindow : public DesktopFixture {
protected:
    void openSettings() {
        desktop.press("ctrl+comma");
        desktop.activate("Settings");
    }

    // Clicking gives the field the keyboard. Nothing is cleared first, so the text is added to
    // whatever the field holds.
    void fillIn(const std::string& field, const std::string& text) {
        click(field, "text");
        desktop.type(text);
    }
};

TEST_F(SettingsWindow, ChangesThePasswordAndKeepsTheNotes) {
    const std::string newPassword = "quite another horse";
    startUnlocked();
    typeNewNote("written before the change");
    openSettings();
    click("Vault");
    click("Change…");
    desktop.activate("Change Master Password");

    fillIn("Current password", Program::password);
    fillIn("Master password", newPassword);
    fillIn("Confirm password", newPassword);
    click("I understand there is no way to recover a forgotten password. Lose it and the notes are gone.", "check box");
    click("Change Password");
    waitFor("the sheet to close", [&] { return !desktop.findWindow("Change Master Password"); });

    desktop.activate(Program::windowTitle);
    desktop.press("ctrl+l");
    waitUntilLocked();
    desktop.type(Program::password);
    desktop.press("Return");
    screen.waitFor("Wrong master password.");
    // Typed with no clearing in between, so this also needs the refused password to be out of the
    // way.
    desktop.type(newPassword);
    desktop.press("Return");
    waitUntilUnlocked();

    // Opens the vault anew from its place on disk, which shows that the new password works without
    // the running program.
    EXPECT_THAT(noteTexts(*Vault::unlock(vault->url(), newPassword)),
                testing::ElementsAre("written before the change"));
}

TEST_F(SettingsWindow, SettingsAndARecordedMenuKeySurviveARestart) {
    const std::string blur = "Blur notes when WrenlyNotes is in the background";
    startUnlocked();
    openSettings();
    click(blur, "check box");
    click("Shortcuts");
    click("New note: Ctrl+Alt+Super+N");
    screen.waitFor("New note: Type shortcut…");
    // While a shortcut is being recorded, Ctrl+Q is taken as the new key and does not quit.
    desktop.press("ctrl+q");
    screen.waitFor("New note: Ctrl+Q");

    program.process()->signal(SIGTERM);
    program.process()->wait();
    program.start();
    openSettings();

    EXPECT_FALSE(screen.waitFor(blur, "check box").isChecked);
    // With another program in front, the key can only work as a system-wide shortcut. The vault is
    // still locked after the restart, so the note has to wait for the unlock.
    desktop.switchToOtherProgram();
    desktop.press("ctrl+q");
    screen.waitFor("Your new note is made as soon as you unlock.");
}

} // namespace
} // namespace wrenly
