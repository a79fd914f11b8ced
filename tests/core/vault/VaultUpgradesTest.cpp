/*
 * Upgrades vaults of older versions to version 4 and checks both the notes that can be read
 * afterwards and the exact files left in the folder. The tests start either from the "version-1"
 * sample or from the fixture's current vault with a lower number written into its header.
 * Unlocking comes first, then migrateIfNeeded, which returns true when it upgraded something.
 * Refused, interrupted and partly unreadable upgrades are covered too, by failing chosen file
 * operations or by putting damaged files in place.
 */
#include "core/vault/Coding.h"
#include "tests/core/vault/VaultFixture.h"

namespace wrenly {
namespace {

using namespace testing;

class VaultUpgradesTest : public VaultFixture {
protected:
    // Snapshots the folder before the attempt and compares it afterwards, so even a leftover
    // backup fails the test. ThrowsMessage compares the whole text, so the detail must match to
    // the last full stop.
    void expectRefusal(const std::string& detail) {
        const auto before = filesUnder(at);
        EXPECT_THAT([&] { vault->migrateIfNeeded(); },
                    ThrowsMessage<VaultError>("The vault couldn't be upgraded, so it was left untouched. " + detail));
        EXPECT_EQ(filesUnder(at), before);
    }
};

TEST_F(VaultUpgradesTest, GivesEachVersion1NoteItsOwnMetadata) {
    openSample("version-1");
    const std::string original = contentsOf(at / "vault.json");
    const Path unlisted = fileOf(items::noteBody, sampleID(12));
    // A note that is missing from the list gets its dates from the modification time of its text
    // file. One day after sampleDate keeps them distinct from the listed note's dates.
    last_write_time(unlisted, std::chrono::file_clock::from_sys(sampleDate + std::chrono::days(1)));

    EXPECT_TRUE(vault->migrateIfNeeded());
    const Date written = sampleDate + std::chrono::days(1);
    EXPECT_THAT(vault->loadNotes(),
                UnorderedElementsAre(NoteMeta{sampleID(11), "From the list", true, sampleDate, sampleDate, {}},
                                     NoteMeta{sampleID(12), "Not listed", false, written, written, {}}));
    // Two notes, each with a text file and a metadata file, make four.
    EXPECT_THAT(listFolder(at / "notes"), SizeIs(4));
    EXPECT_THAT(listFolder(at), UnorderedElementsAre("index.wrn", "notes", "vault.json", "vault.v1.json",
                                                     "vault.v2.json", "vault.v3.json"));
    EXPECT_EQ(contentsOf(at / "vault.v1.json"), original);
    EXPECT_THAT(contentsOf(at / "vault.v3.json"), HasSubstr("\"version\": 3"));
    EXPECT_EQ(Vault::readHeader(at).version, 4);
    EXPECT_EQ(Vault::readHeader(at).storage, VaultStorage::local);
    // The header now says 4, so a second call finds nothing to do and reports false.
    EXPECT_FALSE(vault->migrateIfNeeded());
}

TEST_F(VaultUpgradesTest, AVersion1VaultCutShortEndsAsOneThatWasNot) {
    openSample("version-1");
    const Path unlisted = fileOf(items::noteBody, sampleID(12));
    last_write_time(unlisted, std::chrono::file_clock::from_sys(sampleDate));
    {
        FailingFileSystem disk;
        // Replacing the header is what fails here, after metadata has already been written. The
        // header therefore still says 1 while the notes folder is partly upgraded, which the two
        // assertions after the block confirm.
        disk.fail(FailingFileSystem::renaming, "/vault.json");
        EXPECT_THAT([&] { vault->migrateIfNeeded(); }, raises(VaultError::migrationFailed));
    }
    ASSERT_EQ(Vault::readHeader(at).version, 1);
    ASSERT_TRUE(std::filesystem::exists(fileOf(items::noteMeta, sampleID(11))));

    // The failing disk ended with its block, so this second run can finish. It meets its own
    // earlier output and must still give the result of an uninterrupted upgrade.
    vault = Vault::unlock(at, samplePassword);
    EXPECT_TRUE(vault->migrateIfNeeded());
    EXPECT_THAT(vault->loadNotes(),
                UnorderedElementsAre(NoteMeta{sampleID(11), "From the list", true, sampleDate, sampleDate, {}},
                                     NoteMeta{sampleID(12), "Not listed", false, sampleDate, sampleDate, {}}));
    EXPECT_EQ(Vault::readHeader(at).version, 4);
}

TEST_F(VaultUpgradesTest, KeepsTheMetadataOfAVaultWhoseVersionWasLowered) {
    const Uuid work = Uuid::random();
    vault->saveFolder({work, "Work", {}, sampleDate, sampleDate});
    // Title, pin and folder all differ from what the text alone could give: rebuilding the
    // metadata from "first line" would lose them, and the comparison of the notes folder would
    // show it.
    vault->saveMeta(changedCopy(addNote(*vault, "first line", work), [](NoteMeta& meta) {
        meta.title = "Its own title";
        meta.pinned = true;
    }));
    // A text that does not open, where its metadata does, is only passed over by a listing.
    const NoteMeta damaged = addNote(*vault, "soon damaged");
    putFile(fileOf(items::noteBody, damaged.id), "WRN1 and no more");
    const auto notes = filesUnder(at / "notes");

    // Numbers below 1 are handled like version 1. Each round needs the header at 4 again for its
    // edit to match, which the last check of the previous round establishes.
    for (const char* version : {"1", "0", "-3"}) {
        editHeader("\"version\": 4", std::string("\"version\": ") + version);
        vault = Vault::unlock(at, testPassword);
        EXPECT_TRUE(vault->migrateIfNeeded()) << version;
        EXPECT_EQ(filesUnder(at / "notes"), notes) << version;
        EXPECT_EQ(Vault::readHeader(at).version, 4);
    }
}

TEST_F(VaultUpgradesTest, PassesOverAPlantedTextOrNoteListOfAVaultWhoseVersionWasLowered) {
    addNote(*vault, "its own");
    const Path text = fileOf(items::noteBody, Uuid::random());
    const Path list = at / "index.wrn";
    const auto notes = filesUnder(at / "notes");
    // Tries a stray text, a stray list, and both together. This vault already has its own
    // metadata, so neither may stop the upgrade or change a note.
    for (const std::vector<Path>& planted : std::vector<std::vector<Path>>{{text}, {list}, {text, list}}) {
        for (const Path& file : planted)
            putFile(file, "WRN1 planted");
        editHeader("\"version\": 4", "\"version\": 1");
        vault = Vault::unlock(at, testPassword);
        EXPECT_TRUE(vault->migrateIfNeeded()) << planted.size() << planted.front();
        EXPECT_EQ(Vault::readHeader(at).version, 4);
        // The planted files must survive byte for byte. They are removed before the folder is
        // compared, so metadata created for the planted text would be noticed, and the next round
        // starts from the same files.
        for (const Path& file : planted) {
            EXPECT_EQ(contentsOf(file), "WRN1 planted");
            std::filesystem::remove(file);
        }
        EXPECT_EQ(filesUnder(at / "notes"), notes);
    }
}

TEST_F(VaultUpgradesTest, PassesOverAVersion1TextThatDoesNotOpen) {
    openSample("version-1");
    // The byte FF never occurs in valid UTF-8. Together with the stray file below, this leaves two
    // texts that must not become notes.
    plant(items::noteBody, sampleID(12), "\xFF");
    putFile(fileOf(items::noteBody, Uuid::random()), "WRN1 planted");

    EXPECT_TRUE(vault->migrateIfNeeded());
    EXPECT_THAT(vault->loadNotes(),
                ElementsAre(NoteMeta{sampleID(11), "From the list", true, sampleDate, sampleDate, {}}));
    // Text and metadata of the one good note, plus the two unreadable texts, which are kept rather
    // than deleted: 2 + 2 = 4.
    EXPECT_THAT(listFolder(at / "notes"), SizeIs(4));
    EXPECT_EQ(Vault::readHeader(at).version, 4);
}

TEST_F(VaultUpgradesTest, KeepsTheLongestTitleThatANoteListHolds) {
    openSample("version-1");
    // The 1024 bytes held back leave room for the other fields, the brackets and the sealing. The
    // size assertion below proves that the sealed list still fits the limit.
    const NoteMeta listed{sampleID(11), std::string(items::maxNoteListSize - 1024, 't'), true, sampleDate, sampleDate};
    const std::string list = '[' + coding::encode(listed) + ']';
    putFile(at / "index.wrn", asText(sealRecord(asBytes(list), vault->exportKey(), labels::noteList)));
    ASSERT_LE(std::filesystem::file_size(at / "index.wrn"), items::maxNoteListSize);

    EXPECT_TRUE(vault->migrateIfNeeded());
    const NoteMeta kept = vault->readMeta(listed.id);
    // EXPECT_EQ would print both huge titles on a mismatch.
    EXPECT_TRUE(kept.title == listed.title);
    EXPECT_TRUE(kept.pinned);
}

TEST_F(VaultUpgradesTest, RunsOnlyTheMissingStepsAndKeepsEarlierBackups) {
    // From version 2 only the steps to 3 and 4 remain, so no vault.v1.json may appear. The
    // existing vault.v2.json must keep its content, and vault.v3.json is new.
    editHeader("\"version\": 4", "\"version\": 2");
    putFile(at / "vault.v2.json", "earlier");
    EXPECT_TRUE(Vault::unlock(at, testPassword)->migrateIfNeeded());
    EXPECT_THAT(filesUnder(at), ElementsAre(Key("vault.json"), Pair("vault.v2.json", "earlier"), Key("vault.v3.json")));
}

TEST_F(VaultUpgradesTest, NeedsNoNoteList) {
    openSample("version-1");
    std::filesystem::remove(at / "index.wrn");
    EXPECT_TRUE(vault->migrateIfNeeded());
    // With no list to supply "From the list", the title comes from the note's own text.
    EXPECT_EQ(vault->readMeta(sampleID(11)).title, "listed body");
}

TEST_F(VaultUpgradesTest, WritesNothingUnlessEverythingCanBeRead) {
    openSample("version-1");
    FailingFileSystem disk;
    disk.fail(FailingFileSystem::reading, "index.wrn");
    expectRefusal("The note list (index.wrn) couldn't be read.");
    disk.fail(FailingFileSystem::listing, "notes");
    expectRefusal("Couldn't read “notes”: Input/output error.");
    disk.fail(FailingFileSystem::reading, fileOf(items::noteBody, sampleID(11)).filename());
    expectRefusal("Note ABCDEF00-0000-4000-8000-000000000011 couldn't be decrypted.");
    // With the disk working again, the last refusal is caused by the content alone. In this vault
    // a list that is present but doesn't open stops the upgrade, whereas a missing one doesn't
    // (see NeedsNoNoteList).
    disk.heal();

    putFile(at / "index.wrn", "?");
    expectRefusal("The note list (index.wrn) couldn't be read.");
}

} // namespace
} // namespace wrenly
