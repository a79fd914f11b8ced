/*
 * Checks how vaults are added, created, unlocked, locked and given a new password, and what the
 * model shows meanwhile and after a failure. The tests begin with the model locked and the
 * fixture's vault registered as `entryID`. Unlocking and password changes run in the background,
 * so several tests hold the scheduler to fit a lock, a removal or a second call between start and
 * end. Touch ID prompts, the pasteboard, the session and the panels are worked by hand through
 * `platform`.
 */
#include "core/vault/ItemKind.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

#include <QSignalSpy>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class AppModelVaultsTest : public LockedModelFixture {
protected:
    // The first settle() lets the model's request get as far as the prompt, which has to be
    // showing before it can be answered. The second lets the work that follows the answer finish.
    void answerPrompt(Biometrics::Reply reply) {
        settle();
        platform.biometrics().answer(reply);
        settle();
    }

    // Touch ID can be enabled here because the vault is open, and it takes a match to confirm it.
    // The vault is locked again at the end, ready for an unlock by touch.
    void switchTouchIDOnAndLock() {
        unlock();
        model.enableTouchID();
        answerPrompt(Biometrics::Reply::matched);
        model.lock();
    }

    // A path and no more: each test that uses it puts a vault there itself.
    const Path otherFolder = vaultFolder.parent_path() / "Other";
};

TEST_F(AppModelVaultsTest, UnlocksInTheBackgroundAndOnlyOnce) {
    writeElsewhere("Groceries");
    unlock("wrong");
    EXPECT_EQ(error(), "Wrong master password.");
    EXPECT_FALSE(model.isBusy());

    platform.scheduler().hold();
    model.unlock(password);
    // The second call finds an unlock under way and adds none, so one piece of work is held. The
    // message of the failed attempt goes as soon as the new one starts, not when it ends.
    model.unlock(password);
    EXPECT_TRUE(model.isBusy());
    EXPECT_EQ(error(), "");
    EXPECT_EQ(model.vault(), nullptr);
    EXPECT_EQ(platform.scheduler().heldCount(), 1U);

    platform.scheduler().release();
    EXPECT_FALSE(model.isBusy());
    EXPECT_THAT(titles(), ElementsAre("Groceries"));
}

TEST_F(AppModelVaultsTest, StartsWithTheVaultOpenedLastAndItsHint) {
    createTestVault(otherFolder);
    const Uuid other = addVault(otherFolder);
    // Adding a vault selects it in this model but does not make it the one opened last. A second
    // model on the same platform still starts with the first vault, until the other has been
    // unlocked.
    EXPECT_EQ(model.hint(), "");
    EXPECT_EQ(AppModel(platform).hint(), passwordHint);

    unlock(toQString(testPassword));
    EXPECT_EQ(AppModel(platform).selectedVaultID(), other);

    std::filesystem::remove_all(otherFolder);
    // An empty hint belongs to a vault that has none, while `nullopt` means that there is no vault
    // to read a hint from.
    EXPECT_EQ(AppModel(platform).hint(), std::nullopt);
}

TEST_F(AppModelVaultsTest, PassesOverFilesThatClaimToBeHuge) {
    writeElsewhere("Groceries");
    // The metadata of this note gives way to a huge file below, but its text stays whole, and that
    // has to be enough for “Plans” to be listed in the end.
    const NoteMeta unlisted = writeElsewhere("Plans");
    const Path files[] = {
        vaultFolder / "notes" / (unlisted.id.lower() + ".meta"),
        vaultFolder / "notes" / (Uuid::random().lower() + ".wrn"),
        vaultFolder / "folders" / (Uuid::random().lower() + ".folder"),
        vaultFolder / "attachments" / (Uuid::random().lower() + ".attmeta"),
        vaultFolder / "inbox/keys/0123456789abcdef.key",
        vaultFolder / "vault.v3.json",
    };
    for (const Path& file : files) {
        std::filesystem::create_directories(file.parent_path());
        putFile(file, "");
        // This is 4 GiB. The cast comes before the shift, since shifting a 32-bit int by 32 places
        // is undefined.
        std::filesystem::resize_file(file, std::uintmax_t(1) << 32); // Sparse: it takes no room on the disk.
    }
    makeVault(otherFolder);
    std::filesystem::resize_file(otherFolder / "vault.json", std::uintmax_t(1) << 32);

    // Kept in an optional so that emplace() can later put a new one in its place, whose largest
    // reading starts afresh for the unlock.
    auto reads = std::make_optional<FailingFileSystem>();
    addVault(otherFolder);
    EXPECT_EQ(model.hint(), std::nullopt);
    // Reading one byte past the limit is enough to tell that a file is too long, hence the + 1
    // here and below.
    EXPECT_LE(reads->largestRead(), VaultHeader::maxFileSize + 1);

    model.selectVault(entryID);
    reads.emplace();
    unlock();
    EXPECT_EQ(error(), "");
    EXPECT_THAT(titles(), UnorderedElementsAre("Groceries", "Plans"));
    const Uuid made = makeNote("New");
    EXPECT_EQ(disk->readNote(made).body, "New");
    EXPECT_LE(reads->largestRead(), std::max({items::noteBody.maxSize, items::noteMeta.maxSize, items::folder.maxSize,
                                              items::attachmentMeta.maxSize, items::maxInboxKeySize}) +
                                        1);
}

TEST_F(AppModelVaultsTest, OpensUnderTheEntryThatTheUnlockBeganWith) {
    makeVault(otherFolder);
    platform.scheduler().hold();
    model.unlock(password);
    // Adding the other vault selects it while the unlock is still held. The unlock must finish
    // under the entry it began with, or the inbox key of one vault would be filed under the ID of
    // the other.
    const Uuid other = addVault(otherFolder);
    platform.scheduler().release();

    EXPECT_EQ(model.vault()->url(), vaultFolder);
    EXPECT_EQ(model.selectedVaultID(), entryID);
    EXPECT_EQ(model.registry().lastID(), entryID);
    EXPECT_TRUE(platform.defaults().values.contains("inboxKey." + toQString(entryID)));
    EXPECT_FALSE(platform.defaults().values.contains("inboxKey." + toQString(other)));
}

TEST_F(AppModelVaultsTest, AVaultRemovedDuringItsUnlockStaysLocked) {
    platform.scheduler().hold();
    model.unlock(password);
    // Removing a vault takes away its entry and leaves its folder on the disk. The unlock that
    // ends afterwards has no entry left to open under.
    model.removeVault(entryID);
    platform.scheduler().release();

    EXPECT_EQ(model.vault(), nullptr);
    EXPECT_FALSE(model.isBusy());
    EXPECT_EQ(model.selectedVaultID(), std::nullopt);
    EXPECT_TRUE(Vault::exists(vaultFolder));
}

TEST_F(AppModelVaultsTest, AddsOnlyFoldersThatHoldAVault) {
    model.addExistingVault();
    platform.panels().confirm({vaultFolder.parent_path()});
    EXPECT_EQ(error(), "This folder doesn't contain a WrenlyNotes vault.");

    // A folder that is already registered gives back the entry it has, and no second one is made.
    EXPECT_EQ(addVault(vaultFolder), entryID);
    EXPECT_EQ(error(), "");
    // Names are trimmed at both ends. Nothing is left of this one, so the old name stays, while “
    // Work\n” becomes “Work”.
    model.renameVault(entryID, " \n");
    EXPECT_EQ(model.selectedVault()->name, "Notes");
    model.renameVault(entryID, " Work\n");
    EXPECT_THAT(model.registry().entries(), ElementsAre(testing::Field(&VaultEntry::name, "Work")));
}

TEST_F(AppModelVaultsTest, CreatesRegistersAndOpensAVault) {
    model.setCreatingVault(true);
    // This folder already holds a vault, so the creation fails, and the form has to stay open for
    // another try.
    model.createVault(vaultFolder, "Again", "secret", "", false);
    settle();
    EXPECT_EQ(error(), VaultError(VaultError::alreadyExists).what());
    EXPECT_TRUE(model.isCreatingVault());

    model.createVault(model.registry().defaultVaultsFolder() / "Diary", "My Diary", "secret", "shh", true);
    settle();
    ASSERT_TRUE(model.isSharedVault()) << error().toStdString();
    EXPECT_FALSE(model.isCreatingVault());
    EXPECT_EQ(model.registry().current()->name, "My Diary");
    EXPECT_EQ(model.vault()->header().kdf.memLimit, KDFParams::moderate().memLimit);
}

TEST_F(AppModelVaultsTest, LockingSavesAndForgetsEverything) {
    unlock();
    const Uuid folder = makeFolder("Private");
    const Uuid note = makeNote("Diary", folder);
    type(" entry");
    model.setCollapsed(folder, true);
    model.setSearchContents(true);
    model.setSearchText("entry");
    model.chooseAttachments();
    // A weak pointer, so that the test itself doesn't keep the vault alive. It expires once the
    // last owner has let go, the search under way included.
    const std::weak_ptr<Vault> vault = model.vault();

    emit platform.session().userDidLeave(SessionMonitor::Absence::screenLock);
    settle(); // until the search of the texts, which the lock cancels, lets go of the vault

    EXPECT_EQ(disk->readNote(note).body, "Diary entry");
    EXPECT_TRUE(vault.expired());
    EXPECT_THAT(model.notes(), IsEmpty());
    EXPECT_THAT(model.folders(), IsEmpty());
    EXPECT_THAT(model.tree().folders(), IsEmpty());
    EXPECT_THAT(model.tree().notes(std::nullopt), IsEmpty());
    EXPECT_THAT(model.collapsedFolders(), IsEmpty());
    EXPECT_THAT(model.contentMatches(), IsEmpty());
    EXPECT_EQ(model.editorText() + model.searchText(), "");
    EXPECT_FALSE(model.selectedID() || model.sidebarSelection() || platform.panels().shown);
}

TEST_F(AppModelVaultsTest, HandlersSeeAFinishedChangeAndMayLock) {
    unlock();
    const Uuid first = makeNote("First");
    makeNote("Second");
    // Leaves an unsaved edit in “Second”, so that opening the other note has something to save
    // first.
    type("!");
    const QSignalSpy locked(&model, &AppModel::vaultDidChange);
    // Runs in the middle of openNote(), when the selection and the text must already be those of
    // “First”. Locking from here can bring the signal again, so the handler returns at once when
    // no vault is open.
    QObject::connect(&model, &AppModel::treeDidChange, [&] {
        if (!model.vault())
            return;
        EXPECT_EQ(model.selectedID(), first);
        EXPECT_EQ(model.editorText(), "First");
        model.lock();
        EXPECT_EQ(locked.size(), 1);
    });

    model.openNote(first);

    EXPECT_EQ(locked.size(), 1);
    // openNote() carries on after the handler has locked the vault, and must not bring back the
    // selection or the preview that the lock has cleared.
    EXPECT_FALSE(model.selectedID() || model.sidebarSelection() || model.showPreview());
}

TEST_F(AppModelVaultsTest, AnUnlockThatEndsAfterTheUserLeftStaysLocked) {
    switchTouchIDOnAndLock();
    model.unlockWithTouchID();
    platform.biometrics().answer(Biometrics::Reply::matched);
    // The match has been answered but not yet acted on. The user leaves in that gap, so the unlock
    // has to be given up although the vault was not open yet.
    emit platform.session().userDidLeave(SessionMonitor::Absence::sleep);
    settle();
    EXPECT_FALSE(model.vault() || model.isBusy());

    // Leaving gives up the unlock that was under way and no later one.
    unlock();
    EXPECT_NE(model.vault(), nullptr);
}

TEST_F(AppModelVaultsTest, ACaptureWaitsForTheUnlock) {
    platform.pasteboard().setText(" \n");
    // Text of nothing but white space counts as none, and no capture is left waiting.
    model.quickCapture(true);
    EXPECT_EQ(error(), "The clipboard has no text to make a note from.");
    EXPECT_FALSE(model.pendingCapture());

    platform.pasteboard().setText(" Call Ada\n");
    model.setCreatingVault(true);
    // With no vault open, the capture is kept for later, and the form for a new vault closes.
    model.quickCapture(true);
    EXPECT_FALSE(model.isCreatingVault());
    // A failed attempt must not use up the capture; the unlock after it still makes the note. The
    // note keeps the space and the line break around the text.
    unlock("wrong");
    unlock();
    EXPECT_FALSE(model.pendingCapture());
    EXPECT_TRUE(model.canFormat());
    EXPECT_EQ(disk->readNote(*model.selectedID()).body, " Call Ada\n");

    model.quickCapture(false);
    EXPECT_EQ(model.selectedNote()->title, "Untitled");
}

TEST_F(AppModelVaultsTest, TouchIDOpensTheVaultItWasSwitchedOnFor) {
    switchTouchIDOnAndLock();
    EXPECT_TRUE(model.touchIDEnabled());

    model.unlockWithTouchID();
    answerPrompt(Biometrics::Reply::cancelled);
    // Cancelling the prompt is the user's choice and no fault, so no message appears.
    EXPECT_FALSE(model.vault() || model.isBusy() || model.errorMessage());

    makeVault(otherFolder);
    addVault(otherFolder);
    // The finger matches, but the stored key belongs to the first vault, so the other one refuses
    // it.
    model.unlockWithTouchID();
    answerPrompt(Biometrics::Reply::matched);
    EXPECT_EQ(error(), VaultError(VaultError::wrongKey).what());

    model.selectVault(entryID);
    model.unlockWithTouchID();
    answerPrompt(Biometrics::Reply::matched);
    EXPECT_NE(model.vault(), nullptr);

    model.disableTouchID();
    settle();
    EXPECT_THAT(platform.keychain().items, IsEmpty());
    // The second model starts from what was stored, which shows that the switch was saved and not
    // just changed in memory.
    EXPECT_FALSE(model.touchIDEnabled() || AppModel(platform).touchIDEnabled());
}

TEST_F(AppModelVaultsTest, OffersTouchIDWithoutPestering) {
    // Tells whether a prompt came up after `time` more. It is cancelled each time, so that an open
    // prompt can't be taken for a new one by the next call.
    const auto promptsAfter = [&](std::chrono::milliseconds time) {
        advance(time);
        model.autoPromptTouchID();
        settle();
        const bool prompted = platform.biometrics().isPrompting();
        platform.biometrics().cancel();
        settle();
        return prompted;
    };
    switchTouchIDOnAndLock();

    // The waits are strict: no prompt at exactly 2 s after the lock but one at 2.001 s, then none
    // at exactly 30 s after that prompt but one at 30.001 s.
    EXPECT_FALSE(promptsAfter(2s));
    EXPECT_TRUE(promptsAfter(1ms));
    EXPECT_FALSE(promptsAfter(30s));
    EXPECT_TRUE(promptsAfter(1ms));
    platform.session().setApplicationActive(false);
    // A minute is longer than either wait, so what holds the prompt back is that the application
    // is not active.
    EXPECT_FALSE(promptsAfter(1min));
}

TEST_F(AppModelVaultsTest, APasswordChangeOutlastsALock) {
    unlock();
    // Stays empty until the callback has run, and value() throws if it never did, so a lost answer
    // fails the test.
    std::optional<Outcome<>> outcome;
    const auto keep = [&](Outcome<> result) { outcome = std::move(result); };
    model.changePassword("wrong", "new", "fresh", keep);
    settle();
    EXPECT_EQ(outcome.value().errorMessage(), "Wrong master password.");

    platform.scheduler().hold();
    model.changePassword(password, "new", "fresh", keep);
    // The lock comes while the change is held. The change still has to finish, report its result
    // and replace the hint.
    model.lock();
    platform.scheduler().release();

    EXPECT_TRUE(outcome.value());
    EXPECT_EQ(model.hint(), "fresh");
    // Opens the folder directly and not through the model, so it is the files that must have taken
    // the new password.
    EXPECT_NO_THROW(Vault::unlock(vaultFolder, "new"));
}

TEST_F(AppModelVaultsTest, AFullDiskIsReportedAndTheOldPasswordStillOpens) {
    unlock();
    FailingFileSystem files;
    files.failWrites();
    std::optional<Outcome<>> outcome;
    model.changePassword(password, "new", "fresh", [&](Outcome<> result) { outcome = std::move(result); });
    settle();
    // Healed before the checks, so that the last one tells whether the header was left whole and
    // not whether the disk is still failing.
    files.heal();

    ASSERT_FALSE(outcome.value());
    EXPECT_EQ(outcome->errorMessage(), "Couldn't write “vault.json”: No space left on device.");
    EXPECT_EQ(model.hint(), passwordHint);
    EXPECT_NO_THROW(Vault::unlock(vaultFolder, password));
}

TEST_F(AppModelVaultsTest, AnUpgradeThatCannotBeWrittenLeavesTheVaultLockedAndWhole) {
    constexpr const char* samplePassword = "correct horse b\u00e4ttery";
    copyFixture("vaults/version-1", otherFolder);
    model.selectVault(addVault(otherFolder));
    {
        // The failures end with this block, when `files` is destroyed, so the second attempt below
        // can write.
        FailingFileSystem files;
        files.failWrites();
        unlock(samplePassword);
    }
    EXPECT_FALSE(model.vault());
    // The file named here shows which write was refused, and the promise that the vault was left
    // untouched is what the second unlock tests.
    EXPECT_EQ(error(), "The vault couldn't be upgraded, so it was left untouched. Couldn't write “vault.v1.json”: No "
                       "space left on device.");

    // The same folder and password again: the refused upgrade must have left nothing behind that
    // stops a later one.
    unlock(samplePassword);
    ASSERT_TRUE(model.vault());
    EXPECT_THAT(titles(), testing::Contains("From the list"));
}

} // namespace
} // namespace wrenly
