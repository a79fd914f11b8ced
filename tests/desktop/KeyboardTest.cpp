#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

/// Used by keyboard alone, with a screen reader listening to where the focus goes.
class Keyboard : public DesktopFixture {
protected:
    void SetUp() override { screen.listenToFocus(); }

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

    Element focused_;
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

TEST_F(Keyboard, TabAndShiftTabVisitTheSameControlsInTheOrderOnScreen) {
    startLocked();
    const std::vector<Element> forward = round("Tab");
    std::vector<Element> backward = round("shift+Tab");

    std::vector<std::string> forwardNames;
    for (const Element& element : forward)
        forwardNames.push_back(element.role + ": " + element.name);
    std::vector<std::string> backwardNames;
    for (const Element& element : backward)
        backwardNames.insert(backwardNames.begin(), element.role + ": " + element.name);
    EXPECT_EQ(forwardNames, backwardNames);
    for (const auto& name : forwardNames)
        std::cerr << name << "\n";
}

} // namespace
} // namespace wrenly
