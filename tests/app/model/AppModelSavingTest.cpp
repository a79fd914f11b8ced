/*
 * Checks when the open note is written to disk, and that typed text survives a failed write, a
 * change made elsewhere and a lock. The tests edit a note, bring about a save by waiting, leaving
 * the note, locking or calling save(), and then look at what the files hold as well as at what the
 * model shows. `files` makes chosen file system calls fail until heal() is called. Edits that a
 * lock can't save stay in memory and are tried again when their own vault is next unlocked.
 */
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

class AppModelSavingTest : public ModelFixture {
protected:
    // Ends with the model locked, “One two” waiting in memory, “One” on the disk and the disk
    // working again. The failures have to cover lock(), since that is where the save is tried.
    void lockWithUnsavedEdits() {
        type(" two");
        files.failWrites();
        model.lock();
        files.heal();
    }

    // Members are built in the order they are declared, so this is in place before the note is
    // made. No failure is set yet, and the note is written normally.
    FailingFileSystem files;
    const Uuid note = makeNote("One");
};

TEST_F(AppModelSavingTest, SavesAfterAPauseInTyping) {
    // Each key starts the pause anew. Four gaps of 699 ms add up to 2796 ms without a save, and
    // one more millisecond completes 700 ms since the last key.
    for (const char* key : {" ", "t", "w", "o"}) {
        type(key);
        advance(699ms);
    }
    EXPECT_EQ(disk->readNote(note).body, "One");

    advance(1ms);
    EXPECT_EQ(disk->readNote(note).body, "One two");
    EXPECT_EQ(disk->readMeta(note).title, "One two");
    EXPECT_EQ(model.tree().notes(std::nullopt).at(0).modified, platform.scheduler().now());
}

TEST_F(AppModelSavingTest, KeepsBothVersionsOfAConflict) {
    // The folder and the pin are set first, so that the copy can be seen to inherit both.
    const Uuid folder = makeFolder("Folder");
    model.moveNote(note, folder);
    model.togglePin(note);
    model.openNote(note);
    type(" mine");
    writeElsewhere("Theirs", note);
    const QSignalSpy textChanges(&model, &AppModel::editorTextDidChange);
    // Each reading of the clock moves it on by 1 ms. Otherwise it would stand still during the
    // save, and the two times compared below could come out equal.
    platform.scheduler().tickOnEachRead(1ms);

    EXPECT_TRUE(model.save());

    // The selection has moved to the copy, which holds the user's text, while the note's own ID
    // keeps the other version. What the editor shows stays the same, so no text change may be
    // signalled.
    const NoteMeta copy = disk->readMeta(model.selectedID().value());
    EXPECT_LT(model.selectedNote()->created, model.selectedNote()->modified);
    EXPECT_EQ(disk->readNote(note).body, "Theirs");
    EXPECT_EQ(disk->readNote(copy.id).body, "One mine");
    EXPECT_TRUE(copy.pinned);
    EXPECT_EQ(copy.folder, folder);
    EXPECT_THAT(titles(), ElementsAre("One mine (conflict, Study)", "Theirs"));
    EXPECT_THAT(textChanges, IsEmpty());
    EXPECT_EQ(error(), "“One” was changed on another Mac while you were editing it. Both versions are kept: "
                       "your changes are in “One mine (conflict, Study)”.");

    // A further edit, saved by the lock, goes into the copy and makes no third note. Once locked,
    // the message no longer quotes any title.
    type("!");
    model.lock();
    EXPECT_EQ(disk->loadNotes().size(), 2U);
    EXPECT_EQ(error(), "A note was changed on another Mac while you were editing it. Both versions are kept.");
}

TEST_F(AppModelSavingTest, DoesNotWriteOverATextThatItCannotRead) {
    type(" mine");
    writeElsewhere("Theirs", note);
    // The save can't find out what it would be overwriting, so it has to act as it does in a
    // conflict: leave the file alone and put the edits in a copy.
    files.fail(FailingFileSystem::opening, note.lower() + ".wrn", EACCES);
    EXPECT_TRUE(model.save());
    files.heal();

    EXPECT_EQ(disk->readNote(note).body, "Theirs");
    EXPECT_EQ(disk->readNote(model.selectedID().value()).body, "One mine");
}

TEST_F(AppModelSavingTest, SaysWhyItCannotSaveMoreThanANoteHolds) {
    // The note already holds the three characters of “One”, so this goes over the limit by three.
    type(QString(qsizetype(maxNoteLength), 'x'));
    EXPECT_FALSE(model.save());
    EXPECT_EQ(error(), "Couldn't save: The note is longer than the 64 MB that a note can hold.");
    EXPECT_EQ(disk->readNote(note).body, "One");
}

TEST_F(AppModelSavingTest, SavingAndPinningKeepMetadataChangedElsewhere) {
    // Just the folder is changed behind the model's back. The save has a new title to write, but
    // it must not put the old folder back along with it.
    NoteMeta theirs = disk->readMeta(note);
    theirs.folder = addFolder(*disk, "Theirs").id;
    disk->saveMeta(theirs);
    type(" two");
    model.save();
    EXPECT_EQ(disk->readMeta(note).folder, theirs.folder);

    // The same the other way round: togglePin() is after one field and must not restore the title
    // that the model last knew.
    writeElsewhere("Retitled", note);
    model.togglePin();
    EXPECT_EQ(disk->readMeta(note).title, "Retitled");
}

TEST_F(AppModelSavingTest, ANoteThatCannotBeSavedStaysOpen) {
    const Uuid folder = makeFolder("Folder");
    const Uuid other = makeNote("Other");
    model.openNote(note);
    type(" two");
    // The failure is limited to the renaming of this one text file, so it is the refused save, and
    // not some other fault, that holds the note open.
    files.fail(FailingFileSystem::renaming, note.lower() + ".wrn");
    const QSignalSpy selectionChanges(&model, &AppModel::sidebarSelectionDidChange);

    const std::function<void()> waysOut[] = {
        [&] { model.select(SidebarItem::note(other)); }, [&] { model.select(SidebarItem::folder(folder)); },
        [&] { model.openNote(std::nullopt); },           [&] { model.newNote(std::nullopt); },
        [&] { model.newFolder("New", std::nullopt); },
    };
    // Each way out has to save first and, when that fails, leave the text and the selection as
    // they were. The message is cleared before each round, so that the last round's failure can't
    // pass for this one's.
    for (const auto& leave : waysOut) {
        model.clearErrorMessage();
        leave();
        EXPECT_EQ(model.editorText(), "One two");
        EXPECT_EQ(model.sidebarSelection(), SidebarItem::note(note));
        EXPECT_TRUE(error().startsWith("Couldn't save: "));
    }
    EXPECT_GE(selectionChanges.size(), 2) << "A sidebar has to hear that its click was refused.";

    files.heal();
    model.openNote(other);
    EXPECT_EQ(disk->readNote(note).body, "One two");
}

TEST_F(AppModelSavingTest, EditsThatALockCouldNotSaveWaitForTheirVault) {
    lockWithUnsavedEdits();
    EXPECT_EQ(model.vault(), nullptr);
    EXPECT_EQ(model.editorText(), "");
    EXPECT_TRUE(error().startsWith("Couldn't save: "));

    // The backup holds the same note under the same ID, so the ID alone can't tell where the
    // waiting edits belong. Unlocking the backup must leave its “One” as it is.
    const Path backup = vaultFolder.parent_path() / "Backup";
    std::filesystem::copy(vaultFolder, backup, std::filesystem::copy_options::recursive);
    addVault(backup);
    unlock();
    EXPECT_THAT(titles(), ElementsAre("One"));
    model.lock();

    model.selectVault(entryID);
    // In the right vault the edits come back into the editor even though they still can't be
    // written, and the next lock keeps them waiting once more.
    files.failWrites();
    unlock();
    EXPECT_EQ(model.editorText(), "One two");
    model.lock();
    EXPECT_TRUE(model.hasUnsavedText());

    files.heal();
    unlock();
    EXPECT_EQ(disk->readNote(note).body, "One two");
    EXPECT_FALSE(model.hasUnsavedText() || model.errorMessage());
}

TEST_F(AppModelSavingTest, WaitingEditsBecomeAConflictCopyIfNeedBe) {
    lockWithUnsavedEdits();
    // The note changes between the lock and the unlock, so the waiting text is treated as an
    // ordinary save would treat it, with both versions kept.
    writeElsewhere("Theirs", note);
    unlock();
    EXPECT_THAT(titles(), UnorderedElementsAre("Theirs", "One two (conflict, Study)"));
}

TEST_F(AppModelSavingTest, WaitingEditsOutliveTheirNoteAndFollowAMovedVault) {
    lockWithUnsavedEdits();
    disk->deleteNote(note);
    const Path moved = vaultFolder.parent_path() / "Moved";
    // Here the folder is moved and not copied, so the edits have to follow it to the new path, and
    // there bring the deleted note back under its old ID.
    std::filesystem::rename(vaultFolder, moved);

    addVault(moved);
    unlock();

    EXPECT_THAT(titles(), ElementsAre("One two"));
    // Read through the model's own vault, since nothing is left at `vaultFolder`.
    EXPECT_EQ(model.vault()->readNote(note).body, "One two");
}

TEST_F(AppModelSavingTest, NoFaultOfTheDiskLosesAnEdit) {
    // Each round lets one call more through than the last, until leaving the note meets no fault.
    for (int allowed = 0;; ++allowed) {
        const Uuid edited = makeNote("Draft");
        const QString text = "Draft " + QString::number(allowed);
        // Replaces the five characters of “Draft” in a single edit. The number gives each round a
        // text of its own, so that no earlier round's note can satisfy the check.
        model.editText({0, 5}, text);
        // If 12 calls have been made and `allowed` is 3, those numbered 15 and above fail with
        // EIO.
        const int firstFault = files.callCount() + allowed;
        files.setRule([=](const FailingFileSystem::Call& call) { return call.number >= firstFault ? EIO : 0; });
        model.openNote(std::nullopt);
        // Taken before lock(), which may make calls of its own. The loop has to end by whether
        // leaving the note met a fault, not the lock.
        const bool faulted = files.callCount() > firstFault;
        model.lock();
        files.heal();
        unlock();

        // Looks through all the notes, because the text may rightly have ended up in a conflict
        // copy under another ID.
        const auto holdsText = [&](const NoteMeta& each) { return toQString(disk->readNote(each.id).body) == text; };
        ASSERT_THAT(model.notes(), testing::Contains(testing::Truly(holdsText))) << "after " << allowed << " calls";
        model.deleteNote(edited);
        if (!faulted)
            break;
    }
}

} // namespace
} // namespace wrenly
