/*
 * Closes, quits, reopens and restores the main window, and checks what becomes of the vault, the
 * typed text and waiting work. Where a job matters, the scheduler is held before the job starts
 * and released after the close or quit, so that the job ends on a vault that has to stay locked.
 */
#include "app/notes/NotesView.h"
#include "app/shell/locked/UnlockView.h"
#include "tests/app/shell/ShellFixture.h"

#include <QApplication>

namespace wrenly {
namespace {

using testing::Contains;

using AppDelegateTest = ShellFixture;

TEST_F(AppDelegateTest, ClosingTheMainWindowSavesAndLocks) {
    unlock();
    const Uuid note = makeNote("Begun");
    type(" and finished");

    window.close();

    EXPECT_FALSE(model.vault());
    // The model has no vault left to ask, so the text is read through disk.
    EXPECT_EQ(disk->readNote(note).body, "Begun and finished");
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    openWindow();
    EXPECT_TRUE(shown<UnlockView>(window));
}

TEST_F(AppDelegateTest, QuittingLocksAndStopsAnAttachJob) {
    unlock();
    platform.scheduler().hold();
    model.attach({vaultFolder / "vault.json"});

    // aboutToQuit is a private signal that only Qt can emit, so it is called by name, and the test
    // process runs on.
    QMetaObject::invokeMethod(qApp, "aboutToQuit");
    platform.scheduler().release();

    EXPECT_FALSE(model.vault());
    EXPECT_TRUE(disk->loadAttachments().empty());
}

TEST_F(AppDelegateTest, ClosingDropsAWaitingCaptureAndATypedPassword) {
    captureAndShow(false);
    ASSERT_TRUE(model.pendingCapture());
    field(window, "Master password").setText("half typed");

    window.close();
    // findChildren() also finds hidden widgets, so the deletions must run before the password
    // field counts as gone.
    runPendingEvents();

    EXPECT_FALSE(model.pendingCapture());
    EXPECT_TRUE(window.findChildren<QLineEdit*>().isEmpty());
}

TEST_F(AppDelegateTest, AnUnlockThatEndsAfterTheWindowClosedLeavesTheVaultLocked) {
    platform.scheduler().hold();
    model.unlock(password);
    window.close();
    platform.scheduler().release();

    EXPECT_FALSE(model.isBusy());
    EXPECT_FALSE(model.vault());
}

TEST_F(AppDelegateTest, AHotKeyReopensTheWindowAndItsNoteIsMadeAtTheUnlock) {
    window.close();
    platform.pasteboard().setText("From elsewhere");
    // Both hot keys must stay grabbed while no window is open.
    ASSERT_EQ(platform.hotKeys().grabbed.size(), 2U);

    emit platform.hotKeys().pressed(static_cast<std::uint32_t>(GlobalHotKeys::Action::newNoteFromClipboard));
    settle();

    EXPECT_THAT(texts(), Contains("Your new note is made as soon as you unlock."));
    unlock();
    EXPECT_TRUE(shown<NotesView>(window));
    EXPECT_EQ(model.editorText(), "From elsewhere");
}

TEST_F(AppDelegateTest, ShowingRestoresAMinimisedWindowWithoutLocking) {
    unlock();
    window.showMinimized();

    showMainWindow();

    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(shown<NotesView>(window));
}

} // namespace
} // namespace wrenly
