/*
 * Checks how the model takes in changes that reach the vault's folder without passing through it,
 * and what it must keep of its own while doing so. The tests change files through `disk` or
 * `writeElsewhere`, run a poll by the clock, by an activation or by a direct call, and then
 * compare the lists, the editor and the error message. Polling has two halves, a reading of the
 * files in the background and a merge of the result into the model. Where the order of the two
 * matters, the scheduler is held and released by hand, so that other changes land before, between
 * or after them.
 */
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

#include <QSignalSpy>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// Each test starts with sharing on and the first stamps taken, so that a later change is measured
// against a known state. The tests about turning sharing on switch it off again first.
class AppModelPollingTest : public ModelFixture {
protected:
    AppModelPollingTest() {
        model.setShared(true);
        settle(); // until the files are stamped
    }
};

TEST_F(AppModelPollingTest, PollsASharedVaultEveryThreeSecondsAndOnActivation) {
    writeElsewhere("First");
    // The test moves the clock itself: at 2999 ms the note is still unknown, and the one
    // millisecond that makes it 3000 brings the poll.
    advance(2999ms);
    EXPECT_THAT(titles(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(titles(), ElementsAre("First"));

    writeElsewhere("Second");
    // No advance() stands between the writing and the check, so it is the activation that brings
    // the second note in.
    platform.session().setApplicationActive(true);
    settle();
    EXPECT_EQ(titles().size(), 2U);

    // With sharing off neither trigger may work. Ten seconds would hold three polls, and the count
    // still has to stay at 2 after them and after an activation.
    model.setShared(false);
    writeElsewhere("Third");
    advance(10s);
    platform.session().setApplicationActive(true);
    settle();
    EXPECT_EQ(titles().size(), 2U);
}

/// The disk as it would be had the files that `isOld` names last changed long ago.
class AgedFiles : public FailingFileSystem {
public:
    explicit AgedFiles(std::function<bool(const Path&)> isOld) : isOld_(std::move(isOld)) {}

    int stat(int folder, const char* path, struct stat& status) override {
        const int result = FailingFileSystem::stat(folder, path, status);
        // A failed call leaves nothing in `status` to change. The hour comes off the inode's
        // change time, which programs can't set as they can the modification time, so a test has
        // to alter it in the answer and not on the disk.
        if (result == 0 && isOld_(path))
            status.st_ctim.tv_sec -= 3600;
        return result;
    }

private:
    std::function<bool(const Path&)> isOld_;
};

// “Old” was listed by the first poll, so its metadata needs no second reading. “Before” was
// written while sharing was off and “After” once the stamps were there. Those two are the notes
// whose .meta files may be opened, once each, since the matcher allows no extra names.
TEST_F(AppModelPollingTest, TurnedOnHereItReadsOnlyWhatChangedSinceTheListsWereRead) {
    const NoteMeta old = writeElsewhere("Old");
    poll();
    model.setShared(false);
    const NoteMeta before = writeElsewhere("Before");
    // In real time all these files are written within moments of each other. Aging those of “Old”
    // is what sets them clearly before the reading of the lists.
    AgedFiles files([&](const Path& file) { return file.stem() == old.id.lower(); });
    std::vector<Path> readMetadata;
    // The rule just watches: 0 lets a call through, where an errno would make it fail. It is set
    // before sharing is turned on, so that readings made during the stamping are recorded too.
    files.setRule([&](const FailingFileSystem::Call& call) {
        if (call.operation == FailingFileSystem::opening && call.path.extension() == ".meta")
            readMetadata.push_back(call.path.filename());
        return 0;
    });

    model.setShared(true);
    settle(); // until the files are stamped
    const NoteMeta after = writeElsewhere("After");
    advance(3s);

    EXPECT_THAT(titles(), UnorderedElementsAre("Old", "Before", "After"));
    EXPECT_THAT(readMetadata, UnorderedElementsAre(before.id.lower() + ".meta", after.id.lower() + ".meta"));
}

/// Another machine writes, and a note is saved here, after the stamping has begun and before it reaches their files.
TEST_F(AppModelPollingTest, TurnedOnHereItMissesNothingWrittenBeforeTheStampsReachIt) {
    std::vector<Uuid> retitled;
    for (int number = 0; number < 5; ++number)
        retitled.push_back(writeElsewhere("Old " + std::to_string(number)).id);
    const Uuid mine = makeNote("Mine");
    poll();
    // The search of contents is on so that the saved word also has to show up among the matches,
    // and not just in a title.
    model.setSearchContents(true);
    model.setSearchText("needle");
    settle();
    model.setShared(false);

    // What setShared() starts is held back until release(), and by then 20 new notes, 5 retitled
    // ones and the local save are all on the disk.
    platform.scheduler().hold();
    model.setShared(true);
    std::vector<std::string> expected{"Mine needle"};
    for (int number = 0; number < 20; ++number)
        expected.push_back(writeElsewhere("New " + std::to_string(number)).title);
    for (const Uuid& id : retitled)
        expected.push_back(writeElsewhere("Retitled", id).title);
    type(" needle");
    model.save();
    model.select(std::nullopt);
    platform.scheduler().release();
    poll();
    poll();

    // That makes 1 + 20 + 5 = 26 titles. The matcher allows no extras, so an “Old” title left in
    // the list fails the test just as a missing one does.
    EXPECT_THAT(titles(), UnorderedElementsAreArray(expected));
    EXPECT_THAT(model.contentMatches(), ElementsAre(mine));
}

/// In a vault of many notes that would stop the window for as long as it takes to stamp them all.
TEST_F(AppModelPollingTest, TurnedOnHereItStampsTheFilesOnAnotherThread) {
    model.setShared(false);
    writeElsewhere("Before");
    FailingFileSystem files;
    const auto stampedHere = files.countExaminingHere(".wrn");
    platform.scheduler().hold();
    model.setShared(true);
    // Read after setShared() has returned and before the held work is let go, so that files
    // examined within the call itself are what would raise the count above 0.
    EXPECT_EQ(*stampedHere, 0);
    platform.scheduler().release();
}

TEST_F(AppModelPollingTest, StartsOnLearningThatTheVaultWasSharedElsewhere) {
    model.setShared(false);
    disk->setStorage(VaultStorage::shared);
    writeElsewhere("Theirs");

    // There is no setShared(true) here. Changing another setting is what makes the model learn
    // that the vault is shared, and the three-second poll follows from that. The setting being
    // changed has to come through as well, hence the check of stripsMetadata().
    model.setStripMetadata(true);
    advance(3s);

    EXPECT_TRUE(model.stripsMetadata());
    EXPECT_THAT(titles(), ElementsAre("Theirs"));
}

/// At 100,000 notes a new tree and new rows stop the window for longer than a poll may.
TEST_F(AppModelPollingTest, ItsOwnSavesAndFoldersDisturbNothing) {
    makeFolder("Study");
    makeFolder("Brief");
    // This poll parts the first two folders from what follows, so the second poll meets a folder
    // added, a folder deleted and a note made and saved, all by the model itself.
    poll();
    makeFolder("Drafts");
    model.deleteFolder(model.folders().at(1).id);
    settle();
    makeNote("Mine");
    type(" too");
    model.save();
    // The spies are set up after the changes, whose own signals they must not count. From here on
    // a signal could come from the poll alone.
    const QSignalSpy treeChanges(&model, &AppModel::treeDidChange);
    const QSignalSpy folderChanges(&model, &AppModel::foldersDidChange);
    const QSignalSpy textChanges(&model, &AppModel::editorTextDidChange);

    poll();

    EXPECT_THAT(treeChanges, IsEmpty());
    EXPECT_THAT(folderChanges, IsEmpty());
    EXPECT_THAT(textChanges, IsEmpty());
}

TEST_F(AppModelPollingTest, ReloadsTheOpenNoteUnlessItHasEdits) {
    const Uuid note = makeNote("One");
    model.setSearchContents(true);
    model.setSearchText("theirs");
    writeElsewhere("One\ntheirs", note);
    poll();
    EXPECT_EQ(model.editorText(), "One\ntheirs");
    EXPECT_THAT(model.contentMatches(), ElementsAre(note));
    // After a reload the text in the editor counts as the one on the disk. Saving an edit on top
    // of it is therefore no conflict, and a single title stays in the list.
    type(" and mine");
    model.save();
    EXPECT_THAT(titles(), ElementsAre("One"));

    // Now the poll meets an unsaved edit. The editor keeps its text, and the clash is settled by
    // the next save, which leaves “Two” in the list and puts the edits in a copy. The copy is
    // named after its first line, “One”, with the suffix added.
    type("!");
    writeElsewhere("Two", note);
    poll();
    EXPECT_EQ(model.editorText(), "One\ntheirs and mine!");
    model.save();
    EXPECT_THAT(titles(), UnorderedElementsAre("Two", "One (conflict, Study)"));
}

TEST_F(AppModelPollingTest, ClosesANoteDeletedElsewhereUnlessItHasEdits) {
    const Uuid note = makeNote("One");
    poll();
    // The unsaved edit keeps the note open through the poll that finds its files gone, and the
    // save then writes the text back under the same ID.
    type(" two");
    disk->deleteNote(note);
    poll();
    model.save();
    EXPECT_EQ(disk->readNote(note).body, "One two");

    // The same deletion without an edit: nothing would be lost, so the note closes and the user is
    // told why.
    disk->deleteNote(note);
    poll();
    EXPECT_EQ(error(), "The note you had open was deleted on another Mac.");
    EXPECT_FALSE(model.selectedID() || model.sidebarSelection());
    EXPECT_THAT(titles(), IsEmpty());
}

TEST_F(AppModelPollingTest, UnselectsAFolderDeletedElsewhere) {
    // The folder is deleted before any poll has seen its file, and has to leave the list and the
    // selection all the same.
    disk->deleteFolder(makeFolder("Brief"));
    poll();
    EXPECT_THAT(model.folders(), IsEmpty());
    EXPECT_EQ(model.sidebarSelection(), std::nullopt);
}

TEST_F(AppModelPollingTest, ListsANoteOnceBothOfItsFilesHaveArrived) {
    // The two files of a note may arrive in either order, so each of these notes starts with a
    // different half.
    const NoteMeta metaFirst{Uuid::random(), "Metadata first", false, sampleDate, sampleDate};
    const NoteMeta textFirst{Uuid::random(), "Text first", false, sampleDate, sampleDate};
    disk->saveMeta(metaFirst);
    disk->writeNote(textFirst.id, textFirst.title);
    poll();
    EXPECT_THAT(titles(), IsEmpty());

    // A half that was passed over must not be written off: once the other half is there, the next
    // poll lists the note with its metadata exactly as saved.
    disk->writeNote(metaFirst.id, metaFirst.title);
    disk->saveMeta(textFirst);
    poll();
    EXPECT_THAT(model.notes(), UnorderedElementsAre(metaFirst, textFirst));
}

TEST_F(AppModelPollingTest, KeepsAVersionThatASyncServiceSetAsideAsAConflictCopyAtThePollAndAtTheUnlock) {
    const Uuid note = makeNote("One");
    // Seals another text for the same note and puts it beside the note's own file. The name still
    // begins with the note's ID, which ties the copy to its note whatever the service has added
    // after it.
    const auto setAside = [&](const std::string& name, std::string_view text) {
        putFile(vaultFolder / "notes" / (note.lower() + name), asText(disk->sealNote(note, text)));
    };
    // `arg()` fills %1 with the first line of the text set aside: “Two\nfrom the laptop” is
    // announced as “Two (conflict, Study)”.
    const QString notice = "The service that syncs this vault's folder had kept another version of “One” aside. It "
                           "is now in the note “%1 (conflict, Study)”.";
    setAside(".sync-conflict-20261230-101010-ABCDEFG.wrn", "Two\nfrom the laptop");
    poll();
    EXPECT_THAT(titles(), UnorderedElementsAre("One", "Two (conflict, Study)"));
    EXPECT_EQ(error(), notice.arg("Two"));
    EXPECT_EQ(model.editorText(), "One");

    // A copy may also arrive while the vault is locked. Unlocking has to find it without a poll,
    // and under the other style of name, with a space and brackets.
    model.lock();
    setAside(" (Laptop's conflicted copy 2026-12-30).wrn", "Three");
    unlock();
    EXPECT_THAT(titles(), UnorderedElementsAre("One", "Two (conflict, Study)", "Three (conflict, Study)"));
    EXPECT_EQ(error(), notice.arg("Three"));

    // Several at once are told of in one notice, and none of them as an edit of the user's.
    setAside(".sync-conflict-20261231-101010-ABCDEFG.wrn", "Four");
    setAside(".sync-conflict-20261231-111010-ABCDEFG.wrn", "Five");
    poll();
    // The copies dealt with earlier are listed once each and not made again, although polls and an
    // unlock have come since.
    EXPECT_THAT(titles(), UnorderedElementsAre("One", "Two (conflict, Study)", "Three (conflict, Study)",
                                               "Four (conflict, Study)", "Five (conflict, Study)"));
    EXPECT_EQ(error(), "The service that syncs this vault's folder had kept 2 other versions of notes aside. Each is "
                       "now a note of its own, whose title ends in “(conflict, Study)”.");
    // The notice outlives the lock but is reworded: it no longer describes the titles, and it
    // speaks of “a vault” because none is open.
    model.lock();
    EXPECT_EQ(error(), "The service that syncs a vault's folder had kept 2 other versions of notes aside. Each is now "
                       "a note of its own.");
}

/// One machine rewrote the text and the other moved the note while apart; the service kept the one's text and the
/// other's metadata, and set the first machine's metadata aside.
TEST_F(AppModelPollingTest, TheTitleFollowsTheTextThatTheServiceKeptBesideAnotherMachinesMetadata) {
    const Uuid folder = makeFolder("Party");
    const Uuid note = makeNote("Groceries");
    const auto listed = [&] { return *std::ranges::find(model.notes(), note, &NoteMeta::id); };
    const auto meet = [&](const std::string& text, const std::string& aside) {
        const NoteMeta before = listed();
        disk->writeNote(note, text);
        disk->saveMeta({note, NoteMeta::titleFrom(text), false, before.created, before.modified + 1h});
        std::filesystem::rename(vaultFolder / "notes" / (note.lower() + ".meta"),
                                vaultFolder / "notes" / (note.lower() + aside));
        // This metadata is an hour newer than the one set aside but still has the old title. Going
        // by the later time alone would list the note as “Groceries”, so the title has to come
        // from the text that was kept.
        disk->saveMeta({note, before.title, false, before.created, before.modified + 2h, folder});
    };

    meet("Party plan\nballoons", ".sync-conflict-20261230-101010-ABCDEFG.meta");
    poll();
    EXPECT_THAT(titles(), ElementsAre("Party plan"));
    // Both machines' changes survive, the title from one and the folder from the other, and the
    // corrected title is written back to the disk.
    EXPECT_EQ(listed().folder, folder);
    EXPECT_EQ(disk->readMeta(note).title, "Party plan");

    model.lock();
    meet("Picnic", ".sync-conflict-20261231-101010-ABCDEFG.meta");
    unlock();
    EXPECT_THAT(titles(), ElementsAre("Picnic"));
    EXPECT_EQ(disk->readMeta(note).title, "Picnic");
}

TEST_F(AppModelPollingTest, AVaultOutOfReachIsNotAnEmptyOne) {
    const Uuid note = makeNote("One");
    // With the folder gone from its place, every file in it seems to be missing. Taking that for
    // deletions would close the open note and tell the user that it was deleted.
    std::filesystem::rename(vaultFolder, vaultFolder.parent_path() / "Away");
    poll();
    EXPECT_EQ(model.selectedID(), note);
    EXPECT_EQ(error(), "");
}

TEST_F(AppModelPollingTest, ASearchOfContentsReadsOnlyTheTextsThatChanged) {
    const NoteMeta kept = writeElsewhere("Kept\nneedle");
    const NoteMeta lost = writeElsewhere("Lost\nneedle");
    const NoteMeta gone = writeElsewhere("Gone\nneedle");
    const NoteMeta plain = writeElsewhere("Plain");
    poll();
    model.setSearchContents(true);
    model.setSearchText("needle");
    settle();
    ASSERT_THAT(model.contentMatches(), UnorderedElementsAre(kept.id, lost.id, gone.id));

    // One change of each kind since the search ran: “Lost” no longer has the word, “Found” is new
    // and has it, and “Gone” is deleted. “Kept” and “Plain” stay as they were.
    writeElsewhere("Lost", lost.id);
    const NoteMeta found = writeElsewhere("Found\nneedle");
    disk->deleteNote(gone.id);
    // Installed after the first search, whose readings would otherwise be recorded as well.
    FailingFileSystem files;
    std::vector<Path> readTexts;
    files.setRule([&](const FailingFileSystem::Call& call) {
        if (call.operation == FailingFileSystem::opening && call.path.extension() == ".wrn")
            readTexts.push_back(call.path.filename());
        return 0;
    });
    poll();

    EXPECT_THAT(model.contentMatches(), UnorderedElementsAre(kept.id, found.id));
    // One of these matched before and the other did not. Both results have to be carried over
    // without opening the text again.
    for (const NoteMeta& unchanged : {kept, plain})
        EXPECT_THAT(readTexts, Not(Contains(unchanged.id.lower() + ".wrn")));
}

TEST_F(AppModelPollingTest, APollThatMeetsASearchOfContentsUnderWaySearchesEveryTextAgain) {
    const NoteMeta kept = writeElsewhere("Kept\nneedle");
    const NoteMeta found = writeElsewhere("Found");
    poll();
    model.setSearchContents(true);
    platform.scheduler().hold();
    // The search starts here, but its work is held, so “Found” gets the word while the search has
    // no result yet.
    model.setSearchText("needle");
    writeElsewhere("Found\nneedle", found.id);
    model.pollChanges();
    // Letting the newest work go first makes the poll overtake the search. If it then searched
    // just the changed text and took that for the whole result, “Kept” would be missing.
    platform.scheduler().releaseNewest(); // the poll's reading, and its merge
    platform.scheduler().release();
    EXPECT_THAT(model.contentMatches(), UnorderedElementsAre(kept.id, found.id));
}

TEST_F(AppModelPollingTest, ReadsTheFilesElsewhereAndMergesAllAtOnce) {
    poll();
    const NoteMeta theirs = writeElsewhere("Theirs");
    platform.scheduler().hold();
    const QSignalSpy notesChanges(&model, &AppModel::notesDidChange);
    model.pollChanges();
    // The second call finds a reading under way and starts no other, so a single piece of work is
    // held.
    model.pollChanges();
    EXPECT_EQ(platform.scheduler().heldCount(), 1U);
    EXPECT_THAT(notesChanges, IsEmpty());

    // Made here while the files are read: no file of it was stamped, and it is no note deleted elsewhere.
    const Uuid mine = makeNote("Mine");
    platform.scheduler().release();
    EXPECT_THAT(titles(), UnorderedElementsAre("Mine", "Theirs"));
    EXPECT_EQ(model.selectedID(), mine);
    EXPECT_EQ(error(), "");

    // What changed meanwhile, here or elsewhere, comes with the next poll.
    writeElsewhere("Theirs again", theirs.id);
    poll();
    EXPECT_THAT(titles(), UnorderedElementsAre("Mine", "Theirs again"));
}

TEST_F(AppModelPollingTest, AChangeMadeHereAfterTheFilesWereReadOutlastsTheMerge) {
    const Uuid kept = makeNote("Kept");
    const Uuid gone = makeNote("Gone");
    const Uuid folder = makeFolder("Study");
    const Uuid emptied = makeFolder("Empty");
    const Uuid open = makeNote("Open");
    poll();
    // Saved since the last poll, so that the files read show them changed.
    type(" once");
    model.save();
    model.select(SidebarItem::note(gone));
    type(" once");
    model.save();

    // The reading ends before any of these, and its merge comes after all of them.
    model.pollChanges();
    // join() waits for the reading to end but leaves its result undelivered. The merge comes with
    // settle() below, and by then the result is out of date for everything changed in between.
    platform.scheduler().join();
    model.select(SidebarItem::note(open));
    type(" twice");
    model.save();
    model.moveNote(kept, folder);
    model.deleteNote(gone);
    model.deleteFolder(emptied);
    const Uuid made = makeNote("Made");
    settle();

    // Run once after the outdated merge and again after a fresh poll: neither may undo the save,
    // the move, the two deletions or the new note.
    const auto check = [&] {
        EXPECT_THAT(titles(), UnorderedElementsAre("Made", "Open once twice", "Kept"));
        EXPECT_THAT(model.notes(), Contains(testing::AllOf(testing::Field(&NoteMeta::id, kept),
                                                           testing::Field(&NoteMeta::folder, folder))));
        EXPECT_THAT(model.folders(), ElementsAre(testing::Field(&FolderMeta::id, folder)));
        EXPECT_EQ(model.selectedID(), made);
        EXPECT_EQ(error(), "");
    };
    check();
    poll();
    check();
    // Opening the note again, after another has been in the editor, shows that its second edit is
    // still there and not just its title.
    model.select(SidebarItem::note(open));
    EXPECT_EQ(model.editorText(), "Open once twice");
}

TEST_F(AppModelPollingTest, LockingDropsTheFilesAPollIsReading) {
    writeElsewhere("Theirs");
    platform.scheduler().hold();
    model.pollChanges();
    // The lock comes while the reading is held, so the reading ends with no vault open and must
    // put nothing in the lists.
    model.lock();
    platform.scheduler().release();
    EXPECT_THAT(titles(), IsEmpty());

    // The dropped reading must not go on counting as one under way, or this poll would be turned
    // away as a second one.
    unlock();
    poll();
    EXPECT_THAT(titles(), ElementsAre("Theirs"));
}

} // namespace
} // namespace wrenly
