#include "app/model/DefaultsKeys.h"
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

/// Desktops that lack something, and one that goes away.
using BareDesktop = DesktopFixture;

TEST_F(BareDesktop, WorksWithoutABus) {
    const std::string nowhere = "unix:path=" + (desktop.home() / "no-bus").string();
    desktop.environment()["DBUS_SESSION_BUS_ADDRESS"] = nowhere;
    desktop.environment()["DBUS_SYSTEM_BUS_ADDRESS"] = nowhere;
    vault = program.addVault();
    EXPECT_EQ(program.run({"--save", "-"}, "shared without a bus").status, 0);

    // There is no reading the screen either, so the import of the inbox has to tell of the unlock.
    program.start();
    desktop.type(std::string(Program::password) + "\n");

    waitFor("the import", [&] { return !noteTexts(*vault).empty(); });
    EXPECT_THAT(noteTexts(*vault), ElementsAre("shared without a bus\n"));
}

TEST_F(BareDesktop, RunsOffscreen) {
    vault = program.addVault();
    program.launch({"env", "-u", "DISPLAY", "QT_QPA_PLATFORM=offscreen"});
    waitFor("the program", [&] { return desktop.bus().hasService(Program::busName); });

    EXPECT_EQ(program.run({"--save", "-"}, "text").status, 0);
    EXPECT_EQ(Vault::inboxItems({vault->inboxURL()}).size(), 1U);
}

TEST_F(BareDesktop, UnderWaylandLocksWhenItsOwnInputStops) {
    // The compositor runs in a window of the X server, which is how it gets a keyboard.
    desktop.start({"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-test", "--no-config",
                   "--shell=kiosk-shell.so", "--idle-time=0"});
    desktop.activate("Weston Compositor - screen0");
    waitFor("the compositor", [&] { return exists(desktop.home() / ".run/wayland-test"); });
    vault = program.addVault();
    program.setDefault(DefaultsKeys::autoLockMinutes, 1);
    program.launch({"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-test", "QT_QPA_PLATFORM=wayland"});
    unlock();

    // Long enough that a program which counted from its launch would lock too early.
    const auto typingEnds = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    typeNewNote("typed under Wayland");
    while (std::chrono::steady_clock::now() < typingEnds)
        desktop.press("End");
    const auto beforeLastInput = std::chrono::steady_clock::now();
    desktop.press("End");
    waitFor(
        "the idle lock", [&] { return isLocked(); }, 3 * patience);

    EXPECT_GE(std::chrono::steady_clock::now() - beforeLastInput, std::chrono::minutes(1));
    EXPECT_THAT(noteTexts(*vault), ElementsAre("typed under Wayland"));
}

TEST_F(BareDesktop, SavesWhenTheDisplayGoesAway) {
    startUnlocked();
    typeNewNote("last words");

    desktop.stopDisplay();

    EXPECT_EQ(program.process()->wait(), 1) << program.process()->errors();
    EXPECT_THAT(noteTexts(*vault), ElementsAre("last words"));
}

} // namespace
} // namespace wrenly
