/*
 * Drives the running program through signals, keys and window closing, and judges the result from
 * outside: by exit status, by the notes read back through `vault`, and by what X11 still offers as
 * selected text. The key sequences end in the very key that locks, closes or quits, so nothing
 * gives the program spare time to save first.
 */
#include "tests/desktop/DesktopFixture.h"

#include <sys/resource.h>

#include <csignal>

namespace wrenly {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// What is kept, and what is not left behind, when the user locks, closes or quits.
class Leaving : public DesktopFixture {
protected:
    std::string primarySelection() { return desktop.clipboard("UTF8_STRING", "primary"); }
};

TEST_F(Leaving, EverySignalSavesAndEndsCleanly) {
    // The text differs per signal and is looked for with `Contains`, so the check holds whether or
    // not notes of earlier rounds are still in the vault.
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string text = "signal " + std::to_string(number);
        startUnlocked();
        typeNewNote(text);
        program.process()->signal(number);
        EXPECT_EQ(program.process()->wait(), 0) << program.process()->errors();
        EXPECT_THAT(noteTexts(*vault), Contains(text));
    }
}

TEST_F(Leaving, QuittingSavesTheLastKeystroke) {
    startUnlocked();
    typeNewNote("last word");
    // The last letter and the shortcut go out in one call, with no wait between them: "last word"
    // plus "s" must reach the disk as "last words".
    desktop.press("s ctrl+q");
    EXPECT_EQ(program.process()->wait(), 0);
    EXPECT_THAT(noteTexts(*vault), ElementsAre("last words"));
}

TEST_F(Leaving, ClosingTheWindowSavesLocksAndKeepsRunning) {
    startUnlocked();
    typeNewNote("last word");
    desktop.press("s ctrl+w");
    waitFor("the window to close", [&] { return !desktop.findWindow(Program::windowTitle); });
    EXPECT_THAT(noteTexts(*vault), ElementsAre("last words"));

    // A second launch ends at once with 0, while the first process lives on and shows its locked
    // window again.
    EXPECT_EQ(program.run({}).status, 0);
    waitUntilLocked();
    EXPECT_TRUE(program.process()->isRunning());
}

TEST_F(Leaving, ALockWithdrawsTheSelectedText) {
    startUnlocked();
    typeNewNote("private");
    desktop.press("shift+Home");
    // Without this wait, an empty selection after the lock could simply mean that nothing had been
    // offered yet.
    waitFor("the selection", [&] { return primarySelection() == "private"; });

    desktop.press("ctrl+l");
    waitUntilLocked();
    EXPECT_EQ(primarySelection(), "");
}

TEST_F(Leaving, ARevealedPasswordIsNeverOnThePrimarySelection) {
    program.start();
    click("Show password");
    desktop.type("secret");
    desktop.press("shift+Home");
    waitFor("the password", [&] { return focusedText() == "secret"; });
    EXPECT_EQ(primarySelection(), "");

    // Copying stays possible, and shows that the double click has been dealt with.
    desktop.press("End");
    // End has dropped the earlier selection, so a copy of "secret" can only come from what this
    // double click selected.
    desktop.click(screen.waitFor("Master password").frame.topLeft() + QPoint(20, 12), 1, 2);
    desktop.press("ctrl+c");
    waitFor("the copy", [&] { return desktop.clipboard() == "secret"; });
    EXPECT_EQ(primarySelection(), "");
}

TEST_F(Leaving, ACrashWouldWriteNoCoreDump) {
    // Starts at 1, so that a 0 below must have come from the process. With a hard limit of 0, an
    // unprivileged process cannot raise its limit again.
    rlimit limit{1, 1};
    ASSERT_EQ(prlimit(program.start().pid(), RLIMIT_CORE, nullptr, &limit), 0);
    EXPECT_EQ(limit.rlim_max, 0U);
}

} // namespace
} // namespace wrenly
