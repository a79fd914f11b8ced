/*
 * Checks that locking takes notes out of reach of the rest of the desktop, even in the middle of a
 * selection, a drag, a search or a prompt, and that the blur comes for other programs but not for
 * the program's own prompt. The tests wait for a state to be visible before they disturb it, since
 * its absence afterwards would otherwise prove nothing.
 */
#include "tests/desktop/DesktopFixture.h"

#include <algorithm>

namespace wrenly {
namespace {

using NotesPrivacy = DesktopFixture;

TEST_F(NotesPrivacy, ALockTakesSelectedTextOffThePrimarySelection) {
    const auto primary = [this] { return desktop.clipboard("UTF8_STRING", "primary"); };
    startUnlocked();
    typeNewNote("a secret");
    desktop.press("shift+Home");
    waitFor("the selection to be on offer", [&] { return primary() == "a secret"; });

    desktop.press("ctrl+l");
    waitUntilLocked();
    EXPECT_EQ(primary(), "");
}

TEST_F(NotesPrivacy, ALockEndsADrag) {
    vault = program.addVault();
    addNote(*vault, "Dragged");
    startUnlocked();
    const QPoint row = screen.waitFor("Dragged", "list item").frame.center();
    desktop.moveMouse(row);
    desktop.check({"xdotool", "mousedown", "1"});
    // A drag begins once the pointer has moved some way with the button held, hence several moves
    // and no release.
    for (const int distance : {20, 40, 60})
        desktop.moveMouse(row + QPoint(0, distance));

    // The screen saver brings the lock here, as a shortcut might not get through while the drag
    // holds the keyboard.
    desktop.check({"xset", "s", "activate"});
    waitUntilLocked();
    desktop.check({"xset", "s", "reset"});

    // A drag that went on would keep the keyboard to itself.
    unlock();
    // Released only now, so that the lock and the unlock both happen with the button still down.
    desktop.check({"xdotool", "mouseup", "1"});
}

TEST_F(NotesPrivacy, OnlyAnotherProgramBringsTheBlur) {
    const auto isBlurred = [this] { return shows("Hidden while WrenlyNotes is in the background"); };
    startUnlocked();
    desktop.switchToOtherProgram();
    waitFor("the blur", isBlurred);
    desktop.activate(Program::windowTitle);
    waitFor("the blur to go", [&] { return !isBlurred(); });

    desktop.press("ctrl+shift+n");
    waitFor("the prompt to get the keyboard", [this] { return focusedText() == "" && shows("Create"); });
    desktop.type("Work");
    waitFor("the typed name", [this] { return focusedText() == "Work"; });
    // The prompt takes the keyboard from the notes just as another program does, but it belongs to
    // this one, so the notes must not stay blurred.
    EXPECT_TRUE(eventually([&] { return !isBlurred(); }));
}

TEST_F(NotesPrivacy, AnUnlockAfterAContentSearchMakesOneNotesWindowAndALockLeavesNoneOfIt) {
    const auto count = [this](const std::string& name) {
        return std::ranges::count(screen.elements(), name, &Element::name);
    };
    vault = program.addVault();
    addNote(*vault, "Plums");
    startUnlocked();
    // The first round may have to turn the option on, and the second finds it kept. Two rounds of
    // lock and unlock also give leftover windows a chance to add up, which the counts below would
    // show as more than 1.
    for (int round = 0; round < 2; ++round) {
        click("Search", "text");
        desktop.type("x");
        screen.waitFor("No Results for “x”");
        // The option outlasts a lock.
        if (!screen.waitFor("Search note contents").isChecked)
            click("Search note contents");
        waitFor("the option to be on", [this] { return screen.waitFor("Search note contents").isChecked; });
        click("Search", "text");
        // Emptying the field ends the search, and its option leaves the screen with it, so the
        // lock comes after a search that is over.
        desktop.press("ctrl+a BackSpace");
        waitFor("the search to end", [this] { return !shows("Search note contents"); });
        desktop.press("ctrl+l");
        waitUntilLocked();
        unlock();
    }

    desktop.press("ctrl+shift+n");
    waitFor("the prompt to get the keyboard", [this] { return focusedText() == "" && shows("Create"); });
    EXPECT_EQ(count("Create"), 1);
    EXPECT_EQ(count("Lock (Ctrl+L)"), 1);

    // The lock takes the prompt away too.
    desktop.press("ctrl+l");
    waitUntilLocked();
    for (const char* part : {"Lock (Ctrl+L)", "Search", "Notes and folders", "New note (Ctrl+N)", "Folder", "Create"})
        EXPECT_FALSE(shows(part)) << part;
    unlock();
}

} // namespace
} // namespace wrenly
