/*
 * Checks how the list of known vaults is kept in the defaults, and how an entry leads to its
 * folder. Building another VaultRegistry on the same fake platform plays a restart, so what it
 * returns must have been stored by the one before. Some tests write the stored form directly
 * through the stored reference instead, as if an earlier run had left it.
 */
#include "app/model/VaultRegistry.h"
#include "tests/support/ModelFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class VaultRegistryTest : public testing::Test {
protected:
    FakePlatform platform;
    // Refers into platform, which must therefore be declared first.
    QVariantMap& stored = platform.defaults().values;
    const Path home = platform.workspace().homeFolder();
};

TEST_F(VaultRegistryTest, SurvivesARestart) {
    VaultRegistry registry(platform);
    const VaultEntry first = registry.add(home / "a/../First/", "First");
    const VaultEntry second = registry.add(home / "Second", "Second");
    EXPECT_EQ(toPath(first.path), home / "First");
    // Adding a vault doesn't make it the current one: after two additions it is still the first.
    EXPECT_EQ(VaultRegistry(platform).current(), first);

    registry.rename(second.id, "Zweites \"Büro\"");
    registry.setLastID(second.id);
    EXPECT_EQ(VaultRegistry(platform).entries(), registry.entries());
    EXPECT_EQ(VaultRegistry(platform).current()->name, "Zweites \"Büro\"");

    registry.remove(second.id);
    EXPECT_THAT(VaultRegistry(platform).entries(), ElementsAre(first));
    // Removing the current vault also removes the stored mention of it.
    EXPECT_FALSE(stored.contains("lastVaultID"));
}

TEST_F(VaultRegistryTest, ReadsTheStoredFormAndPrefersABookmarkThatResolves) {
    // The folder doesn't exist yet, so the bookmark can't be resolved at first and the stored path
    // is used. That failure isn't remembered, and the same registry finds the folder once it is
    // there.
    const QByteArray bookmark = *platform.workspace().makeBookmark(home / "Moved");
    // A new id each time, because where a bookmark led is kept for the whole process.
    stored["vaults"] = R"([{"path":"/old","extra":1,"id":")" + QByteArray::fromStdString(Uuid::random().upper()) +
                       R"(","name":"Work","bookmark":")" + bookmark.toBase64() + R"("}])";
    // No entry has this id, so current() falls back on the one there is.
    stored["lastVaultID"] = "0A1B2C3D-0000-4000-8000-000000000002";
    const VaultRegistry registry(platform);

    const VaultEntry entry = registry.current().value();
    EXPECT_EQ(entry.name, "Work");
    EXPECT_EQ(registry.resolvedURL(entry), "/old");
    createFolder(home / "Moved");
    EXPECT_EQ(registry.resolvedURL(entry), home / "Moved");
}

TEST_F(VaultRegistryTest, ResolvesABookmarkOncePerProcess) {
    createFolder(home / "Moved");
    const VaultEntry entry{Uuid::random(), "Work", "/old", platform.workspace().makeBookmark(home / "Moved")};
    EXPECT_EQ(VaultRegistry(platform).resolvedURL(entry), home / "Moved");

    // Where the folder was is still where it is looked for, by every registry; the operations report what is missing.
    std::filesystem::remove(home / "Moved");
    EXPECT_EQ(VaultRegistry(platform).resolvedURL(entry), home / "Moved");
}

TEST_F(VaultRegistryTest, HashesEntriesAsTheyCompare) {
    const VaultEntry base{Uuid::random(), "Work", "/srv/notes", QByteArray("/srv/notes")};
    // Each case after the first changes a single field, which shows that both the comparison and
    // the hash take in id, name, path and bookmark.
    const std::pair<VaultEntry, bool> cases[] = {
        {base, true},
        {{Uuid::random(), base.name, base.path, base.bookmark}, false},
        {{base.id, "Home", base.path, base.bookmark}, false},
        {{base.id, base.name, "/srv/other", base.bookmark}, false},
        {{base.id, base.name, base.path, QByteArray("/srv/other")}, false},
        {{base.id, base.name, base.path, std::nullopt}, false},
    };
    for (const auto& [other, equal] : cases) {
        EXPECT_EQ(other == base, equal);
        EXPECT_EQ(std::hash<VaultEntry>()(other) == std::hash<VaultEntry>()(base), equal);
    }
}

TEST_F(VaultRegistryTest, StartsEmptyOnDamagedDataAndLeavesItAlone) {
    for (const QByteArray damaged : {"", "{}", "[{", R"([{"name":"No id","path":"/x"}])"}) {
        stored["vaults"] = damaged;
        EXPECT_THAT(VaultRegistry(platform).entries(), IsEmpty());
        // Reading must not write an empty list back over data that it couldn't parse.
        EXPECT_EQ(stored["vaults"], damaged);
    }
}

TEST_F(VaultRegistryTest, KnowsAFolderByAnyPathToIt) {
    createFolder(home / "Notes");
    std::filesystem::create_directory_symlink(home / "Notes", home / "Link");
    VaultRegistry registry(platform);
    const VaultEntry entry = registry.add(home / "Notes", "Notes");

    // Adding a known folder returns the existing entry, with its id and its old name, whether the
    // path has a trailing slash or goes through a link.
    EXPECT_EQ(registry.add(home / "Notes/", "Other"), entry);
    EXPECT_EQ(registry.add(home / "Link", "Other"), entry);
}

TEST_F(VaultRegistryTest, AdoptsTheLegacyVaultWhenItKnowsNoOther) {
    Machine::makeVault(home / "data/wrenlynotes/Vault");
    const VaultEntry adopted = VaultRegistry(platform).current().value();
    EXPECT_EQ(adopted.name, "My Notes");
    // The second registry finds the same entry, id included, so the adoption was stored and not
    // merely made up anew.
    EXPECT_THAT(VaultRegistry(platform).entries(), ElementsAre(adopted));
}

TEST_F(VaultRegistryTest, MakesFolderNamesSafeAndUnique) {
    createFolder(home / "Notes");
    createFolder(home / "Notes 2");
    // Separators become dashes, outer white space goes first and leading dots after it, which is
    // why ". x" keeps its space. If nothing is left the name is "Vault". "Notes" and "Notes 2"
    // exist, so the next free number is 3.
    const std::pair<QString, QString> cases[] = {
        {"a/b:c", "a-b-c"}, {"..hidden", "hidden"}, {" \n", "Vault"},     {"..", "Vault"},
        {" .x", "x"},       {". x", " x"},          {"Notes", "Notes 3"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(VaultRegistry::uniqueFolderName(name, home), expected);
}

} // namespace
} // namespace wrenly
