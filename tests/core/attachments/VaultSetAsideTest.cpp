/*
 * Plants files under the names that a sync service gives the versions it sets aside, then checks
 * how settleSetAside, retitle and removeSetAside deal with them. A text set aside becomes a note
 * of its own, a title that does not fit its text is reported for a later retitle, and an
 * attachment is put together again from a record and a file that open together. The tests look at
 * what is in place afterwards and at what is left beside it. Settling calls within a test share
 * one snapshot, so what an earlier call passed over affects the next.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "tests/core/vault/VaultFixture.h"

#include <gmock/gmock.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Lets fileOf and fileName name an attachment's content as they do the kinds in items: an id gives
// that id and .att in the attachments folder.
constexpr ItemKind attachmentFile{"attachments", ".att", {}};

void setWritten(const Path& file, Date date) {
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(date));
}

// The base class comes first, so notes can be built from its at. Handed to each settling,
// passedOver carries what one call left alone into the next; a test that wants a file looked at
// again has to change it or its note.
class VaultSetAsideTest : public VaultFixture {
protected:
    /// A pinned note.
    Uuid makeNote(const std::string& text, const std::optional<Uuid>& folder = {}) {
        // The title comes from the text, so the two agree until a test rewrites one of them. Both
        // dates are sampleDate, and the body is written before the metadata.
        const NoteMeta meta{Uuid::random(), NoteMeta::titleFrom(text), true, sampleDate, sampleDate, folder};
        vault->writeNote(meta.id, text);
        vault->saveMeta(meta);
        return meta.id;
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> titles;
        for (const NoteMeta& note : vault->loadNotes())
            titles.push_back(note.title);
        return titles;
    }

    // Study is the name that turns up in the titles of the copies. Titles found not to match are
    // dropped here, so a test about them calls settleSetAside itself.
    std::vector<Vault::SetAsideCopy> settle() { return vault->settleSetAside("Study", passedOver).copies; }

    Path notes = at / "notes";
    VaultSnapshot passedOver;
};

// Five files lie beside the notes. The first differs from its note and becomes a copy, the second
// holds the note's own text and goes without one, and the other three stay.
TEST_F(VaultSetAsideTest, MakesAConflictCopyOfATextSetAsideAndRemovesItOnceTheCopyIsThere) {
    const Uuid folder = Uuid::random();
    const Uuid note = makeNote("Ours", folder);
    const Uuid other = makeNote("Other");
    const std::string setAside = note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn";
    const std::string sameText = note.lower() + " (Laptop's conflicted copy 2026-12-30).wrn";
    const std::string otherLabel = note.lower() + ".sync-conflict-20261230-101011-ABCDEFG.wrn";
    const std::string junk = note.lower() + "-junk.wrn";
    const std::string noNote = Uuid::random().lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn";
    // Sealing ties a text to a note's id, so a file counts as a version only if it was sealed for
    // the id in its name. The text in otherLabel is sealed for a different note, and noNote is
    // named by an id that its text was not sealed for.
    putFile(notes / setAside, asText(vault->sealNote(note, "Theirs\nfrom the laptop")));
    putFile(notes / sameText, asText(vault->sealNote(note, "Ours")));
    putFile(notes / otherLabel, asText(vault->sealNote(other, "Not this note's")));
    putFile(notes / junk, "junk");
    putFile(notes / noNote, asText(vault->sealNote(note, "No note of that id")));
    const std::string kept = contentsOf(notes / setAside);

    const std::vector<Vault::SetAsideCopy> copies = settle();

    ASSERT_EQ(copies.size(), 1U);
    // The copy takes its title from the text set aside, and its folder and pin from the note it
    // belongs to.
    const NoteMeta& copy = copies[0].copy;
    EXPECT_EQ(copies[0].noteTitle, "Ours");
    EXPECT_EQ(copy.title, "Theirs (conflict, Study)");
    EXPECT_EQ(copy.folder, folder);
    EXPECT_TRUE(copy.pinned);
    EXPECT_EQ(vault->readNote(copy.id).body, "Theirs\nfrom the laptop");
    EXPECT_EQ(vault->readMeta(copy.id), copy);
    EXPECT_EQ(vault->readNote(note).body, "Ours");
    EXPECT_FALSE(std::filesystem::exists(notes / setAside));
    EXPECT_FALSE(std::filesystem::exists(notes / sameText));
    for (const std::string& untouched : {otherLabel, junk, noNote})
        EXPECT_TRUE(std::filesystem::exists(notes / untouched)) << untouched;

    // A machine that was cut short before the removal, or another one that made its copy of the same file, finds
    // the copy there.
    putFile(notes / setAside, kept);
    // The same bytes have to lead to the same copy again, or a second note would appear here.
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(notes / setAside));
    EXPECT_THAT(titles(), UnorderedElementsAre("Ours", "Other", "Theirs (conflict, Study)"));
}

/// Anyone can read the file that a sync service set aside, so its bytes alone must not name the copy: a stranger would
/// put a text of their own under that name first, and the version would be taken for copied and removed.
TEST_F(VaultSetAsideTest, AStrangerWhoReadsTheFileCannotTakeTheNameOfItsCopy) {
    const Uuid note = makeNote("Ours");
    const Path setAside = notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn");
    putFile(setAside, asText(vault->sealNote(note, "Theirs")));
    // Works out the id that the file's bytes alone would give: the first sixteen bytes of their
    // SHA-256 digest.
    const crypto::Digest digest = crypto::sha256(asBytes(contentsOf(setAside)));
    Uuid guessed;
    std::copy_n(digest.begin(), guessed.bytes.size(), guessed.bytes.begin());
    // Sets the version and variant bits of a random UUID: 0xab in byte 6 becomes 0x4b, and 0xff in
    // byte 8 becomes 0xbf.
    guessed.bytes[6] = static_cast<std::uint8_t>((guessed.bytes[6] & 0x0f) | 0x40);
    guessed.bytes[8] = static_cast<std::uint8_t>((guessed.bytes[8] & 0x3f) | 0x80);
    putFile(notes / (guessed.lower() + ".wrn"), "planted");

    const std::vector<Vault::SetAsideCopy> copies = settle();

    ASSERT_EQ(copies.size(), 1U);
    // The planted file must not pass for a finished copy, or the version would be removed with its
    // text kept nowhere.
    EXPECT_NE(copies[0].copy.id, guessed);
    EXPECT_EQ(vault->readNote(copies[0].copy.id).body, "Theirs");
}

TEST_F(VaultSetAsideTest, FinishesACopyThatWasCutShortBeforeItsMetadata) {
    const Uuid folder = Uuid::random();
    const Uuid note = makeNote("Ours", folder);
    const Path file = notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn");
    putFile(file, asText(vault->sealNote(note, "Theirs")));
    const std::string kept = contentsOf(file);
    const std::vector<Vault::SetAsideCopy> made = settle();
    ASSERT_EQ(made.size(), 1U);
    // Leaves the state of a machine that stopped after the copy's text was written and before its
    // metadata, with the version still beside the note once it is put back.
    std::filesystem::remove(fileOf(items::noteMeta, made[0].copy.id));
    putFile(file, kept);

    const std::vector<Vault::SetAsideCopy> copies = settle();

    ASSERT_EQ(copies.size(), 1U);
    // The same id as before: it follows from the version, so repeating the work completes the
    // first copy and makes no second one.
    EXPECT_EQ(copies[0].copy.id, made[0].copy.id);
    EXPECT_EQ(vault->readMeta(made[0].copy.id), copies[0].copy);
    EXPECT_EQ(copies[0].copy.title, "Theirs (conflict, Study)");
    EXPECT_EQ(copies[0].copy.folder, folder);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VaultSetAsideTest, ReadsAFileThatItLeftOnlyOnceItOrTheNoteChanges) {
    const Uuid note = makeNote("Ours");
    const Path file = notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn");
    const std::string theirs(asText(vault->sealNote(note, "Theirs")));
    // As long as the real text, so that putting that text in place later changes neither the size
    // nor, with the date set by hand, the time.
    putFile(file, std::string(theirs.size(), 'x'));
    setWritten(file, sampleDate);
    FailingFileSystem files;
    int reads = 0;
    files.setRule([&](const FailingFileSystem::Call& call) {
        reads += call.operation == FailingFileSystem::opening && call.path.filename() == file.filename() ? 1 : 0;
        return 0;
    });

    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_EQ(reads, 1);

    // Same size and time: passed over still.
    putFile(file, theirs);
    setWritten(file, sampleDate);
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_EQ(reads, 1);

    // One second is enough for the file to count as changed; it is then read, found good and made
    // into a copy.
    setWritten(file, sampleDate + 1s);
    EXPECT_EQ(settle().size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VaultSetAsideTest, LeavesATextWhileTheNotesOwnCannotBeRead) {
    const Uuid note = makeNote("Ours");
    const Path file = notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn");
    putFile(file, asText(vault->sealNote(note, "Theirs")));
    // With the note's own text unreadable there is nothing to compare with, and the version may be
    // the only good text left.
    putFile(fileOf(items::noteBody, note), "damaged");

    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(file));

    // Only the note changes here, not the file beside it, yet the file is looked at again: what is
    // passed over depends on the note's state too.
    vault->writeNote(note, "Ours again");
    EXPECT_EQ(settle().size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(file));
}

/// One machine rewrote the text and another moved the note while apart, and the service kept the one's text and the
/// other's metadata.
TEST_F(VaultSetAsideTest, FindsANoteWhoseMetadataTheServiceKeptBesideAnotherWritingsText) {
    const Uuid folder = Uuid::random();
    // The note ends up with the text of the machine that wrote Party plan and the later metadata
    // of the one that moved it, titled Groceries. The metadata that fits the text lies set aside.
    const Uuid note = makeNote("Groceries");
    vault->writeNote(note, "Party plan\nballoons");
    vault->saveMeta({note, "Party plan", true, sampleDate, sampleDate + 1h});
    putFile(notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.meta"),
            contentsOf(fileOf(items::noteMeta, note)));
    const NoteMeta moved{note, "Groceries", true, sampleDate, sampleDate + 2h, folder};
    vault->saveMeta(moved);
    // A conflict copy's title is its text's too.
    const Uuid copy = Uuid::random();
    vault->writeNote(copy, "Two");
    vault->saveMeta({copy, "Two (conflict, Laptop)", false, sampleDate, sampleDate});
    putFile(notes / (copy.lower() + ".sync-conflict-20261230-101010-ABCDEFG.meta"),
            contentsOf(fileOf(items::noteMeta, copy)));

    Vault::SetAsideSettled settled = vault->settleSetAside("Study", passedOver);

    ASSERT_EQ(settled.mistitled.size(), 1U);
    const Vault::Mistitled found = settled.mistitled[0];
    EXPECT_EQ(found.stored, moved);
    EXPECT_EQ(found.title, "Party plan");
    EXPECT_EQ(vault->readMeta(note), moved); // Written only where the program's own writes are.

    // Not once the text or the metadata has changed since.
    const std::string text = contentsOf(fileOf(items::noteBody, note));
    // The same words written again make a different file, and that is enough for the retitle to
    // refuse.
    vault->writeNote(note, "Party plan\nballoons");
    EXPECT_EQ(vault->retitle(found), std::nullopt);
    // The earlier bytes put back count as unchanged, although the file is newly written, so the
    // refusal that follows is due to the metadata alone.
    putFile(fileOf(items::noteBody, note), text);
    vault->saveMeta({note, "Groceries", false, sampleDate, sampleDate + 2h, folder});
    EXPECT_EQ(vault->retitle(found), std::nullopt);
    vault->saveMeta(moved);

    NoteMeta retitled = moved;
    retitled.title = "Party plan";
    EXPECT_EQ(vault->retitle(found), retitled);
    EXPECT_EQ(vault->readMeta(note), retitled);
    EXPECT_THAT(vault->settleSetAside("Study", passedOver).mistitled, IsEmpty());
}

/// Edited on two machines while apart, and deleted on one before either program looked.
TEST_F(VaultSetAsideTest, MakesANoteOfATextSetAsideWhoseNoteWasDeleted) {
    const Uuid folder = Uuid::random();
    // Without metadata the folder is unknown and the new note has none; with it, the folder is
    // carried over. Either way the title comes from the version and not from Ours.
    for (const bool isMetadataLeft : {false, true}) {
        const Uuid note = makeNote("Ours", folder);
        const Path file = notes / (note.lower() + ".sync-conflict-20261230-101010-ABCDEFG.wrn");
        putFile(file, asText(vault->sealNote(note, "Theirs")));
        std::filesystem::remove(fileOf(items::noteBody, note));
        if (!isMetadataLeft)
            std::filesystem::remove(fileOf(items::noteMeta, note));

        const std::vector<Vault::SetAsideCopy> copies = settle();

        ASSERT_EQ(copies.size(), 1U) << isMetadataLeft;
        EXPECT_EQ(copies[0].noteTitle, "Theirs");
        EXPECT_EQ(copies[0].copy.title, "Theirs (conflict, Study)");
        EXPECT_EQ(copies[0].copy.folder, isMetadataLeft ? std::optional(folder) : std::nullopt);
        EXPECT_EQ(vault->readNote(copies[0].copy.id).body, "Theirs");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // One note from each round. Metadata that has lost its text adds no note of its own.
    EXPECT_THAT(titles(), UnorderedElementsAre("Theirs (conflict, Study)", "Theirs (conflict, Study)"));
}

/// Two writings of one attachment, each with a key of its own, as two machines make them.
class SplitAttachmentTest : public VaultSetAsideTest {
protected:
    // Adds the same contents twice under one id. The second writing replaces the first, so the
    // bytes of each are taken straight after it is written. A record opens only the file written
    // with it. The second pair is left in place, which tests that plant just one half rely on.
    SplitAttachmentTest() {
        vault->addAttachment(asBytes(contents), "Plan.txt", "text/plain", id, sampleDate);
        first = {contentsOf(fileOf(items::attachmentMeta, id)), contentsOf(fileOf(attachmentFile, id))};
        vault->addAttachment(asBytes(contents), "Plan.txt", "text/plain", id, sampleDate);
        second = {contentsOf(fileOf(items::attachmentMeta, id)), contentsOf(fileOf(attachmentFile, id))};
    }

    // Reads to the end, since damage in a later chunk shows only when it is reached. A runtime
    // error counts as not opening; an exception of another kind would fail the test.
    bool opens() const {
        try {
            const Bytes read = vault->openAttachment(id)->readAll();
            return asText(read) == contents;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    struct Pair {
        std::string record;
        std::string file;
    };

    // Longer than one chunk, so a file cut after its first chunk really is missing something.
    std::string contents = std::string(100'000, 'p');
    Uuid id = Uuid::random();
    Pair first;
    Pair second;
    Path attachments = at / "attachments";
};

TEST_F(SplitAttachmentTest, PutsInPlaceAPairThatOpensAndThenRemovesWhatWasSetAside) {
    const std::string record = id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.attmeta";
    const std::string file = id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.att";
    const std::string junk = id.lower() + ".junk.att";
    struct Case {
        std::optional<std::string> ownRecord, ownFile, setAsideRecord, setAsideFile;
    };
    // In each case a record and a file of the same writing are among the four places, though never
    // both as the item's own.
    const Case cases[]{
        {first.record, second.file, second.record, first.file}, // Each machine's newer file kept
        {first.record, second.file, std::nullopt, first.file},
        {first.record, second.file, second.record, std::nullopt},
        {first.record, std::nullopt, std::nullopt, first.file},
        {std::nullopt, second.file, second.record, std::nullopt},
        {std::nullopt, std::nullopt, first.record, first.file}, // Both renamed aside
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& planted = cases[index];
        for (const auto& [name, contents] : {std::pair{items::attachmentMeta.fileName(id), planted.ownRecord},
                                             {attachmentFile.fileName(id), planted.ownFile},
                                             {record, planted.setAsideRecord},
                                             {file, planted.setAsideFile}}) {
            std::filesystem::remove(attachments / name);
            if (contents)
                putFile(attachments / name, *contents);
        }
        putFile(attachments / junk, second.file.substr(0, 200));
        // Makes sure that the attachment is really broken before the settling, so that its opening
        // afterwards shows a repair.
        ASSERT_FALSE(opens()) << index;

        EXPECT_THAT(settle(), IsEmpty());

        EXPECT_TRUE(opens()) << index;
        // The half that was not needed goes too, once the attachment opens.
        EXPECT_FALSE(std::filesystem::exists(attachments / record)) << index;
        EXPECT_FALSE(std::filesystem::exists(attachments / file)) << index;
        EXPECT_TRUE(std::filesystem::exists(attachments / junk)) << index;
    }
}

/// A file whose first chunk opens may still end before its last: only every chunk, and the size that its record gives,
/// make it whole.
TEST_F(SplitAttachmentTest, PutsInPlaceOnlyAFileThatOpensInFullAndRemovesNoCopyUntilOneIsInPlace) {
    // Ends exactly where the first chunk does, so that chunk opens and the loss shows only from
    // the size or the chunks after it.
    const std::string cutShort = first.file.substr(
        0, AttachmentFormat::headerSize + AttachmentFormat::defaultChunkSize + AttachmentFormat::overhead);
    const std::string one = id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.att";
    const std::string two = id.lower() + ".sync-conflict-20261231-101010-ABCDEFG.att";
    struct Case {
        std::optional<std::string> ownFile;
        std::vector<std::pair<std::string, std::string>> setAside;
        bool isHealed;
    };
    const Case cases[]{
        {cutShort, {{one, first.file}}, true},
        // Whichever of the two the folder lists first.
        {std::nullopt, {{one, cutShort}, {two, first.file}}, true},
        {std::nullopt, {{one, first.file}, {two, cutShort}}, true},
        {cutShort, {{one, cutShort}}, false},
        {std::nullopt, {{one, cutShort}}, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& planted = cases[index];
        for (const std::string& name : {attachmentFile.fileName(id), one, two})
            std::filesystem::remove(attachments / name);
        // Every round has the first record, so only first.file can make the attachment whole.
        putFile(fileOf(items::attachmentMeta, id), first.record);
        if (planted.ownFile)
            putFile(fileOf(attachmentFile, id), *planted.ownFile);
        for (const auto& [name, contents] : planted.setAside)
            putFile(attachments / name, contents);
        const auto before = filesUnder(attachments);

        EXPECT_THAT(settle(), IsEmpty());

        EXPECT_EQ(opens(), planted.isHealed) << index;
        if (planted.isHealed) {
            EXPECT_EQ(contentsOf(fileOf(attachmentFile, id)), first.file) << index;
            // The cut copy goes as well, but only because the whole one is now in place.
            for (const auto& [name, contents] : planted.setAside)
                EXPECT_FALSE(std::filesystem::exists(attachments / name)) << index;
        } else {
            EXPECT_EQ(filesUnder(attachments), before) << index;
        }
    }
}

TEST_F(SplitAttachmentTest, PutsInPlaceOnlyTheRecordThatOpenedTheFile) {
    vault->addAttachment(asBytes(contents), "Plan.txt", "text/plain", id, sampleDate);
    const std::string third = contentsOf(fileOf(items::attachmentMeta, id));
    // The item's own halves do not match; the record set aside is the one that opens second.file.
    putFile(fileOf(items::attachmentMeta, id), first.record);
    putFile(fileOf(attachmentFile, id), second.file);
    const Path record = attachments / (id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.attmeta");
    putFile(record, second.record);
    // Another version arrives under the same name once the record has been read.
    FailingFileSystem files;
    int openings = 0;
    files.setRule([&](const FailingFileSystem::Call& call) {
        // The count goes up only for openings of this record, as it is tested last, and the
        // comparison with 2 makes the exchange happen once.
        if (call.operation == FailingFileSystem::opening && call.path.filename() == record.filename() &&
            ++openings == 2)
            putFile(record, third);
        return 0;
    });

    EXPECT_THAT(settle(), IsEmpty());

    // The record set aside no longer holds the bytes that opened the file, so it is not put in
    // place, and the newcomer is not removed.
    EXPECT_EQ(contentsOf(fileOf(items::attachmentMeta, id)), first.record);
    EXPECT_EQ(contentsOf(record), third);
}

TEST_F(SplitAttachmentTest, LeavesAnAttachmentThatNothingSetAsideMakesWhole) {
    const std::string stranger = id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.att";
    // The record in place belongs to the second writing, so first.file does not open with it.
    putFile(fileOf(attachmentFile, id), first.file);
    // As long as the file that is needed, so its size alone does not rule it out.
    putFile(attachments / stranger, std::string(second.file.size(), 's'));
    const auto before = filesUnder(attachments);

    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_EQ(filesUnder(attachments), before);
}

/// Anyone who can write to the folder can touch what lies beside every attachment before each poll.
TEST_F(SplitAttachmentTest, ReadsAWholeAttachmentInFullAgainOnlyOnceItsOwnFilesChange) {
    putFile(fileOf(attachmentFile, id), first.file);
    putFile(fileOf(items::attachmentMeta, id), first.record);
    const Path junk = attachments / (id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.att");
    const Path copy = attachments / (id.lower() + ".sync-conflict-20261231-101010-ABCDEFG.att");
    putFile(junk, "junk");
    putFile(copy, first.file);
    FailingFileSystem files;
    int reads = 0;
    files.setRule([&](const FailingFileSystem::Call& call) {
        reads += call.operation == FailingFileSystem::reading && call.path == fileOf(attachmentFile, id) ? 1 : 0;
        return 0;
    });

    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_GT(reads, 0);

    reads = 0;
    // Both files beside the item change but its own do not, so its earlier full reading still
    // holds. The new copy, second.file, does not open with the first record.
    for (const auto& [path, contents] : {std::pair{junk, std::string("other junk")}, {copy, second.file}})
        putFile(path, contents);
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(contentsOf(fileOf(attachmentFile, id)), first.file);
    EXPECT_TRUE(std::filesystem::exists(copy));

    // Cut short: read again, and the whole copy set aside goes in its place.
    putFile(copy, first.file);
    // One byte less changes the size, which is enough to have the file read again.
    putFile(fileOf(attachmentFile, id), first.file.substr(0, first.file.size() - 1));
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(opens());
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(SplitAttachmentTest, TheDailyCleanUpRemovesVersionsSetAsideADayAgoOnceTheItemsOwnOpen) {
    const Date now = currentDate();
    const Uuid note = makeNote("Ours");
    const Uuid folderID = Uuid::random();
    vault->saveFolder({folderID, "Work", std::nullopt, sampleDate, sampleDate});
    const std::string aside = ".sync-conflict-20261230-101010-ABCDEFG";
    struct Planted {
        Path path;
        std::string contents;
        Date written;
        bool isRemoved;
    };
    // Four are to go: the old record, file, note metadata and folder, each a real version of an
    // item whose own files open. Of the rest, one is too young, two are junk, and one is a note's
    // text, which settling turns into a copy instead.
    const std::vector<Planted> planted{
        {attachments / (id.lower() + aside + ".attmeta"), first.record, now - 25h, true},
        {attachments / (id.lower() + aside + ".att"), first.file, now - 25h, true},
        {attachments / (id.lower() + aside + "-2.att"), first.file, now - 23h, false},
        {attachments / (id.lower() + ".junk.att"), std::string(first.file.size(), 'j'), now - 25h, false},
        {notes / (note.lower() + aside + ".meta"), contentsOf(fileOf(items::noteMeta, note)), now - 25h, true},
        {notes / (note.lower() + ".junk.meta"), "junk", now - 25h, false},
        {notes / (note.lower() + aside + ".wrn"), std::string(asText(vault->sealNote(note, "Theirs"))), now - 25h,
         false},
        {at / "folders" / (folderID.lower() + aside + ".folder"), contentsOf(fileOf(items::folder, folderID)),
         now - 25h, true},
    };
    for (const Planted& file : planted) {
        putFile(file.path, file.contents);
        setWritten(file.path, file.written);
    }

    EXPECT_EQ(vault->removeSetAside(now - 24h), 4);

    for (const Planted& file : planted)
        EXPECT_EQ(std::filesystem::exists(file.path), !file.isRemoved) << file.path;
    EXPECT_TRUE(opens());
}

TEST_F(SplitAttachmentTest, TakesNoFileNamedByAnIdInCapitalsForAVersionSetAside) {
    const Uuid note = makeNote("Ours");
    const Uuid folderID = Uuid::random();
    vault->saveFolder({folderID, "Work", std::nullopt, sampleDate, sampleDate});
    // Each the item's own file on a volume that ignores case.
    std::vector<Path> capitals;
    // The id in the list is the fixture's attachment; the loop's own id hides it only inside the
    // body.
    for (const auto& [kind, id] : {std::pair{items::noteBody, note},
                                   {items::noteMeta, note},
                                   {items::folder, folderID},
                                   {items::attachmentMeta, id},
                                   {attachmentFile, id}}) {
        const Path own = fileOf(kind, id);
        capitals.push_back(own.parent_path() / (id.upper() + std::string(kind.extension)));
        // Real contents and an old date leave nothing but the capitals to keep the file from
        // counting as a version.
        putFile(capitals.back(), contentsOf(own));
        setWritten(capitals.back(), sampleDate);
    }

    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_EQ(vault->removeSetAside(currentDate()), 0);

    for (const Path& file : capitals)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(SplitAttachmentTest, TheCleanUpKeepsWhatMayStillMakeASplitAttachmentWhole) {
    // The item's own record is still that of the second writing, so this file needs the record set
    // aside, however old that is.
    putFile(fileOf(attachmentFile, id), first.file);
    const Path record = attachments / (id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.attmeta");
    putFile(record, first.record);
    setWritten(record, sampleDate);

    EXPECT_EQ(vault->removeSetAside(currentDate()), 0);
    EXPECT_TRUE(std::filesystem::exists(record));

    // The item's own file cut short after its first chunk, beside the only whole copy.
    std::filesystem::remove(record);
    // Now the record is right and the file is short. Its first chunk opens, so a look at that
    // alone would take the item for whole and remove the copy.
    putFile(fileOf(items::attachmentMeta, id), first.record);
    putFile(fileOf(attachmentFile, id),
            first.file.substr(0, AttachmentFormat::headerSize + AttachmentFormat::defaultChunkSize +
                                     AttachmentFormat::overhead));
    const Path copy = attachments / (id.lower() + ".sync-conflict-20261230-101010-ABCDEFG.att");
    putFile(copy, first.file);
    setWritten(copy, sampleDate);

    EXPECT_EQ(vault->removeSetAside(currentDate()), 0);
    EXPECT_EQ(contentsOf(copy), first.file);
}

} // namespace
} // namespace wrenly
