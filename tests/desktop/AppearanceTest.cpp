/*
 * Runs the program against a mocked settings portal and judges its appearance by the brightness of
 * one pixel of the window. The portal's value is read at the start, and later changes arrive as
 * signals.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using Appearance = DesktopFixture;

TEST_F(Appearance, FollowsThePortalsColorScheme) {
    const BusClient::Object portal{"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"};
    desktop.startService(portal.service, {"/usr/bin/python3", "-m", "dbusmock", portal.service, portal.path,
                                          "org.freedesktop.portal.Settings"});
    // For the portal's color-scheme, 1 prefers dark and 2 prefers light. The value sits in two
    // nested variants, as the portal's Read method returns it.
    desktop.bus().call(portal, "org.freedesktop.DBus.Mock.AddMethod",
                       "('', 'Read', 'ss', 'v', 'ret = dbus.UInt32(1, variant_level=2)')");
    const auto announce = [&](const std::string& group, const std::string& scheme) {
        desktop.bus().call(portal, "org.freedesktop.DBus.Mock.EmitSignal",
                           "('', 'SettingChanged', 'ssv', [<'" + group + "'>, <'color-scheme'>, <" + scheme + ">])");
    };
    startUnlocked();
    const QPoint middle = screen.waitFor(Program::windowTitle, "frame").frame.center();
    const auto isDark = [&] { return desktop.screenshot().pixelColor(middle + QPoint(300, 200)).lightness() < 128; };
    waitFor("the dark appearance", isDark);

    // The same key in another group must be ignored. Typing a note gives the program time to react
    // wrongly before the pixel is checked.
    announce("org.gnome.desktop.interface", "'prefer-dark'");
    typeNewNote("still dark");
    EXPECT_TRUE(isDark());

    announce("org.freedesktop.appearance", "uint32 2");
    waitFor("the light appearance", [&] { return !isDark(); });
}

} // namespace
} // namespace wrenly
