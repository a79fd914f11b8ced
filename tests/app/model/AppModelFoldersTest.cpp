/*
 * Creates, renames, moves and deletes folders through the model and compares its tree with what
 * the vault on disk holds. Some tests write to the disk directly, as another device would, to see
 * that the model does not overwrite or overlook it. Deletion runs partly through the scheduler, so
 * those tests settle or release it before looking at the result.
 */
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class AppModelFoldersTest : public ModelFixture {
protected:
    // Declared before the inner folder, which needs its id: members are initialised in the order
    // of their declaration. The odd names are input for the first test, where the blank one
    // becomes "New Folder".
    const Uuid outer = makeFolder(" Outer\n");
    const Uuid inner = makeFolder("  ", outer);
};

TEST_F(AppModelFoldersTest, NamesAreTrimmedAndNeverBlank) {
    // A blank new name leaves the folder with the one it had.
    model.renameFolder(outer, " \n");
    EXPECT_EQ(model.tree().path(inner), "Outer / New Folder");
    model.renameFolder(inner, " Inner ");
    EXPECT_EQ(model.tree().path(inner), "Outer / Inner");
    EXPECT_EQ(disk->readFolder(inner).name, "Inner");
}

TEST_F(AppModelFoldersTest, ANewFolderReadsTheClockForEachOfItsDates) {
    // The clock moves on by 1 ms with each read, so two reads give two dates; a single read used
    // for both would make them equal.
    platform.scheduler().tickOnEachRead(1ms);
    model.newFolder("Dated", std::nullopt);
    const FolderMeta& folder = model.folders().back();
    EXPECT_EQ(folder.name, "Dated");
    EXPECT_LT(folder.created, folder.modified);
}

TEST_F(AppModelFoldersTest, ARenameKeepsAMoveMadeElsewhere) {
    FolderMeta moved = disk->readFolder(inner);
    // The model still believes the folder to be inside the outer one. If the rename wrote the
    // model's own record, it would undo this move.
    moved.parent.reset();
    disk->saveFolder(moved);

    model.renameFolder(inner, "Inner");

    EXPECT_EQ(disk->readFolder(inner).parent, std::nullopt);
}

TEST_F(AppModelFoldersTest, DeletesOnlyEmptyFolders) {
    // The model itself knows of the folder inside, so the refusal is there without settle().
    model.deleteFolder(outer);
    EXPECT_EQ(error(), "Only empty folders can be deleted. Move or delete what's inside first.");

    // Collapsed first, so that its entry has to disappear along with the folder.
    model.setCollapsed(inner, true);
    model.deleteFolder(inner);
    settle();
    EXPECT_THAT(disk->loadFolders(), ElementsAre(testing::Field(&FolderMeta::id, outer)));
    EXPECT_EQ(model.sidebarSelection(), std::nullopt);
    EXPECT_THAT(model.collapsedFolders(), IsEmpty());
}

TEST_F(AppModelFoldersTest, ARefusedDeletionShowsWhatIsInsideAndKeepsTheOpenEdits) {
    const Uuid open = makeNote("Mine");
    type(" edited");
    // Both changes are made behind the model's back. To the model the inner folder looks empty, so
    // it is the vault that refuses, and the open note is gone from disk while its edits are
    // unsaved.
    disk->deleteNote(open);
    addNote(*disk, "Theirs", inner);

    model.deleteFolder(inner);
    settle();

    EXPECT_EQ(error(), VaultError(VaultError::folderNotEmpty).what());
    // Showing the notes found on disk must not drop the open one: saving writes it back with its
    // edits.
    EXPECT_TRUE(model.save());
    EXPECT_THAT(titles(), UnorderedElementsAre("Mine edited", "Theirs"));
}

TEST_F(AppModelFoldersTest, TheVaultLooksIntoADeletedFolderOnAnotherThread) {
    platform.scheduler().hold();
    model.deleteFolder(inner);
    EXPECT_EQ(platform.scheduler().heldCount(), 1U);
    // Until the held work has run, the folder stays both in the list and on disk.
    EXPECT_EQ(model.folders().size(), 2U);
    EXPECT_EQ(disk->loadFolders().size(), 2U);
    platform.scheduler().release();
    EXPECT_THAT(model.folders(), ElementsAre(testing::Field(&FolderMeta::id, outer)));

    // What comes of it after a lock belongs to a vault that is no longer open.
    platform.scheduler().hold();
    model.deleteFolder(outer);
    model.lock();
    platform.scheduler().release();
    unlock();
    // The deletion was still carried out on disk, so the vault opens without folders.
    EXPECT_THAT(model.folders(), IsEmpty());
}

TEST_F(AppModelFoldersTest, MovesTheOpenNoteWithItsEditsAndRevealsIt) {
    const Uuid note = makeNote("Note");
    type(" edited");
    // The inner folder lies in this one, so the moved note would be out of sight unless the move
    // expands it.
    model.setCollapsed(outer, true);

    model.moveNote(note, inner);

    EXPECT_EQ(disk->readNote(note).body, "Note edited");
    EXPECT_EQ(disk->readMeta(note).folder, inner);
    EXPECT_THAT(model.tree().notes(inner), ElementsAre(testing::Field(&NoteMeta::title, "Note edited")));
    EXPECT_THAT(model.collapsedFolders(), IsEmpty());
}

TEST_F(AppModelFoldersTest, NamesTheOperationThatFailed) {
    const Uuid note = makeNote("Note");
    FailingFileSystem files;
    files.failWrites();

    model.newFolder("New", std::nullopt);
    EXPECT_TRUE(error().startsWith("Couldn't create the folder: "));
    model.renameFolder(inner, "Renamed");
    EXPECT_TRUE(error().startsWith("Couldn't rename the folder: "));
    model.moveFolder(inner, std::nullopt);
    EXPECT_TRUE(error().startsWith("Couldn't move the folder: "));
    model.moveNote(note, outer);
    EXPECT_TRUE(error().startsWith("Couldn't move the note: "));
    // A failed write must leave the model as it was, or it would show a move or a folder that the
    // disk does not have.
    EXPECT_EQ(model.selectedNote()->folder, std::nullopt);
    EXPECT_EQ(model.folders().size(), 2U);
}

TEST_F(AppModelFoldersTest, DropsMoveWhatTheyName) {
    const Uuid note = makeNote("Note");
    const QString id = toQString(note);
    EXPECT_EQ(SidebarItem::pinned(note).dragPayload(), "wrenlynotes-note:" + id);

    // Refused without a message: a prefix without an id, an id without a prefix, a foreign prefix,
    // a piece too many, and a folder dropped on itself.
    EXPECT_FALSE(model.handleDrop({"wrenlynotes-note:", id, "other:" + id, "wrenlynotes-note:" + id + ":x",
                                   SidebarItem::folder(inner).dragPayload()},
                                  inner));
    EXPECT_EQ(error(), "");

    // The first payload fails, as the target lies inside that folder, but the note after it is
    // still moved. Empty pieces in front and an id in lower case do no harm.
    EXPECT_TRUE(
        model.handleDrop({SidebarItem::folder(outer).dragPayload(), "::wrenlynotes-note:" + id.toLower()}, inner));
    EXPECT_EQ(error(), "A folder can't go inside itself.");
    EXPECT_EQ(disk->readMeta(note).folder, inner);

    EXPECT_TRUE(model.handleDrop({SidebarItem::folder(inner).dragPayload()}, std::nullopt));
    EXPECT_EQ(disk->readFolder(inner).parent, std::nullopt);
}

TEST_F(AppModelFoldersTest, RemembersCollapsedFolders) {
    model.setCollapsed(inner, true);
    model.lock();
    // A reference, so that the line below changes the stored value itself. The key ends in the
    // vault's entry id, which keeps the lists of different vaults apart.
    QVariant& stored = platform.defaults().values["collapsedFolders." + toQString(entryID)];
    EXPECT_EQ(stored, QStringList{toQString(inner)});

    // An entry that is no id is passed over on unlocking, and the valid one beside it is kept.
    stored = stored.toStringList() << "no id";
    unlock();
    EXPECT_THAT(model.collapsedFolders(), ElementsAre(inner));
}

} // namespace
} // namespace wrenly
