/*
 * Checks the vault as a whole: creating, unlocking, its header, its settings and password changes,
 * and the bounds on file sizes and on the cost of key derivation. FailingFileSystem makes chosen
 * file operations fail or watches them while it is in scope, so its place in a test decides which
 * calls it affects. Many tests list the files before and after a refused operation, since a
 * refusal must leave nothing behind. Tests with two handles on one vault show that a handle's own
 * copy of the header may be out of date when it writes.
 */
#include "core/attachments/AttachmentMeta.h"
#include "core/attachments/InboxCrypto.h"
#include "core/vault/Coding.h"
#include "tests/core/vault/VaultFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <set>

namespace wrenly {
namespace {

using namespace testing;
using VaultTest = VaultFixture;

/// How often `secret` lies in the 256 KiB of stack below the caller, where calls that have returned leave what they
/// held. Read through the kernel, since that memory belongs to no object.
[[gnu::noinline]] int timesBelowCaller(ByteView secret) {
    constexpr std::size_t page = 4096;
    const char here = 0;
    // The address is rounded down to the start of its page, so the window begins just below this
    // frame's page. An address of 20,000 gives 16,384, and the 64 pages below that are read.
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(&here) / page * page;
    // A buffer of this size lies on the heap, so the copy does not add to the stack being
    // searched.
    std::string stack(64 * page, '\0');
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    // Page by page, since the lowest ones may not be mapped yet.
    for (std::size_t at = 0; at < stack.size(); at += page) {
        // An unmapped page cannot be read and is taken as zeros. The pages stay in order in the
        // buffer, so a secret that crosses from one into the next is still found.
        if (::pread(memory, stack.data() + at, page, static_cast<off_t>(top - stack.size() + at)) < 0)
            std::fill_n(stack.data() + at, page, '\0');
    }
    ::close(memory);
    int times = 0;
    // The search goes on one byte after each find, so overlapping occurrences count as well.
    for (auto at = stack.find(asText(secret)); at != std::string::npos; at = stack.find(asText(secret), at + 1))
        ++times;
    return times;
}

TEST_F(VaultTest, ReadsAVaultWrittenElsewhere) {
    openSample("current");
    EXPECT_EQ(vault->header().hint, "a stable");
    EXPECT_EQ(vault->storage(), VaultStorage::shared);
    // The header comes out byte for byte as it was read, so nothing in it was dropped or put in
    // another form.
    EXPECT_EQ(coding::encode(vault->header()), contentsOf(at / "vault.json"));
    EXPECT_FALSE(vault->migrateIfNeeded());
    EXPECT_THAT(vault->loadFolders(),
                UnorderedElementsAre(FolderMeta{sampleID(1), "Work", {}, sampleDate, sampleDate},
                                     FolderMeta{sampleID(2), "Plans", sampleID(1), sampleDate, sampleDate}));
    EXPECT_THAT(vault->loadNotes(),
                UnorderedElementsAre(NoteMeta{sampleID(11), "Grüße 🌿", true, sampleDate, sampleDate, {}},
                                     NoteMeta{sampleID(12), "Files", false, sampleDate, sampleDate, sampleID(2)}));
    EXPECT_EQ(vault->readNote(sampleID(11)).body, "# Grüße 🌿\n\n- [x] milk\n");
    // Unlocking, loading and the declined migration have changed no file of the sample.
    EXPECT_EQ(filesUnder(at), filesUnder(fixturePath("vaults/current")));
    EXPECT_THAT([&] { Vault::unlock(at, "correct horse ba\u0308ttery"); }, raises(VaultError::wrongPassword));
}

TEST_F(VaultTest, OpensWithItsPasswordOrItsKeyOnly) {
    const SecretBytes key = vault->exportKey();
    EXPECT_EQ(Vault::unlock(at, testPassword)->exportKey(), key);
    EXPECT_EQ(Vault::unlock(at, key)->exportKey(), key);
    EXPECT_THAT([&] { Vault::unlock(at, ""); }, raises(VaultError::wrongPassword));
    // A key that is empty, one byte short or simply another key gives the same error.
    for (const SecretBytes& wrong : {SecretBytes(), toSecret(ByteView(key).first(31)), crypto::randomKey()})
        EXPECT_THAT([&] { Vault::unlock(at, wrong); }, raises(VaultError::wrongKey));

    // The password still unwraps the right key, but the key no longer agrees with the check value,
    // which here comes from another vault. The header contradicts itself, so the error is not
    // wrongPassword.
    editHeader(toBase64(vault->header().keyCheck), toBase64(createTestVault(folder / "other")->header().keyCheck));
    EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(VaultError::corrupted));
}

TEST_F(VaultTest, NeverCreatesOverAnotherVault) {
    const auto before = filesUnder(at);
    EXPECT_THAT([&] { createTestVault(at); }, raises(VaultError::alreadyExists));

    FailingFileSystem disk;
    // If it cannot be found out whether a header is there, the place counts as taken.
    disk.fail(FailingFileSystem::examining, "vault.json");
    EXPECT_THAT([&] { createTestVault(at); }, raises(VaultError::alreadyExists));
    EXPECT_EQ(filesUnder(at), before);
}

/// Every path below `root`, folders included.
std::set<std::string> entriesUnder(const Path& root) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.insert(entry.path().lexically_relative(root));
    return entries;
}

TEST_F(VaultTest, ARefusedCreateLeavesNothingThatItMade) {
    const auto failSyncsOnceTheHeaderIsInPlace = [](FailingFileSystem& disk) {
        // The rule is mutable to remember the rename: syncs before it succeed and those after it
        // fail with EIO. Returning 0 lets a call through.
        disk.setRule([renamed = false](const FailingFileSystem::Call& call) mutable {
            renamed =
                renamed || (call.operation == FailingFileSystem::renaming && call.path.filename() == "vault.json");
            return renamed && call.operation == FailingFileSystem::syncing ? EIO : 0;
        });
    };
    const struct {
        const char* fault;
        std::string hint;
        std::function<void(FailingFileSystem&)> setUp;
    } cases[] = {
        {"a hint too long", std::string(VaultHeader::maxFileSize, 'h'), [](FailingFileSystem&) {}},
        {"a subfolder not made", "", [](FailingFileSystem& disk) { disk.fail(FailingFileSystem::creating, "/notes"); }},
        {"a header not written", "", [](FailingFileSystem& disk) { disk.failWrites(); }},
        {"a header not renamed", "",
         [](FailingFileSystem& disk) { disk.fail(FailingFileSystem::renaming, "vault.json"); }},
        {"a header in place but not durable", "", failSyncsOnceTheHeaderIsInPlace},
    };
    // The user's own empty folder and a folder that holds other things stay as they were.
    int tries = 0;
    // The targets differ in what exists already: nothing on the way, an empty folder, a folder
    // with a file in it, and a new folder inside that one.
    for (const char* target : {"made/on/the/way", "empty", "holds", "holds/Vault"}) {
        for (const auto& [fault, hint, setUp] : cases) {
            // Every combination has its own root, so nothing left by one can hide or cause a
            // failure in the next.
            const Path root = folder / std::to_string(++tries);
            std::filesystem::create_directories(root / "empty");
            std::filesystem::create_directories(root / "holds");
            putFile(root / "holds/letter.txt", "Dear");
            // Folders are compared as well as files, because a leftover empty folder would not
            // show in a list of files.
            const auto before = entriesUnder(root);
            {
                // The inner block ends the faults before the folder is listed again.
                FailingFileSystem disk;
                setUp(disk);
                // The refusals are of different types, so their common base is expected here.
                EXPECT_THROW(
                    Vault::create(root / target, testPassword, hint, VaultStorage::local, KDFParams::fastForTesting()),
                    std::runtime_error)
                    << fault << " at " << target;
            }
            EXPECT_EQ(entriesUnder(root), before) << fault << " at " << target;
        }
    }

    // Another writer's file keeps the folders that lead to it.
    FailingFileSystem disk;
    const Path other = folder / "raced/Vault/notes/other";
    // At the first write another file appears in the new notes folder, and then the write fails
    // for lack of room. Clearing up may take away only what this create made, so the folders
    // around that file have to stay.
    disk.setRule([&](const FailingFileSystem::Call& call) {
        if (call.operation != FailingFileSystem::writing)
            return 0;
        putFile(other, "theirs");
        return ENOSPC;
    });
    EXPECT_THROW(createTestVault(folder / "raced/Vault"), FileError);
    EXPECT_EQ(contentsOf(other), "theirs");
}

TEST_F(VaultTest, ACreateThatLosesTheRaceLeavesTheOtherVaultWhole) {
    // Another create at the same place finds the folders that this one made, and puts its header there during this
    // one's derivation. That vault is then whole, with its empty notes folder, and this create is refused.
    const Path raced = folder / "raced/Vault";
    const Path winner = folder / "winner";
    // The winning vault is made before the rule is set, so its own creation is not disturbed.
    createTestVault(winner);
    FailingFileSystem disk;
    disk.setRule([&](const FailingFileSystem::Call& call) {
        // The other header arrives at the moment this create lists the target folder. The check
        // for an existing header makes that happen once, and returning 0 lets the listing go on.
        if (call.operation == FailingFileSystem::listing && call.path == raced &&
            !std::filesystem::exists(raced / "vault.json"))
            std::filesystem::copy_file(winner / "vault.json", raced / "vault.json");
        return 0;
    });
    EXPECT_THAT([&] { createTestVault(raced); }, raises(VaultError::alreadyExists));
    // This create made the notes folder, but it now belongs to a whole vault, so it is not cleared
    // away.
    EXPECT_TRUE(std::filesystem::is_directory(raced / "notes"));
}

TEST_F(VaultTest, TellsWhatIsWrongWithAHeader) {
    // The version 18446744073709551620 is 2 to the power of 64 plus 4 and would pass for 4 if it
    // wrapped. A memory limit of 9223372036854775807 is the highest signed 64-bit number, so
    // multiplying it by the passes would overflow, and 1073741825 is one byte above the allowed
    // gibibyte. AAAA adds three bytes to the salt. An empty wrapped key cannot be told from a
    // wrong password.
    const struct {
        const char* from;
        const char* to;
        VaultError::Kind kind;
    } cases[] = {
        {"{", "", VaultError::notAVault},
        {"wrenlynotes-vault", "other-vault", VaultError::notAVault},
        {"\"hint\"", "\"tip\"", VaultError::notAVault},
        {"\"local\"", "\"cloud\"", VaultError::notAVault},
        {"\"version\": 4", "\"version\": 18446744073709551620", VaultError::notAVault},
        {"\"version\": 4", "\"version\": 5", VaultError::unsupportedFormat},
        {"argon2id13", "argon2id", VaultError::unsupportedFormat},
        {"\"opsLimit\": 2", "\"opsLimit\": 0", VaultError::keyDerivationFailed},
        {"8388608", "-1", VaultError::keyDerivationFailed},
        {"8388608", "9223372036854775807", VaultError::derivationTooCostly},
        {"8388608", "1073741825", VaultError::derivationTooCostly},
        {"\"opsLimit\": 2", "\"opsLimit\": 4294967295", VaultError::derivationTooCostly},
        {"\"salt\": \"", "\"salt\": \"AAAA", VaultError::keyDerivationFailed},
        {"\"wrappedKey\": \"", "\"wrappedKey\": \"\", \"was\": \"", VaultError::wrongPassword},
    };
    const std::string sound = contentsOf(at / "vault.json");
    for (const auto& [from, to, kind] : cases) {
        // Only the first match in the file is replaced.
        editHeader(from, to);
        EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(kind)) << to;
        // The sound header is put back so that the next case differs from it in one place only.
        putFile(at / "vault.json", sound);
    }
    EXPECT_THAT([&] { Vault::readHeader(folder.path()); }, raises(VaultError::notAVault));
}

// The key hashed from the password opens the vault key to anyone who has the header.
TEST_F(VaultTest, LeavesNoKeyOnTheStackOfTheThreadThatUnlocks) {
    // The expected key is derived on this same thread, so this call is under test too. The search
    // covers only the stack below this function, not its own variables.
    const SecretBytes wrapping = deriveWrappingKey(testPassword, vault->header().kdf);
    EXPECT_EQ(timesBelowCaller(wrapping), 0);
    // Unlocking derives the wrapping key again and uncovers the vault key, so both are looked for
    // afterwards. The vault itself is gone at the end of this statement.
    const SecretBytes key = Vault::unlock(at, testPassword)->exportKey();
    EXPECT_EQ(timesBelowCaller(wrapping), 0);
    EXPECT_EQ(timesBelowCaller(key), 0);
}

TEST_F(VaultTest, OpensAVaultMadeWithTheCostliestSettingsThatItAllows) {
    KDFParams sensitive = KDFParams::fastForTesting();
    sensitive.opsLimit = 4;
    // 4 passes over 1 GiB make 2 to the power of 32 bytes of work, the most that is allowed.
    sensitive.memLimit = std::int64_t{1} << 30;
    const Path costly = folder / "costly";
    Vault::create(costly, testPassword, "", VaultStorage::local, sensitive);
    EXPECT_NO_THROW(Vault::unlock(costly, testPassword));

    // The same work over the least memory passes the bound (and fails on the salt, unhashed); one pass more does not.
    KDFParams spread = sensitive;
    spread.memLimit = 8192;
    // 2 to the power of 32 over 8,192 bytes gives 524,288 passes.
    spread.opsLimit = sensitive.opsLimit * sensitive.memLimit / spread.memLimit;
    spread.salt.pop_back();
    EXPECT_THAT([&] { deriveWrappingKey(testPassword, spread); }, raises(VaultError::keyDerivationFailed));
    ++spread.opsLimit;
    // The salt is still too short, yet the cost is what gets reported, so the cost is checked
    // first and an excessive request does no hashing.
    EXPECT_THAT([&] { deriveWrappingKey(testPassword, spread); }, raises(VaultError::derivationTooCostly));
}

TEST_F(VaultTest, RefusesAsDamagedAFileLongerThanAnyItWritesAndReadsNoFurther) {
    const NoteMeta note = addNote(*vault, "Groceries");
    const NoteRevision written = vault->readNote(note.id).revision;
    vault->saveFolder({Vault::inboxFolderID, "Inbox", {}, sampleDate, sampleDate});
    const Uuid attachment =
        vault->addAttachment(asBytes("scan"), "scan.bin", "text/plain", Uuid::random(), sampleDate).id;
    const std::string keyID = toHex(InboxCrypto::keyID(vault->ensureInboxKey()));

    // Each row has a file, the longest size that it may have and the calls that read it. Where one
    // record is asked for, an overlong file is an error; a listing leaves the item out or falls
    // back on the text for a title. The last row has to stay last, since it turns the header into
    // version 1 and removes metadata that rows above read.
    const struct {
        Path file;
        std::size_t limit;
        std::function<void()> read;
    } cases[] = {
        {at / "vault.json", VaultHeader::maxFileSize,
         [&] { EXPECT_THAT([&] { Vault::readHeader(at); }, raises(VaultError::notAVault)); }},
        {fileOf(items::noteMeta, note.id), items::noteMeta.maxSize,
         [&] {
             EXPECT_THAT([&] { vault->readMeta(note.id); }, raises(VaultError::corrupted));
             EXPECT_THAT(vault->loadNotes(), ElementsAre(Field(&NoteMeta::title, "Groceries")));
         }},
        {fileOf(items::noteBody, note.id), items::noteBody.maxSize,
         [&] {
             EXPECT_THAT([&] { vault->readNote(note.id); }, raises(VaultError::corrupted));
             // The predicate accepts anything, so only the size can be the reason for the refusal.
             EXPECT_THAT([&] { vault->bodyMatches(note.id, [](std::string_view) { return true; }); },
                         raises(VaultError::corrupted));
             // A revision is still given for an overlong text, but not the old one, so the change
             // does not go unnoticed.
             EXPECT_NE(vault->currentRevision(note.id).value(), written);
         }},
        {fileOf(items::folder, Vault::inboxFolderID), items::folder.maxSize,
         [&] {
             EXPECT_THAT([&] { vault->readFolder(Vault::inboxFolderID); }, raises(VaultError::corrupted));
             EXPECT_THAT(vault->loadFolders(), IsEmpty());
         }},
        {fileOf(items::attachmentMeta, attachment), items::attachmentMeta.maxSize,
         [&] {
             EXPECT_THAT([&] { vault->attachmentMeta(attachment); }, raises(VaultError::corrupted));
             EXPECT_THAT(vault->loadAttachments(), IsEmpty());
         }},
        {at / "inbox/keys" / (keyID + ".key"), items::maxInboxKeySize,
         [&] { EXPECT_THAT(vault->inboxSecrets(), IsEmpty()); }},
        {at / "index.wrn", items::maxNoteListSize,
         [&] {
             editHeader("\"version\": 4", "\"version\": 1");
             std::filesystem::remove(fileOf(items::noteMeta, note.id)); // Only then is the list read.
             EXPECT_THAT([&] { Vault::unlock(at, testPassword)->migrateIfNeeded(); },
                         raises(VaultError::migrationFailed));
         }},
    };
    for (const auto& [file, limit, read] : cases) {
        // This vault has no index.wrn, so that file starts out empty and is made here, as
        // resize_file needs a file that exists.
        const std::string sound = std::filesystem::exists(file) ? contentsOf(file) : "";
        putFile(file, sound);
        // 1 shifted by 32 makes 4 GiB, far above every limit in the table, and the added part
        // reads as zeros.
        std::filesystem::resize_file(file, std::uintmax_t(1) << 32); // Sparse: it takes no room on the disk.
        // Set up after the file has been prepared, so that it measures the reads of the vault
        // alone.
        const FailingFileSystem disk;
        read();
        // One byte beyond the limit is enough to tell that a file is too long.
        EXPECT_LE(disk.largestRead(), limit + 1) << file;
        putFile(file, sound);
    }
}

TEST_F(VaultTest, WritesNoFileLongerThanItReads) {
    // As much as a one-line field holds, of what is longest in JSON.
    const std::string typed(32'767, '\x01');
    const KDFParams kdf = KDFParams::fastForTesting();
    Vault::create(folder / "typed", testPassword, typed, VaultStorage::local, kdf);
    EXPECT_EQ(Vault::readHeader(folder / "typed").hint, typed);
    const FolderMeta named{Uuid::random(), typed, {}, sampleDate, sampleDate};
    vault->saveFolder(named);
    EXPECT_EQ(vault->readFolder(named.id), named);

    const auto before = filesUnder(at);
    // The hint alone is as long as the whole file may be, so with the rest of the header it cannot
    // fit.
    const std::string hint(VaultHeader::maxFileSize, 'h');
    EXPECT_THAT([&] { Vault::create(folder / "long", testPassword, hint, VaultStorage::local, kdf); },
                raises(VaultError::hintTooLong));
    EXPECT_FALSE(Vault::exists(folder / "long"));
    EXPECT_THAT([&] { vault->changePassword(testPassword, "new", hint, kdf); }, raises(VaultError::hintTooLong));
    // The refused change has not reached the header held in memory either.
    EXPECT_EQ(vault->header().hint, "");
    const FolderMeta longName{Uuid::random(), std::string(items::folder.maxSize, 'f'), {}, sampleDate, sampleDate};
    EXPECT_THAT([&] { vault->saveFolder(longName); }, raises(VaultError::nameTooLong));
    const std::string fileName(items::attachmentMeta.maxSize, 'a');
    EXPECT_THAT([&] { vault->addAttachment(asBytes("scan"), fileName, "text/plain", Uuid::random(), sampleDate); },
                raises(VaultError::nameTooLong));
    // None of the refusals has left a file, not even the content of the attachment whose name was
    // too long.
    EXPECT_EQ(filesUnder(at), before);
}

TEST_F(VaultTest, APasswordChangeRewrapsTheKeyAndKeepsWhatWasSetElsewhere) {
    const auto elsewhere = Vault::unlock(at, testPassword);
    // The first handle read its header before this, so its copy still has the old setting when it
    // changes the password.
    elsewhere->setStripMetadata(false);
    const KDFParams kdf = KDFParams::fastForTesting();
    EXPECT_THAT([&] { vault->changePassword("wrong", "new", "", kdf); }, raises(VaultError::wrongPassword));
    vault->changePassword(testPassword, "new", "a hint", kdf);
    // Now the other handle is the one that is behind: its header dates from before the new
    // password, and writing that back would undo the change.
    elsewhere->setStorage(VaultStorage::shared);

    EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(VaultError::wrongPassword));
    const auto reopened = Vault::unlock(at, "new");
    // Only the wrapping of the vault key has changed, so the records stay readable without being
    // sealed again.
    EXPECT_EQ(reopened->exportKey(), vault->exportKey());
    EXPECT_EQ(reopened->header(), elsewhere->header());
    EXPECT_EQ(reopened->header().kdf, kdf);
    EXPECT_EQ(reopened->header().hint, "a hint");
    EXPECT_EQ(reopened->header().stripMetadata, false);
}

TEST_F(VaultTest, APasswordChangeLeavesAnotherVaultsHeaderAlone) {
    createTestVault(folder / "other");
    const std::string foreign = contentsOf(folder / "other/vault.json");
    // The other vault was created with the same test password, so the password alone would open
    // this header. It has to be refused because the key inside is not this vault's key.
    putFile(at / "vault.json", foreign);
    EXPECT_THAT([&] { vault->changePassword(testPassword, "new", "", KDFParams::fastForTesting()); },
                raises(VaultError::wrongPassword));
    EXPECT_EQ(contentsOf(at / "vault.json"), foreign);
}

TEST_F(VaultTest, ASettingMadeDuringAPasswordChangeSurvivesIt) {
    auto change = std::async(std::launch::async,
                             [&] { vault->changePassword(testPassword, "new", "", KDFParams::fastForTesting()); });
    // The value is flipped and written at least once, and then until the password change is done,
    // so that writes fall before, during and after its own write of the header.
    bool strip = false;
    do {
        strip = !strip;
        vault->setStripMetadata(strip);
        // A setting shows at once on the handle that made it, even while the other thread is at
        // work.
        EXPECT_EQ(vault->header().stripMetadata, strip);
    } while (change.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    // This passes on an exception from the other thread, which would otherwise go unseen.
    change.get();
    // The header is read again from the disk and must have both the new password and the last
    // setting written.
    EXPECT_EQ(Vault::unlock(at, "new")->header().stripMetadata, strip);
}

TEST_F(VaultTest, ASettingThatWasNotWrittenDoesNotShow) {
    FailingFileSystem disk;
    disk.failWrites();
    EXPECT_THROW(vault->setStorage(VaultStorage::shared), FileError);
    // The value in memory changes only after the file has been written, so the vault does not
    // report a setting that would be gone at the next unlock.
    EXPECT_EQ(vault->storage(), VaultStorage::local);
}

TEST_F(VaultTest, WritesFailOnceTheVaultHasGone) {
    // The vault is new and has no notes yet, so this folder is empty and can be removed. A lost
    // subfolder is made again as long as the vault itself is there.
    std::filesystem::remove(at / "notes");
    addNote(*vault, "A subfolder is made again.");

    std::filesystem::rename(at, folder / "moved");
    EXPECT_THROW(addNote(*vault, "text"), FileError);
    // The write must not build the path anew, or notes would gather in a folder that has no
    // header.
    EXPECT_FALSE(std::filesystem::exists(at));

    std::filesystem::create_directory(at); // As the mount point of a drive that was taken away.
    EXPECT_THROW(addNote(*vault, "text"), FileError);
    EXPECT_THROW(addFolder(*vault, "name"), FileError);
    // An empty folder at the old path does not count as the vault, and the refused writes leave it
    // empty.
    EXPECT_TRUE(std::filesystem::is_empty(at));
}

} // namespace
} // namespace wrenly
