#include "core/vault/Coding.h"
#include "tests/core/vault/VaultFixture.h"

#include <future>

namespace wrenly {
namespace {

using namespace testing;
using VaultTest = VaultFixture;

TEST_F(VaultTest, ReadsAVaultWrittenElsewhere) {
    openSample("current");
    EXPECT_EQ(vault->header().hint, "a stable");
    EXPECT_EQ(vault->storage(), VaultStorage::shared);
    EXPECT_EQ(coding::encode(vault->header()), contentsOf(at / "vault.json"));
    EXPECT_FALSE(vault->migrateIfNeeded());
    EXPECT_THAT(vault->loadFolders(),
                UnorderedElementsAre(FolderMeta{sampleID(1), "Work", {}, sampleDate, sampleDate},
                                     FolderMeta{sampleID(2), "Plans", sampleID(1), sampleDate, sampleDate}));
    EXPECT_THAT(vault->loadNotes(),
                UnorderedElementsAre(NoteMeta{sampleID(11), "Grüße 🌿", true, sampleDate, sampleDate, {}},
                                     NoteMeta{sampleID(12), "Files", false, sampleDate, sampleDate, sampleID(2)}));
    EXPECT_EQ(vault->readNote(sampleID(11)).body, "# Grüße 🌿\n\n- [x] milk\n");
    EXPECT_EQ(filesUnder(at), filesUnder(fixturePath("vaults/current")));
    EXPECT_THAT([&] { Vault::unlock(at, "correct horse ba\u0308ttery"); }, raises(VaultError::wrongPassword));
}

TEST_F(VaultTest, OpensWithItsPasswordOrItsKeyOnly) {
    const SecretBytes key = vault->exportKey();
    EXPECT_EQ(Vault::unlock(at, testPassword)->exportKey(), key);
    EXPECT_EQ(Vault::unlock(at, key)->exportKey(), key);
    EXPECT_THAT([&] { Vault::unlock(at, ""); }, raises(VaultError::wrongPassword));
    for (const SecretBytes& wrong : {SecretBytes(), toSecret(ByteView(key).first(31)), crypto::randomKey()})
        EXPECT_THAT([&] { Vault::unlock(at, wrong); }, raises(VaultError::wrongKey));

    editHeader(toBase64(vault->header().keyCheck), toBase64(createTestVault(folder / "other")->header().keyCheck));
    EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(VaultError::corrupted));
}

TEST_F(VaultTest, NeverCreatesOverAnotherVault) {
    const auto before = filesUnder(at);
    EXPECT_THAT([&] { createTestVault(at); }, raises(VaultError::alreadyExists));

    FailingFileSystem disk;
    disk.fail(FailingFileSystem::examining, "vault.json");
    EXPECT_THAT([&] { createTestVault(at); }, raises(VaultError::alreadyExists));
    EXPECT_EQ(filesUnder(at), before);
}

TEST_F(VaultTest, TellsWhatIsWrongWithAHeader) {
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
        {"8388608", "9223372036854775807", VaultError::keyDerivationFailed},
        {"\"salt\": \"", "\"salt\": \"AAAA", VaultError::keyDerivationFailed},
        {"\"wrappedKey\": \"", "\"wrappedKey\": \"\", \"was\": \"", VaultError::wrongPassword},
    };
    const std::string sound = contentsOf(at / "vault.json");
    for (const auto& [from, to, kind] : cases) {
        editHeader(from, to);
        EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(kind)) << to;
        putFile(at / "vault.json", sound);
    }
    EXPECT_THAT([&] { Vault::readHeader(folder.path()); }, raises(VaultError::notAVault));
}

TEST_F(VaultTest, APasswordChangeRewrapsTheKeyAndKeepsWhatWasSetElsewhere) {
    const auto elsewhere = Vault::unlock(at, testPassword);
    elsewhere->setStripMetadata(false);
    const KDFParams kdf = KDFParams::fastForTesting();
    EXPECT_THAT([&] { vault->changePassword("wrong", "new", "", kdf); }, raises(VaultError::wrongPassword));
    vault->changePassword(testPassword, "new", "a hint", kdf);
    elsewhere->setStorage(VaultStorage::shared);

    EXPECT_THAT([&] { Vault::unlock(at, testPassword); }, raises(VaultError::wrongPassword));
    const auto reopened = Vault::unlock(at, "new");
    EXPECT_EQ(reopened->exportKey(), vault->exportKey());
    EXPECT_EQ(reopened->header(), elsewhere->header());
    EXPECT_EQ(reopened->header().kdf, kdf);
    EXPECT_EQ(reopened->header().hint, "a hint");
    EXPECT_EQ(reopened->header().stripMetadata, false);
}

TEST_F(VaultTest, APasswordChangeLeavesAnotherVaultsHeaderAlone) {
    createTestVault(folder / "other");
    const std::string foreign = contentsOf(folder / "other/vault.json");
    putFile(at / "vault.json", foreign);
    EXPECT_THAT([&] { vault->changePassword(testPassword, "new", "", KDFParams::fastForTesting()); },
                raises(VaultError::wrongPassword));
    EXPECT_EQ(contentsOf(at / "vault.json"), foreign);
}

TEST_F(VaultTest, ASettingMadeDuringAPasswordChangeSurvivesIt) {
    auto change = std::async(std::launch::async,
                             [&] { vault->changePassword(testPassword, "new", "", KDFParams::fastForTesting()); });
    bool strip = false;
    do {
        strip = !strip;
        vault->setStripMetadata(strip);
        EXPECT_EQ(vault->header().stripMetadata, strip);
    } while (change.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    change.get();
    EXPECT_EQ(Vault::unlock(at, "new")->header().stripMetadata, strip);
}

TEST_F(VaultTest, ASettingThatWasNotWrittenDoesNotShow) {
    FailingFileSystem disk;
    disk.failWrites();
    EXPECT_THROW(vault->setStorage(VaultStorage::shared), FileError);
    EXPECT_EQ(vault->storage(), VaultStorage::local);
}

TEST_F(VaultTest, WritesFailOnceTheVaultHasGone) {
    std::filesystem::remove(at / "notes");
    addNote(*vault, "A subfolder is made again.");

    std::filesystem::rename(at, folder / "moved");
    EXPECT_THROW(addNote(*vault, "text"), FileError);
    EXPECT_FALSE(std::filesystem::exists(at));

    std::filesystem::create_directory(at); // As the mount point of a drive that was taken away.
    EXPECT_THROW(addNote(*vault, "text"), FileError);
    EXPECT_THROW(addFolder(*vault, "name"), FileError);
    EXPECT_TRUE(std::filesystem::is_empty(at));
}

} // namespace
} // namespace wrenly
