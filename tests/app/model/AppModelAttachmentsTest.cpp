/*
 * Covers what happens to attachments once they are stored: loading and caching, export, copying,
 * removal of metadata and the daily clean-up. Answers arrive through the test scheduler, so a test
 * can tell one given at once from one given after settle(), and can put a lock or a change of note
 * in between. The clean-up follows an unlock, which is why its tests lock, advance the clock and
 * unlock again.
 */
#include "tests/app/model/AttachmentFixture.h"
#include "tests/support/FailingFileSystem.h"

#include <functional>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

class Attachments : public AttachmentFixture {
protected:
    /// The bytes or the failure's message, as soon as either is known.
    std::shared_ptr<QString> request(const Uuid& id) {
        // Shared with the callback, which may run after this function has returned. Until then the
        // string is empty, so a test needs contents that are not.
        auto answer = std::make_shared<QString>();
        model.attachmentData(
            id, [answer](Outcome<QByteArray> bytes) { *answer = bytes ? bytes.value() : bytes.errorMessage(); });
        return answer;
    }

    bool isCached(const Uuid& id) {
        // Looked at before settle(), so that an answer counts only if it came during the call
        // itself. settle() then lets a load finish, which may fill the cache for the next call.
        const bool answeredAtOnce = !request(id)->isEmpty();
        settle();
        return answeredAtOnce;
    }

    bool isKept(const Uuid& id) const {
        return std::ranges::any_of(disk->loadAttachments(), [&](const AttachmentMeta& meta) { return meta.id == id; });
    }

    const QMimeData& copied(const std::string& name, const QByteArray& contents) {
        model.copyAttachment(attached(name, contents));
        settle();
        return platform.pasteboard().contents();
    }
};

TEST_F(Attachments, AreCachedOnlyForTheNoteThatAskedForThem) {
    const Uuid id = attached("a", "secret").id;
    EXPECT_FALSE(isCached(id));
    // No settle() comes before the comparison: the load made by isCached() has to have left the
    // bytes in the cache.
    EXPECT_EQ(*request(id), "secret");

    model.openNote(std::nullopt);
    // Asked twice, because the first call loads the bytes to the end. Had they been cached without
    // an open note, the second would find them.
    EXPECT_FALSE(isCached(id));
    EXPECT_FALSE(isCached(id));

    makeNote("First");
    // The load is still under way when the second note opens. Its bytes were asked for by the
    // first and must not enter the cache of the second.
    request(id);
    makeNote("Second");
    settle();
    EXPECT_FALSE(isCached(id));
}

TEST_F(Attachments, NothingDecryptedComesOutAfterALock) {
    const AttachmentMeta meta = attached("a.txt", "secret");
    const auto late = request(meta.id);
    model.copyAttachment(meta);
    model.lock();
    settle();

    const QString corrupted = VaultError(VaultError::corrupted).what();
    // The request made before the lock still gets an answer, but an error in place of the bytes.
    // The one made after it gets the same error without waiting.
    EXPECT_EQ(*late, corrupted);
    EXPECT_EQ(*request(meta.id), corrupted);
    EXPECT_FALSE(platform.pasteboard().contents().hasText());
}

TEST_F(Attachments, ExportOffersABareNameAndReportsFailures) {
    AttachmentMeta meta = attached("a.txt", "plain");
    // What is offered is the last piece of the name, so no path gets through: "a/b/" gives "b".
    // The last piece of "a/.." is no file name, and a fixed one takes its place.
    for (const auto& [name, offered] :
         {std::pair{"../../.profile", ".profile"}, {"a/b/", "b"}, {"a/..", "Attachment"}}) {
        meta.name = name;
        model.exportAttachment(meta);
        EXPECT_EQ(platform.panels().shown->fileName, offered);
    }
    const Path copy = file("copy", "old");
    // Answers the panel that the last round of the loop left open. The file already holds "old",
    // which the export replaces.
    platform.panels().confirm({copy});
    settle();
    EXPECT_EQ(contentsOf(copy), "plain");

    model.exportAttachment(meta);
    platform.panels().confirm({"/missing/diary.txt"});
    settle();
    EXPECT_TRUE(error().startsWith("Export failed: "));
    model.lock();
    // After a lock the reason is cut off as well, since it could name the file.
    EXPECT_EQ(error(), "Export failed.");
}

TEST_F(Attachments, AreCopiedInTheFormThatSuitsTheirType) {
    // The byte FF is not valid UTF-8 and turns into the replacement character, while the é before
    // it is kept.
    EXPECT_EQ(copied("a.txt", "caf\xC3\xA9 \xFF").text(), "café \uFFFD");
    EXPECT_EQ(copied("a.pdf", "%PDF").data("application/pdf"), "%PDF");
    const QByteArray png = AppModel::pastedImageData(copied("a.bmp", picture("bmp", 7))).value();
    EXPECT_EQ(QImage::fromData(png).width(), 7);
    // A type without a suitable form leaves the pasteboard empty and is not reported as an error.
    EXPECT_TRUE(copied("a.zip", "PK").formats().isEmpty());
    EXPECT_EQ(error(), "");

    model.copyAttachment({Uuid::random()});
    settle();
    EXPECT_TRUE(error().startsWith("Couldn't export: "));
}

TEST_F(Attachments, RemovingMetadataRelinksTheNoteThatItBeganIn) {
    for (const bool leave : {false, true}) {
        const AttachmentMeta photo = attached(leave ? "left.jpg" : "open.jpg", taggedPhoto());
        // The photo is linked twice, once in Markdown and once as a bare address. If just one of
        // them were changed, two ids would be found below.
        const Uuid note =
            makeNote(toQString(AttachmentFormat::markdown(photo) + " wrenlynotes:attachment/" + photo.id.lower()));
        model.removeMetadata(photo);
        // The other note holds the photo's id as plain text, which must stay as it is when the
        // links are changed.
        if (leave)
            makeNote(toQString(photo.id));
        settle();

        const UuidSet linked = AttachmentFormat::references(disk->readNote(note).body);
        ASSERT_EQ(linked.size(), 1U);
        EXPECT_FALSE(bytesOf(*linked.begin()).contains("Harbour"));
        EXPECT_EQ(model.editorText(), leave ? toQString(photo.id) : textOnDisk(note));
    }
}

TEST_F(Attachments, RemovingMetadataSaysWhyItCannot) {
    model.removeMetadata(attached("a.gif", "GIF89a"));
    settle();
    EXPECT_EQ(error(), "Metadata can only be removed from JPEG and PNG images.");

    const AttachmentMeta photo = attached("a.jpg", taggedPhoto());
    const QString before = model.editorText();
    FailingFileSystem files;
    files.failWrites();
    model.removeMetadata(photo);
    settle();
    EXPECT_TRUE(error().startsWith("Couldn't remove metadata: "));
    // As the new copy could not be written, the note has to go on linking the old one.
    EXPECT_EQ(model.editorText(), before);
}

TEST_F(Attachments, OldUnlinkedOnesAreCleanedUpOnceADay) {
    const auto namesAfter = [&](std::chrono::milliseconds time) {
        model.lock();
        advance(time);
        unlock();
        std::set<std::string> names;
        for (const AttachmentMeta& meta : disk->loadAttachments())
            names.insert(meta.name);
        return names;
    };
    const Date now = platform.scheduler().now();
    attached("linked", "1");
    disk->addAttachment(asBytes(std::string_view("2")), "old", "text/plain", Uuid::random(), now - 48h);
    // Dated two hours ahead, so that it is 23 hours old when the clock has moved on by 25.
    disk->addAttachment(asBytes(std::string_view("3")), "young", "text/plain", Uuid::random(), now + 2h);

    // "old" is long past a day by now, but less than a day has gone by since the last clean-up.
    // Two hours later one is due: it takes "old" and leaves "young", which is 23 hours old, and
    // "linked".
    EXPECT_THAT(namesAfter(23h), testing::ElementsAre("linked", "old", "young"));
    EXPECT_THAT(namesAfter(2h), testing::ElementsAre("linked", "young"));
}

TEST_F(Attachments, TheDailyCleanUpAlsoRemovesWhatWritersCutShortLeft) {
    model.lock();
    advance(25h);
    const auto leftover = [&](std::chrono::hours age) {
        const Path file = vaultFolder / "attachments" / ("." + Uuid::random().lower() + ".tmp");
        std::filesystem::create_directories(file.parent_path());
        putFile(file, "cut short");
        // Age is measured against the test's clock, so the file's time has to be derived from it
        // and not from the system's.
        last_write_time(file, std::chrono::file_clock::from_sys(platform.scheduler().now() - age));
        return file;
    };
    const Path stale = leftover(25h);
    const Path fresh = leftover(23h);
    // No attachment may go while a note cannot be read, but these files are no attachments.
    std::filesystem::create_directories(vaultFolder / "notes");
    putFile(vaultFolder / "notes" / (Uuid::random().lower() + ".wrn"), "damaged");

    unlock();
    settle();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

/// Whatever takes the link out of its note once the clean-up is scheduled may leave it only in the pasteboard, on its
/// way to another note.
TEST_F(Attachments, TheCleanUpSparesALinkOnItsWayToAnotherNote) {
    const std::vector<std::pair<std::string, std::function<void(const Uuid&)>>> writes = {
        {"cut and saved",
         [&](const Uuid& note) {
             model.openNote(note);
             model.editText({0, model.editorText().size()}, "Cut");
             model.save();
         }},
        {"deleted", [&](const Uuid& note) { model.deleteNote(note); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        const AttachmentMeta meta = attached("a", "the only copy");
        const Uuid note = model.selectedID().value();
        model.lock();
        advance(48h);
        platform.scheduler().hold();
        model.unlock(password);
        // Lets the unlock go through and leaves the clean-up held, as the count below confirms.
        // The write then falls between its scheduling and its run.
        platform.scheduler().releaseOne();
        ASSERT_EQ(platform.scheduler().heldCount(), 1U);

        write(note);
        platform.scheduler().release();
        EXPECT_TRUE(isKept(meta.id));
        // The next round starts without this attachment.
        disk->deleteAttachment(meta.id);
    }
}

/// In a vault of many notes that would stop the window for as long as it takes to stamp them all.
TEST_F(Attachments, TheCleanUpStampsTheFilesOnAnotherThread) {
    const Uuid old = attached("old", "unlinked").id;
    model.openNote(model.selectedID());
    model.editText({0, model.editorText().size()}, "Unlinked");
    model.save();
    model.lock();
    advance(48h);
    FailingFileSystem files;
    // Counts what this thread examines from here on, so the files touched while setting up are
    // left out.
    const auto stampedHere = files.countExaminingHere(".wrn");

    unlock();
    settle();
    EXPECT_EQ(*stampedHere, 0);
    // Shows that the clean-up did run; without that, a count of zero would prove nothing.
    EXPECT_FALSE(isKept(old));
}

} // namespace
} // namespace wrenly
