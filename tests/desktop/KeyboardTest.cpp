#include "core/vault/KDFParams.h"
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using testing::Each;
using testing::ElementsAre;

/// Used by keyboard alone, with a screen reader listening to where the focus goes.
class Keyboard : public DesktopFixture {
protected:
    void SetUp() override {
        screen.listenToFocus();
        screen.listenToAlerts();
    }

    /// Waits until something has the keyboard that satisfies `wanted`, and returns it.
    Element waitForFocus(const std::string& what, const std::function<bool(const Element&)>& wanted) {
        Element found;
        waitFor(what + " to get the keyboard", [&] {
            for (const Element& element : screen.focusChanges()) {
                if (wanted(element))
                    found = element;
                focused_ = element;
            }
            return !found.role.empty();
        });
        return found;
    }

    Element waitForFocus(const std::string& name) {
        return waitForFocus("“" + name + "”", [&](const Element& element) { return element.name == name; });
    }

    void startLocked() {
        vault = program.addVault();
        program.start();
        waitForFocus("Master password");
    }

    /// From the picker, or from the password field, which stands right under it.
    void choose(int entriesDown) {
        if (focused_.role != "combo box") {
            desktop.press("shift+Tab");
            waitForFocus("the vault picker", [](const Element& element) { return element.role == "combo box"; });
        }
        desktop.press("space");
        for (int step = 0; step < entriesDown; ++step)
            desktop.press("Down");
        desktop.press("Return");
    }

    /// Escape closes what is open; the focus then goes back to the unlock screen only if nothing else is left open.
    void dismiss() {
        desktop.press("Escape");
        waitForFocus("the unlock screen", [](const Element& element) {
            return element.role == "combo box" || element.name == "Master password";
        });
    }

    /// The elements that Tab visits from the one that has the keyboard, until it comes round again.
    std::vector<Element> round(const std::string& key) {
        std::vector<Element> visited;
        for (int step = 0; step < 30; ++step) {
            desktop.press(key);
            const Element next = waitForFocus("the next control", [](const Element&) { return true; });
            if (!visited.empty() && next.name == visited.front().name && next.role == visited.front().role)
                return visited;
            visited.push_back(next);
        }
        throw std::runtime_error(key + " never came round.");
    }

    /// The names of what the reader is told has the keyboard until `name` has it, that one and any told with it
    /// included.
    std::vector<std::string> heardUntil(const std::string& name) {
        std::vector<std::string> heard;
        waitForFocus("“" + name + "”", [&](const Element& element) {
            heard.push_back(element.name);
            return element.name == name;
        });
        return heard;
    }

    /// Waits until alerts holding `message` have been told `times` times since the test began, and returns how often.
    std::ptrdiff_t waitUntilTold(const std::string& message, std::ptrdiff_t times) {
        const auto count = [&] {
            return std::ranges::count_if(
                told_, [&](const std::string& said) { return said.find(message) != std::string::npos; });
        };
        waitFor("“" + message + "” to be told", [&] {
            std::ranges::move(screen.alerts(), std::back_inserter(told_));
            return count() >= times;
        });
        return count();
    }

    Element focused_;
    std::vector<std::string> told_;
};

TEST_F(Keyboard, EachCommandOfTheVaultPickerRunsOnceAndTheFocusGoesToWhatItOpens) {
    startLocked();

    choose(2); // Add existing vault…
    desktop.waitForWindow("Add Vault");
    const Element inPanel = waitForFocus("a control of the panel", [](const Element&) { return true; });
    EXPECT_NE(inPanel.role, "combo box");
    dismiss();
    EXPECT_FALSE(desktop.findWindow("Add Vault"));
    EXPECT_TRUE(screen.find("Notes", "combo box"));

    choose(3); // Remove “Notes” from list…
    waitForFocus("Cancel");
    dismiss();
    EXPECT_FALSE(shows("Remove from List"));

    choose(1); // New vault…
    screen.waitFor("New vault");
}

TEST_F(Keyboard, AfterTheFolderPanelClosesTheFocusIsToldAndStaysWithTheScreen) {
    startLocked();
    const auto other = Vault::create(desktop.home() / "Other", Program::password, "", VaultStorage::local,
                                     KDFParams::fastForTesting());

    choose(2); // Add existing vault…
    desktop.waitForWindow("Add Vault");
    waitForFocus("a control of the panel", [](const Element&) { return true; });
    desktop.type(other->url().string() + "\n");
    waitFor("the panel to close", [&] { return !desktop.findWindow("Add Vault"); });
    screen.waitFor("Other", "combo box");

    waitForFocus("Master password");
    EXPECT_TRUE(screen.find("Master password").value_or(Element{}).isFocused) << screen.describe();
    desktop.press("shift+Tab");
    waitForFocus("the vault picker", [](const Element& element) { return element.role == "combo box"; });
}

TEST_F(Keyboard, EachErrorIsToldOnceAsAnAlert) {
    const std::string wrongPassword = "Wrong master password.";
    startLocked();
    for (std::ptrdiff_t attempt = 1; attempt <= 2; ++attempt) {
        desktop.type("not the password\n");
        EXPECT_EQ(waitUntilTold(wrongPassword, attempt), attempt);
    }
    unlock();

    // The clipboard is empty. The second failure comes while the alert of the first is still open.
    const std::string noText = "The clipboard has no text to make a note from.";
    for (std::ptrdiff_t attempt = 1; attempt <= 2; ++attempt) {
        desktop.press("super+alt+ctrl+v");
        EXPECT_EQ(waitUntilTold(noText, attempt), attempt);
    }
    click("OK", "push button");
    waitFor("the alert to close", [&] { return !shows(noText); });

    desktop.press("ctrl+comma");
    desktop.activate("Settings");
    click("Vault");
    click("Change…");
    desktop.activate("Change Master Password");
    for (const auto& [field, text] : {std::pair{"Current password", "not the password"},
                                      {"Master password", "quite another horse"},
                                      {"Confirm password", "quite another horse"}}) {
        click(field, "text");
        desktop.type(text);
    }
    click("I understand there is no way to recover a forgotten password. Lose it and the notes are gone.", "check box");
    for (std::ptrdiff_t attempt = 3; attempt <= 4; ++attempt) {
        click("Change Password", "push button");
        EXPECT_EQ(waitUntilTold(wrongPassword, attempt), attempt);
    }
}

TEST_F(Keyboard, AtTheFirstStartTheReaderIsToldOfThePasswordFieldAlone) {
    program.start();
    EXPECT_THAT(heardUntil("Master password"), ElementsAre("Master password"));
    desktop.press("Tab");
    EXPECT_THAT(heardUntil("Show password"), ElementsAre("Show password"));
}

TEST_F(Keyboard, EachMoveOfTheFocusIsToldOnceOnTheControlThatHasIt) {
    vault = program.addVault();
    addNote(*vault, "Errands");
    program.start();
    EXPECT_THAT(heardUntil("Master password"), ElementsAre("Master password"));
    // The field leaves the focus while it is disabled for the unlock, and takes it again after a failure.
    desktop.type("not the password\n");
    EXPECT_THAT(heardUntil("Master password"), ElementsAre("Master password"));
    desktop.press("Tab");
    EXPECT_NE(waitForFocus("the next control", [](const Element&) { return true; }).name, "Master password");
    desktop.press("shift+Tab");
    EXPECT_THAT(heardUntil("Master password"), ElementsAre("Master password"));
    desktop.type(std::string(Program::password) + "\n");
    EXPECT_THAT(heardUntil("Notes and folders"), ElementsAre("Notes and folders"));

    desktop.press("ctrl+n");
    EXPECT_THAT(heardUntil("Note text"), ElementsAre("Note text"));
    desktop.type("Groceries");
    desktop.press("ctrl+e");
    EXPECT_THAT(heardUntil("Preview"), ElementsAre("Preview"));
    desktop.press("ctrl+e");
    EXPECT_THAT(heardUntil("Note text"), ElementsAre("Note text"));
    desktop.press("Escape");
    EXPECT_THAT(heardUntil("Notes and folders"), ElementsAre("Notes and folders"));

    // Back in the list with a row selected, the reader is told of the row alone.
    desktop.press("Down");
    const std::string row = heardUntil("Groceries").back();
    desktop.press("shift+Tab");
    EXPECT_THAT(heardUntil("Lock (Ctrl+L)"), ElementsAre("Lock (Ctrl+L)"));
    desktop.press("Tab");
    EXPECT_THAT(heardUntil(row), ElementsAre(row));
    desktop.press("shift+Tab");
    EXPECT_THAT(heardUntil("Lock (Ctrl+L)"), ElementsAre("Lock (Ctrl+L)"));
    desktop.press("ctrl+l");
    EXPECT_THAT(heardUntil("Master password"), ElementsAre("Master password"));
    desktop.press("shift+Tab");
    waitForFocus("the vault picker", [](const Element& element) { return element.role == "combo box"; });
}

TEST_F(Keyboard, EachNewResultOfASearchIsToldOnceAndTheFieldKeepsTheFocus) {
    vault = program.addVault();
    addNote(*vault, "Groceries");
    addNote(*vault, "Errands");
    program.start();
    unlock();
    click("Search", "text");
    waitForFocus("Search");
    screen.focusChanges();

    desktop.type("Groc");
    EXPECT_EQ(waitUntilTold("1 result", 1), 1);
    desktop.type("x");
    EXPECT_EQ(waitUntilTold("No Results for “Grocx”", 1), 1);
    desktop.press("BackSpace");
    EXPECT_EQ(waitUntilTold("1 result", 2), 2);
    EXPECT_THAT(told_, ElementsAre("1 result", "No Results for “Grocx”", "1 result"));
    EXPECT_THAT(screen.focusChanges(), testing::IsEmpty());
    EXPECT_TRUE(screen.find("Search", "text").value_or(Element{}).isFocused);
}

/// Whether `first` stands before `second` when the screen is read from top to bottom, each row from left to right.
bool standsBefore(const Element& first, const Element& second) {
    const bool sameRow = first.frame.top() < second.frame.bottom() && second.frame.top() < first.frame.bottom();
    return sameRow ? first.frame.left() < second.frame.left() : first.frame.top() < second.frame.top();
}

TEST_F(Keyboard, TabAndShiftTabVisitTheSameControlsInTheOrderOnScreen) {
    startLocked();
    std::vector<Element> forward = round("Tab");
    const std::vector<Element> backward = round("shift+Tab");

    const auto describe = [](const std::vector<Element>& elements) {
        std::vector<std::string> names;
        names.reserve(elements.size());
        for (const Element& element : elements)
            names.push_back(element.role + ": " + element.name);
        return names;
    };
    std::vector<std::string> backwardNames = describe(backward);
    std::ranges::reverse(backwardNames);
    EXPECT_EQ(describe(forward), backwardNames);

    // The round starts anywhere; on screen it starts at the top.
    std::ranges::rotate(
        forward, std::ranges::min_element(forward, {}, [](const Element& element) { return element.frame.top(); }));
    EXPECT_GE(forward.size(), 4U);
    for (std::size_t index = 1; index < forward.size(); ++index)
        EXPECT_TRUE(standsBefore(forward[index - 1], forward[index]))
            << forward[index - 1].name << " before " << forward[index].name;
}

} // namespace
} // namespace wrenly
