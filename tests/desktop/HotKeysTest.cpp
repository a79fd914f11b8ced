/*
 * Presses the global hot keys under conditions that can disturb them, such as lock keys, key
 * repeat, a closed window, other layouts and a second client holding the same combination. Success
 * is read from the notes in the vault and, in most tests, from the window coming to the front.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

class HotKeys : public DesktopFixture {
protected:
    // Waiting for at least `count` lets one note too many end the wait, and the exact check then
    // reports it at once instead of after a timeout.
    void waitForNotesInFront(std::size_t count) {
        waitFor("the new note in front", [&] {
            return noteTexts(*vault).size() >= count && desktop.activeWindowTitle() == Program::windowTitle;
        });
        EXPECT_EQ(noteTexts(*vault).size(), count);
    }
};

TEST_F(HotKeys, FireFromAnotherProgramWhateverTheLockKeys) {
    startUnlocked();
    desktop.setClipboard("captured");
    std::size_t count = 0;
    // Each press toggles one lock, so the four rounds go through the four states: from both off,
    // they are Num, Num and Caps, Caps, none. X matches a grabbed key with its exact modifiers,
    // and the locks count among them.
    for (const char* lockKey : {"Num_Lock", "Caps_Lock", "Num_Lock", "Caps_Lock"}) {
        desktop.switchToOtherProgram();
        desktop.press(lockKey);
        desktop.press("super+alt+ctrl+v");
        waitForNotesInFront(++count);
    }
}

TEST_F(HotKeys, AHeldKeyFiresOnce) {
    startUnlocked();
    desktop.setClipboard("held");
    // Repeats start after 50 ms and come 50 times a second, so holding the keys for half a second
    // gives about 22.
    desktop.check({"xset", "r", "rate", "50", "50"});

    desktop.check({"xdotool", "keydown", "super+alt+ctrl+v", "sleep", "0.5", "keyup", "super+alt+ctrl+v"});
    desktop.press("super+alt+ctrl+n");

    // Presses are handled in order, so no repeat can come after the empty note.
    waitFor("the empty note", [&] { return testing::Value(noteTexts(*vault), testing::Contains("")); });
    EXPECT_THAT(noteTexts(*vault), ElementsAre("", "held"));
}

TEST_F(HotKeys, ReopenTheClosedWindowAndWaitForTheUnlock) {
    startUnlocked();
    desktop.closeWindow(Program::windowTitle);
    desktop.setClipboard("captured while locked");

    desktop.press("super+alt+ctrl+v");
    screen.waitFor("Your new note is made as soon as you unlock.");
    unlock();

    waitForNotesInFront(1);
    EXPECT_THAT(noteTexts(*vault), ElementsAre("captured while locked"));
}

TEST_F(HotKeys, FollowTheKeyboardLayout) {
    startUnlocked();
    desktop.switchToOtherProgram();
    desktop.check({"setxkbmap", "us", "-variant", "dvorak"});

    // The program hears of the layout a moment after the server has changed it.
    waitFor("the hot key to work again", [&] {
        // A press that comes too early is lost, so each poll presses again. More than one note can
        // result, which is why the test asks only for some note.
        desktop.press("super+alt+ctrl+n");
        return !noteTexts(*vault).empty();
    });
}

TEST_F(HotKeys, ALetterOfAnotherLanguageCanBeRecorded) {
    // This layout has a key for the letter, and is set before the program starts.
    desktop.check({"setxkbmap", "de"});
    startUnlocked();
    desktop.press("ctrl+comma");
    click("Shortcuts");
    click("New note: Ctrl+Alt+Super+N");
    screen.waitFor("New note: Type shortcut…");
    desktop.press("ctrl+alt+udiaeresis");
    screen.waitFor("New note: Ctrl+Alt+Ü");

    desktop.switchToOtherProgram();
    desktop.press("ctrl+alt+udiaeresis");
    waitForNotesInFront(1);
}

TEST_F(HotKeys, ATakenCombinationIsReportedAndAnotherCanBeRecorded) {
    // An instance that is not on the bus is just another client of the X server.
    desktop.start({"env", "DBUS_SESSION_BUS_ADDRESS=disabled:", Program::path()});
    // Closing the window leaves that instance running with its hot keys, which X grants to one
    // client at a time. It also leaves a single window with this title for the steps below.
    desktop.closeWindow(Program::windowTitle);
    startUnlocked();
    desktop.press("ctrl+comma");
    click("Shortcuts");
    screen.waitFor("Already used by another app. Pick another.");

    click("New note: Ctrl+Alt+Super+N");
    screen.waitFor("New note: Type shortcut…");
    desktop.press("ctrl+shift+F5");
    screen.waitFor("New note: Ctrl+Shift+F5");

    desktop.switchToOtherProgram();
    desktop.press("ctrl+shift+F5");
    waitForNotesInFront(1);
}

} // namespace
} // namespace wrenly
