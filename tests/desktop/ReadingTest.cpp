/*
 * Follows the program as a screen reader would, through the names, states and focus of its
 * elements and the changes it announces. `changes()` and `focusChanges()` hand over what has
 * gathered since their last call, so the tests call them once just before a key press to throw
 * away older news. What they return afterwards then belongs to that key press.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

/// What a screen reader reads, which keeps what it read of an object until it is told of a change.
class Reading : public DesktopFixture {
protected:
    // Every test starts the program in its own body, so listening from here catches its
    // announcements from the beginning.
    void SetUp() override { screen.listenToChanges(); }

    /// Waits until the focused element has this name.
    Element waitForFocused(const std::string& name) {
        Element found;
        waitFor("“" + name + "” to have the keyboard", [&] {
            // A missing element counts as not focused yet, so this can be called before the
            // element exists. The copy in `found` is from the poll that succeeded, with its states
            // as they were then.
            const auto focused = screen.find(name);
            found = focused.value_or(Element{});
            return focused && focused->isFocused;
        });
        return found;
    }

    /// Waits until the reader has been told, since the last call of `changes()`, that this element's description
    /// changed, and it reads `expected`.
    void waitForNewDescription(const Element& element, const std::string& expected) {
        bool told = false;
        waitFor("the description “" + expected + "” to be told", [&] {
            // Asking for the changes uses them up, so `told` has to remember one from an earlier
            // poll, in case the description itself is right only in a later one. The element is
            // matched by path, because its name may change along with the description.
            told = told || std::ranges::any_of(screen.changes(), [&](const ScreenReader::Change& change) {
                       return change.path == element.object.path && change.property == "accessible-description";
                   });
            return told && screen.description(element) == expected;
        });
    }
};

TEST_F(Reading, TheHintIsHeardWhenItAppearsAndTheButtonsNewWordsAreTold) {
    vault = program.addVault();
    // The password stays the same; the call is there to give the vault a hint.
    vault->changePassword(Program::password, Program::password, "The first dog", KDFParams::fastForTesting());
    program.start();
    waitForFocused("Master password");

    desktop.press("Tab");
    const Element button = waitForFocused("Show password hint");
    EXPECT_EQ(screen.description(button), "Show password hint");
    screen.listenToFocus();
    screen.changes();
    desktop.press("space");
    waitFor("the hint to be heard", [&] {
        return std::ranges::any_of(screen.focusChanges(),
                                   [](const Element& element) { return element.name == "Hint: The first dog"; });
    });
    waitForNewDescription(button, "Hide password hint");

    // Showing the hint moved the focus on to it, so one step back leads to the button, now under
    // its new name.
    desktop.press("shift+Tab");
    waitForFocused("Hide password hint");
    screen.changes();
    desktop.press("space");
    // `button` was found under the old name, but still serves, as its path is what counts.
    waitForNewDescription(button, "Show password hint");
    EXPECT_FALSE(screen.find("Hint: The first dog"));

    // Back to the password field, where `unlock()` can type.
    desktop.press("shift+Tab");
    unlock();
    const Element lock = screen.waitFor("Lock (Ctrl+L)", "push button");
    EXPECT_EQ(screen.description(lock), "Lock (Ctrl+L)");
}

TEST_F(Reading, AFolderRowReportsWhetherItIsExpandedAndTellsWhenItToggles) {
    startUnlocked();
    desktop.press("ctrl+shift+n");
    screen.waitFor("Cancel");
    desktop.type("Errands\n");
    waitFor("the folder", [&] { return !shows("Cancel") && shows("Errands"); });
    const auto folderRow = [&] { return screen.find("Errands", "list item").value_or(Element{}); };
    Element row = waitForFocused("Errands");
    EXPECT_TRUE(row.isExpandable);
    EXPECT_TRUE(row.isExpanded);
    EXPECT_FALSE(row.isCollapsed);

    for (const auto& [key, expanded] : {std::pair{"Left", false}, {"Right", true}}) {
        screen.changes();
        desktop.press(key);
        waitFor(std::string("the folder to be ") + (expanded ? "expanded" : "collapsed"), [&] {
            row = folderRow();
            // Both states are checked, since a row that reported neither would pass for collapsed
            // if only `isExpanded` were read.
            return row.isExpanded == expanded && row.isCollapsed == !expanded;
        });
        EXPECT_TRUE(row.isExpandable);
        // This Qt passes on no change of these states, and the row is told to have changed otherwise.
        waitFor("the toggle to be told", [&] {
            return std::ranges::any_of(screen.changes(), [&](const ScreenReader::Change& change) {
                return change.path == row.object.path && (change.property == (expanded ? "expanded" : "collapsed") ||
                                                          change.property == "accessible-description");
            });
        });
    }
}

TEST_F(Reading, AMenuOpenedFromTheKeyboardIsHeardAtItsFirstItem) {
    startUnlocked();
    typeNewNote("Title");
    screen.listenToFocus();
    // Goes back one element at a time and waits for each move to be announced, so that the loop
    // looks at the button's state after the key has worked and does not run past it. Ten steps are
    // the limit if the button never gets the focus.
    for (int step = 0; step < 10 && !screen.find("Heading", "push button")->isFocused; ++step) {
        desktop.press("shift+Tab");
        waitFor("the focus to move", [&] { return !screen.focusChanges().empty(); });
    }
    desktop.press("space");
    waitFor("the first heading to be heard", [&] {
        return std::ranges::any_of(screen.focusChanges(),
                                   [](const Element& element) { return element.name == "Heading 1  Ctrl+1"; });
    });
    desktop.press("Return");
    // Return must act on the item that was read out: "Title" becomes "# Title" in the saved note.
    waitFor("the heading", [&] { return noteTexts(*vault) == std::vector<std::string>{"# Title"}; });
}

TEST_F(Reading, DeletingANoteWithTheRowsButtonLeavesTheFocusOnTheList) {
    startUnlocked();
    typeNewNote("Gone soon");
    desktop.press("Escape");
    waitForFocused("Notes and folders");
    desktop.press("Down");
    waitForFocused("Gone soon");
    screen.listenToFocus();
    desktop.press("Tab");
    waitForFocused("Delete note… (Ctrl+Backspace)");
    desktop.press("space");
    waitForFocused("Cancel");
    desktop.press("Tab");
    waitForFocused("Delete");
    // Drops the focus moves that led to this button, so that the loop at the end sees just those
    // caused by the deletion.
    screen.focusChanges();
    desktop.press("space");
    waitFor("the note to go", [&] { return noteTexts(*vault).empty(); });
    waitForFocused("Notes and folders");
    // The final focus alone would not reveal a detour, but a screen reader would have read it
    // aloud.
    for (const Element& element : screen.focusChanges())
        EXPECT_NE(element.name, "Folder");
}

} // namespace
} // namespace wrenly
