#include "app/model/DefaultsKeys.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/harness/Services.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

class AutoLock : public DesktopFixture {
protected:
    void startWith(LoginManager& logind) {
        startUnlocked();
        // The delay shows that the program has reached the login manager. Events sent earlier
        // could go unheard.
        waitFor("the program to hold off sleep", [&] { return logind.isSleepDelayed(); });
    }

    void reportScreensaver(const std::string& interface, const std::string& active) {
        // The trailing comma makes the text a tuple with one element, which is the form of the
        // signal's arguments.
        desktop.bus().emitSignal("/ScreenSaver", interface + ".ActiveChanged", "(" + active + ",)");
    }
};

TEST_F(AutoLock, EveryWayOfLeavingLocks) {
    LoginManager logind(desktop);
    startWith(logind);

    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"lock request", [&] { logind.requestLock(); }},
        {"locked hint", [&] { logind.setSessionProperty("LockedHint", true); }},
        {"user switch", [&] { logind.setSessionProperty("Active", false); }},
        {"freedesktop screensaver", [&] { reportScreensaver("org.freedesktop.ScreenSaver", "true"); }},
        {"GNOME screensaver", [&] { reportScreensaver("org.gnome.ScreenSaver", "true"); }},
        {"Xfce screensaver", [&] { reportScreensaver("org.xfce.ScreenSaver", "true"); }},
        {"X screensaver",
         [&] {
             desktop.check({"xset", "s", "activate"});
         }},
    };
    for (const auto& [name, leave] : ways) {
        leave();
        ASSERT_TRUE(eventually([&] { return isLocked(); })) << name;
        // Ends the X screensaver, which would otherwise still be active while unlocking and in the
        // next round.
        desktop.check({"xset", "s", "reset"});
        unlock();
    }
}

TEST_F(AutoLock, ComingBackAndForgedSignalsDoNotLock) {
    LoginManager logind(desktop);
    startWith(logind);

    logind.setSessionProperty("LockedHint", false);
    logind.setSessionProperty("Active", true);
    logind.prepareForSleep(false);
    reportScreensaver("org.freedesktop.ScreenSaver", "false");
    // This signal says that sleep begins, but it comes from the test's own connection instead of
    // the login manager, so it must be ignored.
    desktop.bus().emitSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager.PrepareForSleep", "(true,)",
                             Program::busName);

    // Typing a whole note takes time and needs an unlocked window, so a late lock would show here.
    typeNewNote("still here");
    EXPECT_TRUE(isUnlocked());
}

TEST_F(AutoLock, SleepWaitsUntilTheNoteIsSavedEveryTime) {
    LoginManager logind(desktop);
    startWith(logind);

    // The second night proves that the delay is taken again after waking, not just once at the
    // start.
    for (const std::string text : {"first night", "second night"}) {
        typeNewNote(text);
        logind.prepareForSleep(true);
        waitFor("the program to allow sleep", [&] { return !logind.isSleepDelayed(); });
        // Checked without waiting: once sleep is allowed, the note must already be stored.
        EXPECT_THAT(noteTexts(*vault), testing::Contains(text));
        EXPECT_TRUE(isLocked());

        logind.prepareForSleep(false);
        waitFor("the program to hold off sleep again", [&] { return logind.isSleepDelayed(); });
        unlock();
    }
}

TEST_F(AutoLock, LocksBehindADialogAlsoWhenStartedOutsideTheSession) {
    LoginManager logind(desktop, LoginManager::Membership::outsideSession);
    startWith(logind);
    desktop.press("ctrl+shift+n");
    screen.waitFor("Cancel");

    logind.requestLock();

    waitUntilLocked();
    EXPECT_FALSE(shows("Cancel"));
}

TEST_F(AutoLock, LocksAfterTheIdleMinute) {
    program.setDefault(DefaultsKeys::autoLockMinutes, 1);
    startUnlocked();
    // Taken before typing, so the real last input is later and a correct lock can't seem to come
    // too early.
    const auto beforeLastInput = std::chrono::steady_clock::now();
    typeNewNote("left alone");

    waitFor(
        "the idle lock", [&] { return isLocked(); }, 3 * patience);

    EXPECT_GE(std::chrono::steady_clock::now() - beforeLastInput, std::chrono::minutes(1));
    EXPECT_THAT(noteTexts(*vault), ElementsAre("left alone"));
}

} // namespace
} // namespace wrenly
