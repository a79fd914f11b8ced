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

class AppModelPollingTest : public ModelFixture {
protected:
    AppModelPollingTest() { model.setShared(true); }
};

TEST_F(AppModelPollingTest, PollsASharedVaultEveryThreeSecondsAndOnActivation) {
    writeElsewhere("First");
    advance(2999ms);
    EXPECT_THAT(titles(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(titles(), ElementsAre("First"));

    writeElsewhere("Second");
    platform.session().setApplicationActive(true);
    EXPECT_EQ(titles().size(), 2U);

    model.setShared(false);
    writeElsewhere("Third");
    advance(10s);
    platform.session().setApplicationActive(true);
    EXPECT_EQ(titles().size(), 2U);
}

TEST_F(AppModelPollingTest, TurnedOnHereItReadsOnlyWhatChangesAfterwards) {
    model.setShared(false);
    writeElsewhere("Before");
    FailingFileSystem files;
    std::vector<Path> readMetadata;
    files.setRule([&](const FailingFileSystem::Call& call) {
        if (call.operation == FailingFileSystem::opening && call.path.extension() == ".meta")
            readMetadata.push_back(call.path.filename());
        return 0;
    });

    model.setShared(true);
    const NoteMeta after = writeElsewhere("After");
    advance(3s);

    EXPECT_THAT(titles(), ElementsAre("After"));
    EXPECT_THAT(readMetadata, ElementsAre(after.id.lower() + ".meta"));
}

TEST_F(AppModelPollingTest, StartsOnLearningThatTheVaultWasSharedElsewhere) {
    model.setShared(false);
    disk->setStorage(VaultStorage::shared);
    writeElsewhere("Theirs");

    model.setStripMetadata(true);
    advance(3s);

    EXPECT_TRUE(model.stripsMetadata());
    EXPECT_THAT(titles(), ElementsAre("Theirs"));
}

TEST_F(AppModelPollingTest, ItsOwnSavesDisturbNothing) {
    makeNote("Mine");
    type(" too");
    model.save();
    const QSignalSpy treeChanges(&model, &AppModel::treeDidChange);
    const QSignalSpy textChanges(&model, &AppModel::editorTextDidChange);

    model.pollChanges();

    EXPECT_THAT(treeChanges, IsEmpty());
    EXPECT_THAT(textChanges, IsEmpty());
}

TEST_F(AppModelPollingTest, ReloadsTheOpenNoteUnlessItHasEdits) {
    const Uuid note = makeNote("One");
    model.setSearchContents(true);
    model.setSearchText("theirs");
    writeElsewhere("One\ntheirs", note);
    model.pollChanges();
    EXPECT_EQ(model.editorText(), "One\ntheirs");
    EXPECT_THAT(model.contentMatches(), ElementsAre(note));
    type(" and mine");
    model.save();
    EXPECT_THAT(titles(), ElementsAre("One"));

    type("!");
    writeElsewhere("Two", note);
    model.pollChanges();
    EXPECT_EQ(model.editorText(), "One\ntheirs and mine!");
    model.save();
    EXPECT_THAT(titles(), UnorderedElementsAre("Two", "One (conflict, Study)"));
}

TEST_F(AppModelPollingTest, ClosesANoteDeletedElsewhereUnlessItHasEdits) {
    const Uuid note = makeNote("One");
    model.pollChanges();
    type(" two");
    disk->deleteNote(note);
    model.pollChanges();
    model.save();
    EXPECT_EQ(disk->readNote(note).body, "One two");

    disk->deleteNote(note);
    model.pollChanges();
    EXPECT_EQ(error(), "The note you had open was deleted on another Mac.");
    EXPECT_FALSE(model.selectedID() || model.sidebarSelection());
    EXPECT_THAT(titles(), IsEmpty());
}

TEST_F(AppModelPollingTest, UnselectsAFolderDeletedElsewhere) {
    disk->deleteFolder(makeFolder("Brief"));
    model.pollChanges();
    EXPECT_THAT(model.folders(), IsEmpty());
    EXPECT_EQ(model.sidebarSelection(), std::nullopt);
}

TEST_F(AppModelPollingTest, ListsANoteOnceBothOfItsFilesHaveArrived) {
    const NoteMeta metaFirst{Uuid::random(), "Metadata first", false, sampleDate, sampleDate};
    const NoteMeta textFirst{Uuid::random(), "Text first", false, sampleDate, sampleDate};
    disk->saveMeta(metaFirst);
    disk->writeNote(textFirst.id, textFirst.title);
    model.pollChanges();
    EXPECT_THAT(titles(), IsEmpty());

    disk->writeNote(metaFirst.id, metaFirst.title);
    disk->saveMeta(textFirst);
    model.pollChanges();
    EXPECT_THAT(model.notes(), UnorderedElementsAre(metaFirst, textFirst));
}

TEST_F(AppModelPollingTest, KeepsAVersionThatASyncServiceSetAsideAsAConflictCopyAtThePollAndAtTheUnlock) {
    const Uuid note = makeNote("One");
    const auto setAside = [&](const std::string& name, std::string_view text) {
        putFile(vaultFolder / "notes" / (note.lower() + name), asText(disk->sealNote(note, text)));
    };
    const QString notice = "“One” was changed on another Mac while you were editing it. Both versions are kept: your "
                           "changes are in “%1 (conflict, Study)”.";
    setAside(".sync-conflict-20261230-101010-ABCDEFG.wrn", "Two\nfrom the laptop");
    model.pollChanges();
    EXPECT_THAT(titles(), UnorderedElementsAre("One", "Two (conflict, Study)"));
    EXPECT_EQ(error(), notice.arg("Two"));
    EXPECT_EQ(model.editorText(), "One");

    model.lock();
    setAside(" (Laptop's conflicted copy 2026-12-30).wrn", "Three");
    unlock();
    EXPECT_THAT(titles(), UnorderedElementsAre("One", "Two (conflict, Study)", "Three (conflict, Study)"));
    EXPECT_EQ(error(), notice.arg("Three"));
}

TEST_F(AppModelPollingTest, AVaultOutOfReachIsNotAnEmptyOne) {
    const Uuid note = makeNote("One");
    std::filesystem::rename(vaultFolder, vaultFolder.parent_path() / "Away");
    model.pollChanges();
    EXPECT_EQ(model.selectedID(), note);
    EXPECT_EQ(error(), "");
}

} // namespace
} // namespace wrenly
