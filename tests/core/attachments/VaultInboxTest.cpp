/*
 * Shares sealed items into a vault's inbox and checks what an import makes of them. An item is
 * sealed for the public key in the inbox and its file is named by its id. The import stores the
 * attachment, if there is one, and a note under the same id, and only then deletes the item. What
 * cannot be brought in stays and counts as skipped. The Vault object does not read it again until
 * its file changes, which is why many tests unlock again between two imports. Failing disks,
 * altered files and reused ids show when an import must hold back.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/Chunks.h"
#include "core/attachments/InboxFormat.h"
#include "core/attachments/InboxImport.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MemoryLimit.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace wrenly {
namespace {

using namespace testing;
using namespace std::chrono_literals;

auto imported(std::size_t notes, int skipped) {
    return AllOf(Field("notes", &InboxImport::notes, SizeIs(notes)), Field("skipped", &InboxImport::skipped, skipped));
}

// The stem of an item's file name is its id, which its note and its attachment then take over. A
// name that is no id throws here and fails the test.
Uuid idOf(const Path& item) {
    return Uuid::parse(item.stem().string()).value();
}

struct VaultInboxTest : Test {
    Path shareText(const Path& into) { return InboxCrypto::write("text", "name", vault->ensureInboxKey(), into); }

    /// As anyone with the public key can, under an id that is already the vault's.
    Path shareFileAs(const Uuid& id, ByteView data) {
        // The header promises the length of the data before the chunks follow, so the two have to
        // agree for the item to be sound.
        InboxCrypto::Writer writer(vault->ensureInboxKey(),
                                   {id, InboxCrypto::Header::fileKind, "file", "a/b", std::ssize(data), sampleDate, {}},
                                   inbox);
        splitIntoChunks(data, InboxCrypto::chunkSize, [&](ByteView chunk) { writer.append(chunk); });
        writer.finish();
        return writer.destination();
    }

    /// Imports the item as far as its attachment, which is then whole, and leaves the item there.
    Uuid importOnlyTheAttachment(ByteView data) {
        // The fault hits the .meta file of the note. The attachment's own record ends in .attmeta,
        // which does not contain \".meta\", and so it gets through.
        const Path item = shareFile(data);
        FailingFileSystem disk;
        disk.fail(FailingFileSystem::renaming, ".meta");
        EXPECT_THAT(vault->importInbox(), imported(0, 1));
        return idOf(item);
    }
    Path shareFile(ByteView data, std::string_view type = "a/b") {
        return InboxCrypto::write(data, "file", type, vault->ensureInboxKey(), inbox);
    }
    std::vector<Path> waiting() const { return Vault::inboxItems({inbox}); }

    /// As the next unlock would find it, which has forgotten what failed before.
    void unlockAgain() { vault = Vault::unlock(vault->url(), vault->exportKey()); }

    TemporaryFolder folder;
    std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
    Path inbox = vault->inboxURL();
};

TEST_F(VaultInboxTest, ImportsTheSampleVault) {
    // Works on a copy, because an import deletes the items and would use up the fixture.
    vault = Vault::unlock(copyFixture("vaults/current", folder / "sample"), samplePassword);
    // The vault already has a key pair, so asking for the key must hand out that one and not make
    // another.
    EXPECT_EQ(asText(vault->ensureInboxKey()), contentsOf(vault->inboxURL() / "keys/3eb008340601f790.pub"));

    const InboxImport result = vault->importInbox();
    ASSERT_THAT(result, imported(2, 0));
    EXPECT_EQ(result.notes[0].id, sampleID(31));
    EXPECT_EQ(vault->readNote(sampleID(31)).body, "Call the plumber\n");
    // A shared file gets a note too: its name as the title line, then a link to the attachment,
    // which has the same id as the note.
    EXPECT_EQ(vault->readNote(sampleID(32)).body,
              "scan.bin\n\n[scan.bin](wrenlynotes:attachment/ABCDEF00-0000-4000-8000-000000000032)\n");
    EXPECT_EQ(vault->openAttachment(sampleID(32))->readAll(), patternBytes(65'537));

    const NoteMeta note = vault->readMeta(sampleID(31));
    EXPECT_EQ(note.title, "Call the plumber");
    EXPECT_EQ(note.created, sampleDate);
    EXPECT_EQ(note.folder, Uuid::parse("1B0C5E00-0000-4000-8000-000000000001"));
    EXPECT_EQ(vault->readFolder(Vault::inboxFolderID).name, "Inbox");
    EXPECT_THAT(Vault::inboxItems({vault->inboxURL()}), IsEmpty());
}

TEST_F(VaultInboxTest, MakesOneKeyPairAndIgnoresARenamedOne) {
    const Bytes key = vault->ensureInboxKey();
    const std::string hexID = toHex(InboxCrypto::keyID(key));
    const auto files = filesUnder(inbox / "keys");
    // The .key file sorts before the .pub file. Only the public one is compared by contents, which
    // are the bare key.
    EXPECT_THAT(files, ElementsAre(Key(hexID + ".key"), Pair(hexID + ".pub", asText(key))));
    EXPECT_EQ(vault->ensureInboxKey(), key);
    EXPECT_EQ(filesUnder(inbox / "keys"), files);

    shareText(inbox);
    // The file name has to be the id of the key inside. Under any other name the secret does not
    // count.
    std::filesystem::rename(inbox / "keys" / (hexID + ".key"), inbox / "keys/0000000000000000.key");
    EXPECT_THAT(vault->inboxSecrets(), IsEmpty());
    // Without a usable secret the import counts nothing, not even the item in the vault's own
    // inbox. A vault that has a key would count it as skipped.
    EXPECT_THAT(vault->importInbox(), imported(0, 0));
}

TEST_F(VaultInboxTest, HandsOutTheSmallestOfTwoKeysAndOpensItemsForBoth) {
    const Bytes first = vault->ensureInboxKey();
    shareText(inbox);
    // With the folder out of the way the vault makes a second pair. Copying the first back beside
    // it gives what two machines leave that each made a key before they synchronised.
    std::filesystem::rename(inbox / "keys", folder / "keys");
    const Bytes second = vault->ensureInboxKey();
    shareText(inbox);
    std::filesystem::copy(folder / "keys", inbox / "keys");

    // The choice depends on the key ids alone and not on which pair came first, so that every
    // machine with both pairs picks the same one.
    EXPECT_EQ(vault->ensureInboxKey(), InboxCrypto::keyID(first) < InboxCrypto::keyID(second) ? first : second);
    EXPECT_THAT(vault->importInbox(), imported(2, 0));
}

TEST_F(VaultInboxTest, MakesNoKeyForAVaultThatHasGone) {
    std::filesystem::remove_all(vault->url());
    EXPECT_THROW(vault->ensureInboxKey(), FileError);
    EXPECT_FALSE(std::filesystem::exists(vault->url()));
}

TEST_F(VaultInboxTest, LeavesAndCountsWhatItCannotImport) {
    // Five items count below: the one cut short, the two with a byte too many, the short one and
    // the foreign one in the inbox. The hidden file, the foreign item in the extra folder and the
    // missing folder do not.
    const Path cut = shareFile(patternBytes(70'000));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1);
    for (const Path& extended : {shareFile(patternBytes(70'000)), shareText(inbox)})
        putFile(extended, contentsOf(extended) + '!');
    putFile(inbox / "short.wri", "WRI11234567");
    putFile(inbox / ".hidden.wri", "not counted");
    const Bytes foreignKey = InboxCrypto::newKeyPair().publicKey;
    InboxCrypto::write("counted", "", foreignKey, inbox);
    InboxCrypto::write("not counted", "", foreignKey, folder / "extra");

    // Covers the vault and the extra folder, names and contents, so a deleted item would show, and
    // so would an attachment stored halfway.
    const auto before = filesUnder(folder.path());
    EXPECT_THAT(vault->importInbox({folder / "extra", folder / "missing"}), imported(0, 5));
    EXPECT_EQ(filesUnder(folder.path()), before);
}

TEST_F(VaultInboxTest, ReadsAFailedItemAgainOnlyOnceItsFileHasChangedOrTheVaultIsUnlockedAgain) {
    // Sound up to its end, where it is longer than it promised: an import reads the whole of it before it fails.
    const Path item = shareFile(patternBytes(200'000));
    putFile(item, contentsOf(item) + '!');
    shareText(inbox);
    const Path replacement = folder / "replacement";
    // The changes add up in this order, and each failed import sets the state that the next one is
    // compared with. The first entry is the control: with nothing changed the item must not even
    // be opened.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"its time", [&] { std::filesystem::last_write_time(item, std::filesystem::last_write_time(item) + 1s); }},
        {"its size", [&] { putFile(item, contentsOf(item) + '!'); }},
        {"the file, for a copy of the same size and time",
         [&] {
             // The copy gets the old time back, so that size and time both match. Only the
             // identity of the file itself can give the change away.
             std::filesystem::copy_file(item, replacement);
             std::filesystem::last_write_time(replacement, std::filesystem::last_write_time(item));
             std::filesystem::rename(replacement, item);
         }},
        {"the unlock", [&] { unlockAgain(); }},
    };
    EXPECT_THAT(vault->importInbox(), imported(1, 1));
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        FailingFileSystem disk;
        int opened = 0;
        // Returns 0 for every call and so fails none of them. It only counts how often the item is
        // opened.
        disk.setRule([&](const FailingFileSystem::Call& call) {
            opened += call.operation == FailingFileSystem::opening && call.path.filename() == item.filename() ? 1 : 0;
            return 0;
        });
        // The item is reported as skipped even when it was not read again. Otherwise it would seem
        // to have gone.
        EXPECT_THAT(vault->importInbox(), imported(0, 1));
        EXPECT_EQ(opened > 0, change != "nothing");
        EXPECT_THAT(waiting(), ElementsAre(item));
    }
}

TEST_F(VaultInboxTest, AnItemThatLackedItsKeyHasFailedButOneLeftForAnotherVaultHasNot) {
    // Makes two key pairs for one vault by moving the first aside. Both items are sealed for the
    // second, and then only the first is put back.
    vault->ensureInboxKey();
    std::filesystem::rename(inbox / "keys", folder / "ours");
    const Path item = shareText(inbox);
    const Path elsewhere = shareText(folder / "extra");
    std::filesystem::rename(inbox / "keys", folder / "theirs");
    std::filesystem::rename(folder / "ours", inbox / "keys");
    // Neither item can be opened. The one in the vault's own inbox counts as failed, while the one
    // in the extra folder may be meant for another vault and does not.
    EXPECT_THAT(vault->importInbox({folder / "extra"}), imported(0, 1));

    // Another machine's key pair arrives: the item in the inbox waits for the next unlock, the other does not.
    for (const auto& key : std::filesystem::directory_iterator(folder / "theirs"))
        std::filesystem::copy_file(key.path(), inbox / "keys" / key.path().filename());
    // The item elsewhere was never marked as failed and comes in at once. The one in the inbox is
    // still skipped although its key is there now, since its file has not changed.
    EXPECT_THAT(vault->importInbox({folder / "extra"}), imported(1, 1));
    EXPECT_EQ(vault->readNote(idOf(elsewhere)).body, "text\n");
    EXPECT_THAT(waiting(), ElementsAre(item));

    unlockAgain();
    EXPECT_THAT(vault->importInbox(), imported(1, 0));
    EXPECT_EQ(vault->readNote(idOf(item)).body, "text\n");
}

TEST_F(VaultInboxTest, ImportsTheLongestTextThatCanBeShared) {
    const Bytes key = vault->ensureInboxKey();
    // A shared text travels inside the sealed header. What is left for it is the limit less an
    // encoded header with empty text and the tag, and a single byte more must be refused.
    const std::size_t framing =
        InboxCrypto::encodeHeader({Uuid(), "text", "", "text/plain", 0, sampleDate, ""}).size() + InboxCrypto::tagSize;
    std::string text(InboxCrypto::maxSealedHeaderSize - framing, 'x');
    EXPECT_THROW(InboxCrypto::write(text + 'x', "", key, inbox), InboxCrypto::Failure);
    const Path item = InboxCrypto::write(text, "", key, inbox);

    EXPECT_THAT(vault->importInbox(), imported(1, 0));
    // Compared inside EXPECT_TRUE, so that a failure does not print both long texts.
    EXPECT_TRUE(vault->readNote(idOf(item)).body == text + '\n');
}

TEST_F(VaultInboxTest, AnItemThatComesAgainIsDeletedAndChangesNothing) {
    const Path item = shareText(folder / "extra");
    const std::string bytes = contentsOf(item);
    // The same item now waits in two folders. One import makes one note of it and has to delete
    // both copies.
    putFile(inbox / item.filename(), bytes);
    EXPECT_THAT(vault->importInbox({folder / "extra"}), imported(1, 0));
    EXPECT_THAT(Vault::inboxItems({inbox, folder / "extra"}), IsEmpty());

    vault->writeNote(idOf(item), "edited");
    putFile(inbox / item.filename(), bytes);
    FailingFileSystem disk;
    // Only reading in the notes folder fails. If the import took that for a missing note, it would
    // write the shared text over the edited one.
    disk.setRule([](const FailingFileSystem::Call& call) {
        return call.operation == FailingFileSystem::reading && call.path.parent_path().filename() == "notes" ? EIO : 0;
    });
    EXPECT_THAT(vault->importInbox(), imported(0, 1)) << "a note that cannot be read is still a note";
    disk.fail(FailingFileSystem::syncing, "notes");
    // Without this the item would be skipped as one that failed before, and the check below would
    // pass without trying the new fault.
    unlockAgain();
    // Deleting the item now could lose the text: after a power cut neither the note nor the item
    // might be there.
    EXPECT_THAT(vault->importInbox(), imported(0, 1)) << "the note is not known to be durable";

    disk.heal();
    unlockAgain();
    // Neither imported nor skipped: the note is there already, so the item is simply deleted.
    EXPECT_THAT(vault->importInbox(), imported(0, 0));
    EXPECT_EQ(vault->readNote(idOf(item)).body, "edited");
    EXPECT_THAT(waiting(), IsEmpty());
}

TEST_F(VaultInboxTest, StripsPhotosOnlyWhenAskedAndKeepsWhatDoesNotParse) {
    const Bytes photo = toBytes(asBytes(contentsOf(fixturePath("photos/photo.jpg"))));
    // Each call shares the photo as a new item with an id of its own, so the results do not touch
    // one another.
    const auto stored = [&](std::string_view type) {
        const Path item = shareFile(photo, type);
        vault->importInbox();
        return vault->openAttachment(idOf(item))->readAll();
    };
    EXPECT_EQ(stored("image/jpeg"), photo);
    vault->setStripMetadata(true);
    EXPECT_EQ(stored("image/jpeg"), toBytes(asBytes(contentsOf(fixturePath("photos/bare.jpg")))));
    // JPEG bytes that claim to be a PNG do not parse as one. The file is then stored as it came,
    // and not refused.
    EXPECT_EQ(stored("image/png"), photo);
}

TEST_F(VaultInboxTest, APhotoThatMemoryCannotHoldIsLeftAndTheOthersComeIn) {
#ifdef WRENLY_ADDRESS_SANITIZER
    GTEST_SKIP() << "The sanitizer's allocator ends the program where memory runs out.";
#endif
    // A photo is stripped whole, so it has to fit into memory, which anyone who can share into the vault may exceed.
    constexpr std::size_t size = std::size_t{64} << 20;
    // Begins like a PNG and carries that type, so the import tries to strip it. The whole item is
    // built before the limit is set.
    Bytes photo = toBytes(asBytes("\x89PNG\r\n\x1A\n"));
    append(photo, patternBytes(size));
    const Path large = shareFile(photo, "image/png");
    shareText(inbox);
    vault->setStripMetadata(true);

    const auto importUnderLimit = [&] {
        // A quarter of 64 MiB is 16 MiB, too little for the photo and enough for the text. The
        // limit is local to this function, so the checks run without it.
        const MemoryLimit limit(size / 4);
        return vault->importInbox();
    };
    EXPECT_THAT(importUnderLimit(), imported(1, 1));
    EXPECT_THAT(waiting(), ElementsAre(large));
}

TEST_F(VaultInboxTest, RemakesTheInboxFolderOnlyWhenItsRecordIsLost) {
    const auto nameAfterImport = [&](bool readable) {
        shareText(inbox);
        FailingFileSystem disk;
        if (!readable)
            disk.fail(FailingFileSystem::reading, ".folder");
        EXPECT_THAT(vault->importInbox(), imported(1, 0));
        // The folder's name is read from the record, so the fault has to go first.
        disk.heal();
        return vault->readFolder(Vault::inboxFolderID).name;
    };
    vault->saveFolder({Vault::inboxFolderID, "Renamed", std::nullopt, sampleDate, sampleDate});
    EXPECT_EQ(nameAfterImport(true), "Renamed");
    // A record that cannot be read just now is not lost. The note comes in all the same, and the
    // name that the user chose must survive.
    EXPECT_EQ(nameAfterImport(false), "Renamed");
    // This record can be read but does not open, so nothing is left to keep and the folder is made
    // anew under its standard name.
    putFile(vault->url() / "folders" / (Vault::inboxFolderID.lower() + ".folder"), "damaged");
    EXPECT_EQ(nameAfterImport(true), "Inbox");
}

TEST_F(VaultInboxTest, KeepsTheItemUntilAllOfItIsStoredAndThenCarriesOn) {
    // One round for each kind of file that an import puts in place, so the work stops at each of
    // them in turn.
    for (const char* extension : {".att", ".attmeta", ".folder", ".wrn", ".meta"}) {
        SCOPED_TRACE(extension);
        // The folder record would otherwise be left from the round before. The .folder round needs
        // the import to write it again.
        std::filesystem::remove_all(vault->url() / "folders");
        const Path item = shareFile(patternBytes(10));
        FailingFileSystem disk;
        disk.fail(FailingFileSystem::renaming, extension);
        EXPECT_THAT(vault->importInbox(), imported(0, 1));
        EXPECT_THAT(waiting(), ElementsAre(item));

        disk.heal();
        // The item's file is the same as when it failed, so only a fresh unlock makes the import
        // try it again.
        unlockAgain();
        EXPECT_THAT(vault->importInbox(), imported(1, 0));
        EXPECT_THAT(waiting(), IsEmpty());
        EXPECT_EQ(vault->readMeta(idOf(item)).title, "file");
        EXPECT_EQ(vault->openAttachment(idOf(item))->readAll(), patternBytes(10));
    }
}

/// What a stranger who can write in the folder can do to an attachment, before sharing an item with its id.
struct Tampering {
    std::string name;
    bool removesFile = false;
    bool damagesFile = false;
    bool damagesRecord = false;
    bool removesRecord = false;
};

// Flags that are not named stay false. The last entry does no damage at all, so there the reused
// id alone must be enough to refuse the item.
const Tampering tamperings[] = {
    {.name = "file removed", .removesFile = true},
    {.name = "file damaged", .damagesFile = true},
    {.name = "record damaged", .damagesRecord = true},
    {.name = "record damaged, file removed", .removesFile = true, .damagesRecord = true},
    {.name = "record damaged, file damaged", .damagesFile = true, .damagesRecord = true},
    {.name = "record removed", .removesRecord = true},
    {.name = "nothing", .removesFile = false},
};

void tamper(const Vault& vault, const Uuid& id, const Tampering& how) {
    const Path file = vault.url() / "attachments" / (id.lower() + ".att");
    const Path record = vault.url() / "attachments" / (id.lower() + ".attmeta");
    if (how.damagesFile) {
        std::string bytes = contentsOf(file);
        // Byte 100 lies past the 16 bytes of header and the 24 of nonce, within the sealed data.
        // One flipped bit leaves the length as it was, so only opening the file shows the damage.
        // The file must have more than 100 bytes.
        bytes[100] = static_cast<char>(bytes[100] ^ 1);
        putFile(file, bytes);
    }
    if (how.removesFile)
        std::filesystem::remove(file);
    if (how.damagesRecord)
        putFile(record, std::string(200, 'x'));
    if (how.removesRecord)
        std::filesystem::remove(record);
}

TEST_F(VaultInboxTest, AnItemUnderTheIdOfAnotherAttachmentChangesNothingOfItAndStays) {
    for (const Tampering& how : tamperings) {
        SCOPED_TRACE(how.name);
        // The user's own, and one that an import of another item stored
        const Uuid own =
            vault->addAttachment(patternBytes(70'000), "photo.jpg", "image/jpeg", Uuid::random(), sampleDate).id;
        // This one already has a note under its id, while the user's own above has none. Both must
        // be protected.
        const Uuid byImport = idOf(shareFile(patternBytes(70'000)));
        ASSERT_THAT(vault->importInbox(), imported(1, 0));
        for (const Uuid& id : {own, byImport}) {
            tamper(*vault, id, how);
            const Path item = shareFileAs(id, patternBytes(5));
            // Taken after the tampering: the damaged state itself has to stay as it is, neither
            // repaired nor replaced.
            const auto before = filesUnder(vault->url() / "attachments");
            EXPECT_THAT(vault->importInbox(), imported(0, 1));
            EXPECT_EQ(filesUnder(vault->url() / "attachments"), before);
            EXPECT_TRUE(std::filesystem::exists(item));
            // The refused item would otherwise still be waiting in the next round and spoil its
            // counts.
            std::filesystem::remove(item);
        }
    }
}

TEST_F(VaultInboxTest, CompletesAnAttachmentThatAnImportOfTheSameItemBegan) {
    for (const Tampering& how : tamperings) {
        if (how.damagesRecord && (how.removesFile || how.damagesFile))
            continue; // Nothing is left to show whose they were.
        SCOPED_TRACE(how.name);
        const Uuid id = importOnlyTheAttachment(patternBytes(70'000));
        // Kept from before the tampering. In the round that removes the record, the import has to
        // make an equal one again from the item alone.
        const AttachmentMeta record = vault->attachmentMeta(id);
        tamper(*vault, id, how);
        unlockAgain();

        // Unlike a foreign item under the same id, this is the one that began the attachment, so
        // it may finish or replace it, and then it goes.
        EXPECT_THAT(vault->importInbox(), imported(1, 0));
        EXPECT_THAT(waiting(), IsEmpty());
        EXPECT_EQ(vault->attachmentMeta(id), record);
        EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(70'000));
    }
}

/// Two machines may import one item each on its own copy of the folder, and a sync service then keep either
/// machine's copy of each file.
TEST_F(VaultInboxTest, TwoMachinesThatImportOneItemWriteFilesThatOpenTogether) {
    // Shared once and copied with the whole vault, so both machines import the very same item.
    const Uuid id = idOf(shareFile(patternBytes(70'000)));
    std::array<Path, 2> attachments;
    for (std::size_t machine : {0, 1}) {
        const Path copy = folder / std::to_string(machine);
        std::filesystem::copy(vault->url(), copy, std::filesystem::copy_options::recursive);
        EXPECT_THAT(Vault::unlock(copy, vault->exportKey())->importInbox(), imported(1, 0));
        attachments[machine] = copy / "attachments";
    }
    const std::string file = id.lower() + ".att";
    const std::string record = id.lower() + ".attmeta";
    // The original vault has imported nothing, so it may have no folder for attachments yet.
    createFolder(vault->url() / "attachments");
    // Round 0 takes the file from machine 0 and the record from machine 1, and round 1 the other
    // way round. The mixed pairs open only if both machines sealed the file with the same key, so
    // an import cannot pick a random one.
    for (std::size_t fileFrom : {0, 1}) {
        std::filesystem::copy_file(attachments[fileFrom] / file, vault->url() / "attachments" / file,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(attachments[1 - fileFrom] / record, vault->url() / "attachments" / record,
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(70'000)) << "the file from machine " << fileFrom;
    }
}

TEST_F(VaultInboxTest, LetsAnItemWhoseNoteIsThereGoOnlyOnceTheAttachmentThatTheNoteLinksOpens) {
    const Uuid id = idOf(shareFile(patternBytes(10)));
    {
        FailingFileSystem disk;
        disk.fail(FailingFileSystem::removing, ".wri");
        // One item counts on both sides here: its note was imported, but the item could not be
        // deleted and so was left.
        EXPECT_THAT(vault->importInbox(), imported(1, 1));
    }
    const std::string body = vault->readNote(id).body;
    const Path file = vault->url() / "attachments" / (id.lower() + ".att");
    const std::string bytes = contentsOf(file);
    removeFile(file);

    // Nothing is written under the id of a note that is there: a sync service may bring the file later.
    unlockAgain();
    // The note is there, but the attachment that it links is not. The item may hold the last copy
    // of the contents, so it must neither go nor be unpacked again.
    EXPECT_THAT(vault->importInbox(), imported(0, 1));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THAT(waiting(), SizeIs(1));

    putFile(file, bytes);
    unlockAgain();
    // Now that the attachment opens, the item has nothing more to give and is deleted, without a
    // second note.
    EXPECT_THAT(vault->importInbox(), imported(0, 0));
    EXPECT_EQ(vault->readNote(id).body, body);
    EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(10));
    EXPECT_THAT(waiting(), IsEmpty());
}

/// What the user has under an attachment's id, and what is done to its files before an item with that id comes.
TEST_F(VaultInboxTest, AnItemNeverTakesTheIdOfAnAttachmentThatANoteLinks) {
    const Path attachments = vault->url() / "attachments";
    const auto removePair = [&](const Uuid& id) {
        std::filesystem::remove(attachments / (id.lower() + ".att"));
        std::filesystem::remove(attachments / (id.lower() + ".attmeta"));
    };
    // Renames both files the way a sync service names the losing side of a conflict. Under the
    // plain id nothing is left, so the id looks free.
    const auto setPairAside = [&](const Uuid& id) {
        for (const std::string extension : {".att", ".attmeta"})
            std::filesystem::rename(attachments / (id.lower() + extension),
                                    attachments / (id.lower() + ".sync-conflict-20250101-000000-ABCDEFG" + extension));
    };
    // The user's attachment, linked from a note of the user's
    const auto usersAttachment = [&] {
        const AttachmentMeta meta =
            vault->addAttachment(patternBytes(70'000), "photo.jpg", "image/jpeg", Uuid::random(), sampleDate);
        vault->writeNote(Uuid::random(), "Look: " + AttachmentFormat::markdown(meta) + '\n');
        return meta.id;
    };
    // An attachment imported with its note, which the user then edited
    const auto importedAndEdited = [&] {
        const Uuid id = idOf(shareFile(patternBytes(70'000)));
        EXPECT_THAT(vault->importInbox(), imported(1, 0));
        vault->writeNote(id, vault->readNote(id).body + "Edited\n");
        return id;
    };
    const std::vector<std::tuple<std::string, std::function<Uuid()>, std::function<void(const Uuid&)>>> cases{
        {"the user's, removed", usersAttachment, removePair},
        {"the user's, set aside", usersAttachment, setPairAside},
        {"imported and edited, removed", importedAndEdited, removePair},
        {"imported and edited, set aside", importedAndEdited, setPairAside},
    };
    // Rounds with the pair removed have only the link in a note to show that the id is taken.
    // Rounds with it set aside also have the renamed files.
    for (const auto& [name, make, change] : cases) {
        SCOPED_TRACE(name);
        const Uuid id = make();
        change(id);
        const Path item = shareFileAs(id, patternBytes(5));
        // Covers the whole vault, so the item itself has to stay and no new note, record or folder
        // may appear.
        const auto before = filesUnder(vault->url());

        EXPECT_THAT(vault->importInbox(), imported(0, 1));
        EXPECT_EQ(filesUnder(vault->url()), before);
        std::filesystem::remove(item);

        // What a sync service set aside goes back in place, and the clean-up then keeps it.
        VaultSnapshot passedOver;
        vault->settleSetAside("Study", passedOver);
        // The date lies an hour ahead, so that what was set aside just now does not escape the
        // clean-up by being recent.
        vault->removeSetAside(currentDate() + 1h);
        // Goes by the end of the case's name, so renaming a case can silently drop this check. A
        // pair that was removed has nothing to come back from.
        if (name.ends_with("set aside")) {
            EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(70'000));
        }
    }
}

/// A note that is missing proves nothing: one who can write to the folder may take its text away while the item comes,
/// and put it back afterwards.
TEST_F(VaultInboxTest, AnItemNeverTakesTheIdOfAnAttachmentSetAsideWhileItsNoteIsAway) {
    const Path attachments = vault->url() / "attachments";
    const AttachmentMeta meta =
        vault->addAttachment(patternBytes(70'000), "photo.jpg", "image/jpeg", Uuid::random(), sampleDate);
    const Uuid note = Uuid::random();
    vault->writeNote(note, "Look: " + AttachmentFormat::markdown(meta) + '\n');
    for (const std::string extension : {".att", ".attmeta"})
        std::filesystem::rename(attachments / (meta.id.lower() + extension),
                                attachments / (meta.id.lower() + ".sync-conflict-20250101-000000-ABCDEFG" + extension));
    const Path text = vault->url() / "notes" / (note.lower() + ".wrn");
    const Path away = folder / "away.wrn";
    // Only the text leaves the vault, and with it the link. What still speaks for the attachment
    // is the pair of files that was set aside.
    std::filesystem::rename(text, away);
    const Path item = shareFileAs(meta.id, patternBytes(5));
    const auto before = filesUnder(vault->url());

    // If the item took the id now, its five bytes would stand where the photo belongs once the
    // note is back.
    EXPECT_THAT(vault->importInbox(), imported(0, 1));
    EXPECT_EQ(filesUnder(vault->url()), before);
    std::filesystem::remove(item);

    // With its text back the note links the attachment again, and the pair must return to its
    // plain names with the old contents and the old name.
    std::filesystem::rename(away, text);
    VaultSnapshot passedOver;
    vault->settleSetAside("Study", passedOver);
    vault->removeSetAside(currentDate() + 1h);
    EXPECT_EQ(vault->openAttachment(meta.id)->readAll(), patternBytes(70'000));
    EXPECT_EQ(vault->attachmentMeta(meta.id).name, "photo.jpg");
}

TEST_F(VaultInboxTest, AnItemSentAgainDoesNotRewriteTheAttachmentOfItsNote) {
    const Path item = shareFile(patternBytes(70'000));
    const std::string sent = contentsOf(item);
    ASSERT_THAT(vault->importInbox(), imported(1, 0));
    const Path file = vault->url() / "attachments" / (idOf(item).lower() + ".att");
    std::string damaged = contentsOf(file);
    // One flipped bit in the sealed part of the first chunk, so the attachment no longer opens
    // though its length is right.
    damaged[100] = static_cast<char>(damaged[100] ^ 1);
    putFile(file, damaged);

    // The same id and one-time key, which only its sender has
    putFile(item, sent);
    // The item could supply the right contents, yet the damaged file stays as it is, because a
    // note with this id exists. The item waits, so nothing is lost.
    EXPECT_THAT(vault->importInbox(), imported(0, 1));
    EXPECT_EQ(contentsOf(file), damaged);
    EXPECT_THAT(waiting(), ElementsAre(item));
}

TEST_F(VaultInboxTest, ANoteThatDoesNotOpenLinksNothing) {
    vault->writeNote(Uuid::random(), "A note");
    // A file and a folder that have the names of notes but are none. A clean-up must stop at an
    // unreadable note, since links may be hidden in it. If an import did so too, one such file
    // would block every shared attachment.
    putFile(vault->url() / "notes" / (Uuid::random().lower() + ".wrn"), "planted");
    createFolder(vault->url() / "notes" / (Uuid::random().lower() + ".wrn"));
    const Uuid id = idOf(shareFile(patternBytes(10)));

    EXPECT_THAT(vault->importInbox(), imported(1, 0));
    EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(10));
}

/// Nothing that the program writes, and so nothing of the user's, though each takes the name.
TEST_F(VaultInboxTest, PutsAsideWhatIsPlantedWhereTheAttachmentGoes) {
    const Path outside = folder / "outside";
    // The target of the folder link. The file in it shows at the end whether the import replaced
    // the link itself or went through it.
    createFolder(outside);
    putFile(outside / "kept", "another program's");
    const std::vector<std::pair<std::string, std::function<void(const Path&)>>> plants{
        {"a link to nothing", [](const Path& at) { std::filesystem::create_symlink("nowhere", at); }},
        {"a link to a folder", [&](const Path& at) { std::filesystem::create_directory_symlink(outside, at); }},
        {"a pipe", [](const Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a folder",
         [](const Path& at) {
             createFolder(at);
             putFile(at / "inside", "planted");
         }},
    };
    createFolder(vault->url() / "attachments");
    for (const auto& [plant, make] : plants) {
        // Each plant is tried in the place of the record and in that of the contents, always
        // before the import writes either.
        for (const std::string extension : {".attmeta", ".att"}) {
            SCOPED_TRACE(Message() << plant << " at " << extension);
            const Uuid id = idOf(shareFile(patternBytes(10)));
            make(vault->url() / "attachments" / (id.lower() + extension));

            EXPECT_THAT(vault->importInbox(), imported(1, 0));
            EXPECT_EQ(vault->openAttachment(id)->readAll(), patternBytes(10));
        }
    }
    EXPECT_EQ(contentsOf(outside / "kept"), "another program's");
}

TEST_F(VaultInboxTest, ACleanUpThatOverlapsAnImportSparesItsAttachment) {
    // An hour ahead, so that the attachment is old enough to collect and its age cannot be what
    // spares it.
    const Date later = currentDate() + std::chrono::hours(1);
    const Uuid id = idOf(shareFile(patternBytes(10)));
    // Stays empty, like a set gathered just before the import began: it cannot know of the link
    // that the import adds.
    const UuidSet referencedBeforeTheImport;
    FailingFileSystem disk;
    // Stops the import once the attachment is stored and before its note is, when nothing links it
    // yet.
    disk.fail(FailingFileSystem::renaming, ".wrn");
    EXPECT_THAT(vault->importInbox(), imported(0, 1));
    // By the set and the date this attachment would be garbage. It has to be spared all the same,
    // because its item still waits to be finished.
    EXPECT_EQ(vault->collectGarbage(referencedBeforeTheImport, later), 0);

    disk.heal();
    unlockAgain();
    EXPECT_THAT(vault->importInbox(), imported(1, 0));
    // The item has gone by now, but a note under the attachment's own id links it. That must count
    // even though the set is out of date.
    EXPECT_EQ(vault->collectGarbage(referencedBeforeTheImport, later), 0);

    // The note is still there, but its text has no link any more. The attachment is then ordinary
    // garbage and goes, which shows that the two zeros above were no accident.
    vault->writeNote(id, "The link is gone.");
    EXPECT_EQ(vault->collectGarbage({}, later), 1);
}

} // namespace
} // namespace wrenly
