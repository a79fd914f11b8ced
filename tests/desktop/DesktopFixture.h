#pragma once

#include "tests/desktop/harness/Program.h"
#include "tests/desktop/harness/ScreenReader.h"

#include <gmock/gmock.h>

namespace wrenly {

/// The real program on a desktop of its own, used as a person would: by keyboard, by mouse, and by reading the screen.
/// A helper that waits in vain throws, which fails the test. A failed test prints what was on the screen, and leaves a
/// picture of it, named after the test, in the working folder.
class DesktopFixture : public testing::Test {
protected:
    void TearDown() override;

    /// Adds `vault` unless the test has, starts the program and unlocks.
    void startUnlocked();

    /// Types the password into the unlock screen, and waits for the notes.
    void unlock();

    /// Whether the main window shows the unlock screen. While it is closed, neither this nor `isUnlocked()` holds.
    bool isLocked() { return shows("WrenlyNotes is locked"); }
    bool isUnlocked() { return shows("Lock (Ctrl+L)"); }
    void waitUntilLocked();
    void waitUntilUnlocked();

    /// Makes a note, types into it, and waits until the editor shows the text. It need not be saved yet.
    void typeNewNote(const std::string& text);

    /// Whether something visible has this text or accessible name.
    bool shows(const std::string& name) { return screen.find(name).has_value(); }

    /// Waits for the element, then clicks its middle.
    void click(const std::string& name, const std::string& role = {});

    /// The text of the field or editor that has the keyboard.
    std::optional<std::string> focusedText();

    Desktop desktop;
    ScreenReader screen{desktop};
    Program program{desktop};
    std::shared_ptr<Vault> vault;
};

} // namespace wrenly
