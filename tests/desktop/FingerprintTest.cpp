/*
 * Tests unlocking by fingerprint against a reader and a keyring that the fixture runs on the
 * test's desktop. Most tests go through `turnOn()`, which stores a key in the keyring, and then
 * `restartToPrompt()`, which brings up a locked program asking for a finger. From there they scan,
 * cancel, or break one of the two services, and check both the screen and the stored setting.
 */
#include "app/model/DefaultsKeys.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/harness/Services.h"

#include <csignal>
#include <fstream>

namespace wrenly {
namespace {

using testing::ElementsAre;

constexpr const char* touchIDSwitch = "Unlock with Touch ID";
constexpr const char* unlockPrompt = "WrenlyNotes is trying to unlock your notes.";

class Fingerprint : public DesktopFixture {
protected:
    // The finger is enrolled before the program starts, because the switch is offered only once
    // there is one. The settings stay open afterwards, so a test can click the switch again right
    // away.
    void turnOn() {
        reader.enroll("mine");
        startUnlocked();
        desktop.press("ctrl+comma");
        click(touchIDSwitch, "check box");
        screen.waitFor("WrenlyNotes is trying to turn on Touch ID unlock.");
        reader.scan("mine");
        waitFor("the setting", [this] { return program.storedDefault(DefaultsKeys::touchIDEnabled).toBool(); });
    }

    /// The program asks for a finger by itself when it starts.
    void restartToPrompt() {
        // The old process has to be gone before the new one starts, and its memory with it, so a
        // later unlock needs the key from the keyring.
        program.process()->signal(SIGTERM);
        ASSERT_EQ(program.process()->wait(), 0);
        program.start();
        screen.waitFor(unlockPrompt);
    }

    void askAgain() {
        click("Unlock with Touch ID", "push button");
        screen.waitFor(unlockPrompt);
    }

    // The prompt can leave the screen while the reader is still claimed, so both are checked.
    void waitForPromptToGo() {
        waitFor("the prompt to go", [this] { return !shows(unlockPrompt) && !reader.isWaitingForFinger(); });
    }

    // Members of a derived class are built after those of its base and destroyed before them, so
    // `desktop` outlives both services.
    FingerprintReader reader{desktop};
    Keyring keyring{desktop};
};

TEST_F(Fingerprint, TheKeyIsInTheKeyringOnlyAndAMatchUnlocks) {
    turnOn();
    EXPECT_THAT(keyring.labels(), ElementsAre("WrenlyNotes Touch ID key"));
    const SecretBytes key = vault->exportKey();
    // Looks through the regular files of the home folder for the key as raw bytes, hex and base64.
    for (const auto& file : std::filesystem::recursive_directory_iterator(desktop.home())) {
        if (!file.is_regular_file())
            continue;
        std::ifstream stream(file.path());
        const std::string contents(std::istreambuf_iterator<char>(stream), {});
        for (const std::string& form : {std::string(asText(key)), toHex(key), toBase64(key)})
            EXPECT_EQ(contents.find(form), std::string::npos) << file.path();
    }

    keyring.restart();
    restartToPrompt();
    // A bad read and a wrong finger each leave the same prompt open, so the third scan needs no
    // new request.
    reader.scanBadly();
    screen.waitFor("Lift your finger and try again.");
    reader.scan("another");
    screen.waitFor("Not recognized. Try again.");
    reader.scan("mine");

    waitUntilUnlocked();
}

TEST_F(Fingerprint, TurningItOffRemovesTheKey) {
    turnOn();
    click(touchIDSwitch, "check box");
    waitFor("the setting", [this] { return !program.storedDefault(DefaultsKeys::touchIDEnabled).toBool(); });
    waitFor("the key to go", [this] { return keyring.items().empty(); });
}

TEST_F(Fingerprint, AKeyringThatHangsHoldsUpNoLockAndAKeyLeftInItIsReported) {
    turnOn();
    keyring.lock();
    // A stopped process keeps its connection to the bus, so calls to it stay unanswered instead of
    // failing. The setting and the lock have to take effect in that state, before SIGCONT lets the
    // keyring answer.
    keyring.process().signal(SIGSTOP);
    click(touchIDSwitch, "check box");
    waitFor("the setting", [this] { return !program.storedDefault(DefaultsKeys::touchIDEnabled).toBool(); });
    desktop.bus().emitSignal("/ScreenSaver", "org.freedesktop.ScreenSaver.ActiveChanged", "(true,)");
    waitUntilLocked();

    keyring.process().signal(SIGCONT);
    // The keyring was locked before it was stopped, so once it runs again it refuses to remove the
    // key.
    screen.waitFor("Touch ID is off, but its key is still in the keychain. Keychain error -25308.");
}

TEST_F(Fingerprint, WrongFingersAndForgedMatchesDoNotUnlock) {
    turnOn();
    restartToPrompt();
    waitFor("the reader", [this] { return reader.isWaitingForFinger(); });

    // Addressed to the program, so that the bus does not filter it out.
    desktop.bus().emitSignal(reader.devicePath(), "net.reactivated.Fprint.Device.VerifyStatus",
                             "('verify-match', true)", Program::busName);
    // Three misses end the attempt. The message for that comes after the forged match was sent, so
    // by the check of the lock the forged signal has had its chance to work.
    for (int attempt = 0; attempt < 3; ++attempt)
        reader.scan("another");

    screen.waitFor("The fingerprint wasn't recognized.");
    EXPECT_TRUE(isLocked());
}

TEST_F(Fingerprint, CancellingOrLeavingFreesTheReader) {
    turnOn();
    restartToPrompt();
    click("Cancel");
    waitForPromptToGo();
    EXPECT_FALSE(shows("Cancelled."));

    // A new prompt followed by a scan works only if the attempt before has let go of the reader.
    askAgain();
    desktop.bus().emitSignal("/ScreenSaver", "org.freedesktop.ScreenSaver.ActiveChanged", "(true,)");
    waitForPromptToGo();

    askAgain();
    reader.scan("mine");
    waitUntilUnlocked();
}

TEST_F(Fingerprint, AReaderThatFailsOrVanishesLeavesThePassword) {
    turnOn();
    restartToPrompt();
    reader.breakDown();
    screen.waitFor("The fingerprint reader stopped working.");

    askAgain();
    // The reader has to be in use when it is killed, so that it vanishes in the middle of an
    // attempt.
    waitFor("the reader", [this] { return reader.isWaitingForFinger(); });
    reader.process().signal(SIGKILL);
    waitFor("Touch ID to be withdrawn", [this] { return !shows(unlockPrompt) && !shows("Unlock with Touch ID"); });

    // `unlock()` waits for the password field to have the keyboard but does not put it there.
    click("Master password");
    unlock();
}

TEST_F(Fingerprint, ADeletedKeySwitchesItOff) {
    turnOn();
    keyring.deleteItems();
    restartToPrompt();
    reader.scan("mine");

    screen.waitFor("No Touch ID key is stored. Unlock with the master password, then turn on Touch ID in Settings.");
    // Without a key the setting is of no use, so it goes off. With a keyring that is merely locked
    // it stays on, as the next test checks.
    EXPECT_FALSE(program.storedDefault(DefaultsKeys::touchIDEnabled).toBool());
}

TEST_F(Fingerprint, ALockedKeyringIsAnErrorAndNotAMissingKey) {
    turnOn();
    keyring.lock();
    restartToPrompt();
    reader.scan("mine");

    screen.waitFor("Keychain error -25308.");
    EXPECT_TRUE(program.storedDefault(DefaultsKeys::touchIDEnabled).toBool());
}

TEST_F(Fingerprint, IsOfferedOnlyOnceAFingerIsEnrolled) {
    startUnlocked();
    desktop.press("ctrl+comma");
    // Once another setting is on the screen, the missing switch means that it is not offered, and
    // not that the window is still being drawn.
    screen.waitFor("Lock after idle");
    EXPECT_FALSE(shows(touchIDSwitch));

    desktop.switchToOtherProgram();
    // Enrolling can take less time than the program needs to notice that it is in the background.
    waitFor("the blur", [this] { return shows("Hidden while WrenlyNotes is in the background"); });
    reader.enroll("mine");
    desktop.activate(Program::windowTitle);

    screen.waitFor(touchIDSwitch);
}

} // namespace
} // namespace wrenly
