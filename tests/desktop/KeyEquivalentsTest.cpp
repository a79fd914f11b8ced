/*
 * Presses the program's shortcuts in an open note and checks what each does to the text, the
 * windows and the vault. `SetUp()` leaves a note reading "word" with the caret behind it, and
 * tests return to that text between steps, so leftovers of one shortcut show up before the next.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

/// Real key presses with the caret in the editor, which has meanings of its own for some of them.
class KeyEquivalents : public DesktopFixture {
protected:
    void SetUp() override {
        startUnlocked();
        typeNewNote("word");
    }

    void waitForEditor(const std::string& text) {
        waitFor("the editor to show " + text, [&] { return focusedText() == text; });
    }

    /// Waits for what the keys open, and dismisses it.
    void expectToOpen(const std::string& keys, const std::string& element) {
        desktop.press(keys);
        screen.waitFor(element);
        desktop.press("Escape");
        waitFor(element + " to go", [&] { return !shows(element); });
        waitForEditor("word");
    }

    void openSettings() {
        desktop.press("ctrl+comma");
        // Keys pressed before the window is active would go to the main window.
        waitFor("the settings", [&] { return desktop.activeWindowTitle() == "Settings"; });
    }
};

TEST_F(KeyEquivalents, EveryFormatIsOneStepToUndo) {
    const std::pair<std::string, std::string> formats[]{
        {"ctrl+b", "**word**"},
        {"ctrl+i", "_word_"},
        {"ctrl+shift+x", "~~word~~"},
        {"ctrl+alt+c", "`word`"},
        {"ctrl+k", "[word](url)"},
        {"ctrl+1", "# word"},
        {"ctrl+2", "## word"},
        {"ctrl+3", "### word"},
        {"ctrl+shift+8", "- word"},
        {"ctrl+shift+7", "1. word"},
        {"ctrl+shift+l", "- [ ] word"},
        {"ctrl+apostrophe", "> word"},
        {"ctrl+alt+b", "```\nword\n```"},
    };
    for (const auto& [keys, formatted] : formats) {
        // The text is selected anew in each round. A format made of two edits would fail here,
        // because a single undo would stop halfway, short of "word".
        desktop.press("ctrl+a " + keys);
        waitForEditor(formatted);
        desktop.press("ctrl+z");
        waitForEditor("word");
    }
}

TEST_F(KeyEquivalents, DialogsOpenAndEscapeClosesThemBeforeTheNote) {
    expectToOpen("ctrl+shift+n", "Cancel");
    expectToOpen("ctrl+shift+a", "Cancel");
    expectToOpen("ctrl+question", "From any app");

    // With no dialog left, the same key closes the note. The Bold button stands for the open
    // editor.
    desktop.press("Escape");
    waitFor("the note to close", [&] { return !shows("Bold (Ctrl+B)"); });
    EXPECT_THAT(noteTexts(*vault), ElementsAre("word"));
}

TEST_F(KeyEquivalents, PinPreviewAndDelete) {
    desktop.type(" more");
    // In the editor these keys delete the word before the caret, so "word more" becomes "word ".
    // In the preview below, the same keys ask to delete the note.
    desktop.press("ctrl+BackSpace");
    waitForEditor("word ");

    desktop.press("ctrl+shift+p");
    waitFor("the pin", [&] { return vault->loadNotes().at(0).pinned; });

    desktop.press("ctrl+e");
    waitFor("the preview", [&] { return !shows("Bold (Ctrl+B)"); });
    desktop.press("ctrl+BackSpace");
    click("Delete", "push button");
    // The snapshot has to be empty, so the note must be gone from the vault and not just from the
    // list.
    waitFor("the note to go", [&] { return vault->snapshot().empty(); });
}

TEST_F(KeyEquivalents, CloseLockAndQuitWorkFromOtherWindows) {
    openSettings();
    desktop.press("ctrl+w");
    waitFor("the settings to close", [&] { return !desktop.findWindow("Settings"); });
    waitForEditor("word");

    // Locks while a dialog is open. `unlock()` then works only if the dialog no longer holds the
    // keyboard.
    desktop.press("ctrl+shift+n");
    screen.waitFor("Cancel");
    desktop.press("ctrl+l");
    waitUntilLocked();
    unlock();

    // Both shortcuts are sent in one go, so the lock may arrive while the help is still opening.
    desktop.press("ctrl+question ctrl+l");
    waitUntilLocked();
    unlock();

    openSettings();
    desktop.press("ctrl+l");
    waitUntilLocked();
    // With the main window closed, the settings window alone is left to receive the keys for
    // quitting.
    desktop.closeWindow(Program::windowTitle);
    desktop.activate("Settings");
    desktop.press("ctrl+q");
    EXPECT_EQ(program.process()->wait(), 0);
}

} // namespace
} // namespace wrenly
