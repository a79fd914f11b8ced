/*
 * Drives the program for the desktop tests and checks how it ended after each one. The helpers act
 * through `desktop`, then poll `screen` or the vault until the effect shows, so that a test needs
 * no pauses of its own. `startUnlocked()` goes through `unlock()`, and `typeNewNote()` needs
 * `vault` to be set already.
 */
#include "tests/desktop/DesktopFixture.h"

#include <csignal>

namespace wrenly {

void DesktopFixture::TearDown() {
    for (ChildProcess* launched : program.launched())
        EXPECT_FALSE(launched->wasKilled()) << "The program died with " << launched->wait() << ":\n"
                                            << launched->errors();

    ChildProcess* process = program.process();
    if (HasFailure()) {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        std::cerr << "The program wrote:\n" << (process ? process->errors() : "");
        std::cerr << "On the screen:\n" << screen.describe();
        // Parameterized tests have slashes in their names, which would be taken for folders in the
        // path.
        desktop.screenshot().save(QString("%1.%2.png").arg(test.test_suite_name(), test.name()).replace('/', '-'));
    } else if (process && process->isRunning()) {
        // Whatever state the test has left it in, it has to end cleanly.
        process->signal(SIGTERM);
        EXPECT_EQ(process->wait(), 0) << process->errors();
    }
}

void DesktopFixture::startUnlocked() {
    if (!vault)
        vault = program.addVault();
    program.start();
    unlock();
}

void DesktopFixture::unlock() {
    // Keys go to whatever has the focus, so typing before the field has it would lose the
    // password.
    waitFor("the password field to get the keyboard", [this] {
        return std::ranges::any_of(screen.elements(), [](const Element& element) {
            return element.name == "Master password" && element.isFocused;
        });
    });
    desktop.type(std::string(Program::password) + "\n");
    waitUntilUnlocked();
}

void DesktopFixture::waitUntilLocked() {
    waitFor("the vault to lock", [this] { return isLocked(); });
}

void DesktopFixture::waitUntilUnlocked() {
    waitFor("the vault to open", [this] { return isUnlocked(); });
}

void DesktopFixture::typeNewNote(const std::string& text) {
    // The count alone could pass while the keyboard is still in the old note, and an empty editor
    // alone could be one that was open before.
    const std::size_t count = noteTexts(*vault).size();
    desktop.press("ctrl+n");
    waitFor("the new note", [&] { return noteTexts(*vault).size() > count && focusedText() == ""; });
    desktop.type(text);
    waitFor("the typed text", [&] { return focusedText() == text; });
}

void DesktopFixture::click(const std::string& name, const std::string& role) {
    desktop.click(screen.waitFor(name, role).frame.center());
}

std::optional<std::string> DesktopFixture::focusedText() {
    // No focused text gives nullopt rather than "", so waiting for an empty editor does not pass
    // while nothing has the keyboard.
    for (const Element& element : screen.elements()) {
        if (element.isFocused && element.role == "text")
            return screen.text(element);
    }
    return std::nullopt;
}

} // namespace wrenly
