/*
 * Attaches files through the model and checks the text on disk, the stored attachments, the
 * progress and the error shown. The job goes through the platform's test scheduler, so its outcome
 * is looked at after settle() or, once work is held, after a release. Several tests use the gap
 * between attach() and that moment to lock, type, delete or open another note, since links have to
 * find their note even then.
 */
#include "tests/app/model/AttachmentFixture.h"
#include "tests/support/FailingFileSystem.h"

namespace wrenly {
namespace {

using Attaching = AttachmentFixture;

TEST_F(Attaching, MakesANoteInTheCurrentFolderAndLinksTheChosenFiles) {
    const Uuid folder = makeFolder("Trips");
    model.chooseAttachments();
    platform.panels().confirm({file("map.png"), vaultFolder, file("LICENCE", "terms")});
    // Progress is an optional: 0.0 stands for a job that has begun, no value for none. The
    // EXPECT_FALSE below therefore asks for no value, as 0.0 inside an optional would count as
    // true.
    EXPECT_EQ(model.attachProgress(), 0.0);
    settle();

    // The folder chosen between the two files leaves neither a link nor an empty line.
    EXPECT_EQ(textOnDisk(model.selectedID().value()), linkTo("map.png") + '\n' + linkTo("LICENCE"));
    EXPECT_EQ(model.selectedNote()->folder, folder);
    EXPECT_EQ(stored("map.png").type, "image/png");
    EXPECT_EQ(stored("LICENCE").type, "application/octet-stream");
    EXPECT_EQ(bytesOf(stored("LICENCE").id), "terms");
    EXPECT_FALSE(model.attachProgress());
    EXPECT_EQ(error(), "");
}

TEST_F(Attaching, IgnoresFoldersAndASecondJob) {
    // With nothing to attach, not even a note to hold links is made.
    model.attach({vaultFolder, "/missing/"});
    EXPECT_TRUE(model.notes().empty());

    model.attach({file("first")});
    // The first job is still under way, so this one is dropped, not queued.
    model.attach({file("second")});
    settle();
    EXPECT_EQ(model.editorText(), linkTo("first"));
}

TEST_F(Attaching, AsksOnlyAboveTheLimit) {
    const std::vector<Path> files{file("large"), file("small", "1")};
    // The first file is exactly as large as the limit. With the one byte of the second the sum is
    // over it and the model asks; alone it is not, so the later attach() starts at once and also
    // withdraws the open question.
    std::filesystem::resize_file(files[0], AttachmentFormat::confirmAbove);
    model.attach(files);
    EXPECT_EQ(model.pendingLargeAttach(), files);
    EXPECT_FALSE(model.attachProgress());

    platform.scheduler().hold();
    model.attach({files[0]});
    EXPECT_FALSE(model.pendingLargeAttach());
    EXPECT_TRUE(model.attachProgress());
}

TEST_F(Attaching, GoesOnAfterAFailureAndNamesTheFileOnlyWhileUnlocked) {
    model.attach({file("a"), "/missing/diary.txt", file("c")});
    settle();
    EXPECT_EQ(model.editorText(), linkTo("a") + '\n' + linkTo("c"));
    EXPECT_TRUE(error().startsWith("Couldn't attach “diary.txt”: "));

    model.attach({"/missing/letter.txt"});
    model.lock();
    // The lock takes the file's name out of the message before the job is settled, and the failure
    // that comes in later must not bring a name back.
    EXPECT_EQ(error(), "Couldn't attach a file.");
    settle();
    EXPECT_EQ(error(), "Couldn't attach a file.");
}

TEST_F(Attaching, ShowsProgressAndKeepsWhatWasDoneBeforeACancel) {
    std::vector<std::optional<double>> progress;
    QObject::connect(&model, &AppModel::attachProgressDidChange, [&] { progress.push_back(model.attachProgress()); });
    platform.scheduler().hold();
    model.attach({file("a"), file("b", QByteArray(2 * AttachmentFormat::defaultChunkSize, 'b')), file("c"), file("d")});

    FailingFileSystem files;
    // The rule serves as a hook: it cancels from within a file call on "b", so the cancel lands in
    // the middle of the job.
    files.setRule([&](const FailingFileSystem::Call& call) {
        if (call.path.filename() == "b")
            model.attachCancel().cancel();
        return 0;
    });
    platform.scheduler().release();

    // Four files make each worth 0.25. After "a" that gives 0.25, and after the first of the two
    // chunks of "b" 0.25 + 0.25 / 2 = 0.375. The cancel then ends the job, and nothing of "b" is
    // stored.
    EXPECT_THAT(progress, testing::ElementsAre(0.0, 0.25, 0.375, std::nullopt));
    EXPECT_EQ(model.editorText(), linkTo("a"));
    EXPECT_EQ(disk->loadAttachments().size(), 1U);
    EXPECT_EQ(error(), "");
}

TEST_F(Attaching, StripsPhotosOnlyWhenTheVaultSaysSo) {
    EXPECT_EQ(bytesOf(attached("before.jpg", taggedPhoto()).id), taggedPhoto());
    model.setStripMetadata(true);
    const QByteArray stripped = bytesOf(attached("after.jpg", taggedPhoto()).id);
    EXPECT_FALSE(stripped.contains("Harbour"));
    // Comparing the decoded pictures shows that the pixels stayed as they were.
    EXPECT_EQ(QImage::fromData(stripped), QImage::fromData(taggedPhoto()));
    // Contents that are no JPEG are stored unchanged, although the name says .jpg and stripping is
    // on.
    EXPECT_EQ(bytesOf(attached("broken.jpg", "Harbour").id), "Harbour");
}

TEST_F(Attaching, LinksGoToTheBlankNoteThatWasLeftMeanwhile) {
    model.attach({file("a")});
    const Uuid begunIn = model.selectedID().value();
    makeNote("Other");
    settle();

    EXPECT_EQ(model.editorText(), "Other");
    EXPECT_EQ(textOnDisk(begunIn), linkTo("a"));
    // The list has to learn the new title too, though the note is no longer the open one.
    EXPECT_THAT(titles(), testing::Contains(NoteMeta::titleFrom(linkTo("a").toStdString())));
}

TEST_F(Attaching, LinksSurviveALockAndTheKeyIsDroppedAfterwards) {
    const Uuid note = makeNote("Text");
    // A weak pointer, as a shared one held here would itself keep the vault alive past the lock.
    const std::weak_ptr<Vault> vault = model.vault();
    model.attach({file("a")});
    type(" and more");
    model.lock();
    settle();

    EXPECT_EQ(textOnDisk(note), "Text and more\n" + linkTo("a"));
    EXPECT_TRUE(model.notes().empty());
    EXPECT_TRUE(vault.expired());
}

TEST_F(Attaching, LinksReachTheEditorOfANoteReopenedAfterALock) {
    const Uuid note = makeNote("Text");
    platform.scheduler().hold();
    model.attach({file("a")});
    model.lock();
    model.unlock(password);
    // The newest work is let go first, so that the note is open and edited again while the older
    // attach job still waits.
    platform.scheduler().releaseNewest();
    model.openNote(note);
    type("!");
    platform.scheduler().release();

    EXPECT_EQ(textOnDisk(note), "Text!\n" + linkTo("a"));
    // A second note here would mean that the link had been taken for a conflict with the typed
    // text.
    EXPECT_EQ(model.notes().size(), 1U);
}

TEST_F(Attaching, LinksFollowTheTextIntoAConflictCopy) {
    const Uuid note = makeNote("Text");
    model.attach({file("a")});
    // The note changes on disk under the open edits, so save() puts them into a copy, which
    // becomes the selected note. The links still to come belong there and not in the text written
    // elsewhere.
    writeElsewhere("Theirs", note);
    type(", mine");
    model.save();
    settle();

    EXPECT_EQ(textOnDisk(note), "Theirs");
    EXPECT_EQ(textOnDisk(model.selectedID().value()), "Text, mine\n" + linkTo("a"));
}

TEST_F(Attaching, ADeletedNoteStaysDeleted) {
    model.attach({file("a")});
    // The note deleted is the one that attach() made for the links. Their arrival must neither
    // bring it back nor count as a failure.
    model.deleteNote();
    settle();
    EXPECT_TRUE(disk->loadNotes().empty());
    EXPECT_EQ(error(), "");
}

} // namespace
} // namespace wrenly
