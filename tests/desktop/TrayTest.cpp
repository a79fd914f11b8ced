/*
 * Works the program's tray icon with real clicks and keys, and checks that the icon comes and goes
 * when it should. `panel` tells where the icon is, if there is one, and the tests poll it because
 * the icon appears some time after its cause. The keys passed to `choose` count steps from a
 * freshly opened menu, so they depend on the order of its items.
 */
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/harness/Services.h"

#include <csignal>

namespace wrenly {
namespace {

class Tray : public DesktopFixture {
protected:
    /// Picks an item of the icon's menu with these keys.
    void choose(const std::string& keys) {
        waitFor("the icon", [this] { return panel.icon().has_value(); });
        // On a busy machine a click can reach the panel before it has placed the icon, and is lost.
        waitFor("the menu", [this] {
            // The icon can vanish between two looks; the click then lands in the screen's corner
            // and the next round tries again.
            desktop.click(panel.icon().value_or(QPoint()));
            return eventually([this] { return desktop.hasOpenMenu(); }, std::chrono::seconds(10));
        });
        desktop.press(keys + " Return");
    }

    TrayPanel panel{desktop};
};

TEST_F(Tray, LocksReopensAndQuits) {
    startUnlocked();
    // Going up starts at the last item: one step quits, as used below, and three steps lock.
    choose("Up Up Up");
    waitUntilLocked();

    desktop.closeWindow(Program::windowTitle);
    choose("Down");
    unlock();

    typeNewNote("before quitting");
    choose("Up");
    EXPECT_EQ(program.process()->wait(), 0);
    EXPECT_THAT(noteTexts(*vault), testing::ElementsAre("before quitting"));
}

TEST_F(Tray, OneThatHangsHoldsUpOnlyTheIcon) {
    const std::string name = "org.kde.StatusNotifierWatcher";
    ChildProcess& watcher =
        desktop.startService(name, {"/usr/bin/python3", "-m", "dbusmock", name, "/StatusNotifierWatcher", name});
    // Stopped after it has its name, the service still owns it on the bus but answers nothing.
    watcher.signal(SIGSTOP);

    startUnlocked();
    EXPECT_FALSE(panel.icon()) << "The program has sat out the wait for an answer.";

    // SIGKILL ends even a stopped process, and the bus then releases its name.
    watcher.signal(SIGKILL);
    waitFor("the icon", [this] { return panel.icon().has_value(); });
}

TEST_F(Tray, TheIconFollowsItsSetting) {
    startUnlocked();
    desktop.press("ctrl+comma");
    click("Shortcuts");
    // A round checks the state that the previous click left, so the icon is seen on, off and on
    // again.
    for (const bool shown : {true, false, true}) {
        waitFor("the icon to follow", [&] { return panel.icon().has_value() == shown; });
        click("Show WrenlyNotes in the menu bar", "check box");
    }
}

} // namespace
} // namespace wrenly
