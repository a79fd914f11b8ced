/*
 * Checks folder records in a vault: how they compare and hash, which of the stored files are
 * listed, and when a folder may be deleted. The fixture writes files behind the vault's back, so
 * that listing meets records that do not open or make no sense.
 */
#include "tests/core/vault/VaultFixture.h"

namespace wrenly {
namespace {

using namespace testing;
using VaultFoldersTest = VaultFixture;

TEST(FolderRecords, HashAsTheyCompare) {
    using namespace std::chrono_literals;
    // The name is spelled with combining accents. The first case below has the same name in
    // composed letters, which must be equal and hash alike, although the bytes differ.
    const FolderMeta base{sampleID(1), "Re\u0301sume\u0301", std::nullopt, sampleDate, sampleDate};
    const auto changed = [&](auto change) { return changedCopy(base, change); };
    const std::vector<std::pair<FolderMeta, bool>> cases = {
        {changed([](FolderMeta& f) { f.name = "R\u00E9sum\u00E9"; }), true},
        {changed([](FolderMeta& f) { f.id = sampleID(2); }), false},
        {changed([](FolderMeta& f) { f.name = "Resume"; }), false},
        {changed([](FolderMeta& f) { f.parent = Uuid{}; }), false}, // The nil id is an id.
        {changed([](FolderMeta& f) { f.created -= 1us; }), false},
        {changed([](FolderMeta& f) { f.modified += 1s; }), false},
    };
    expectHashesAgreeWithEquality(base, cases);
}

TEST_F(VaultFoldersTest, ListsTheFoldersThatOpen) {
    EXPECT_THAT(vault->loadFolders(), IsEmpty());
    const FolderMeta outer = addFolder(*vault, "Same");
    const FolderMeta inner = addFolder(*vault, "Same", outer.id);
    // A record is sealed for its own id, so a copy under another id does not open and is passed
    // over.
    std::filesystem::copy(fileOf(items::folder, outer.id), fileOf(items::folder, sampleID(1)));
    // This record opens, but an array is not a folder, so it is passed over as well.
    plant(items::folder, sampleID(2), "[]");
    EXPECT_THAT(vault->loadFolders(), UnorderedElementsAre(outer, inner));
}

TEST_F(VaultFoldersTest, DeletesOnlyEmptyFolders) {
    const Uuid outer = addFolder(*vault, "Outer").id;
    const Uuid inner = addFolder(*vault, "Inner", outer).id;
    const Uuid note = addNote(*vault, "text", inner).id;
    for (const Uuid& id : {outer, inner})
        EXPECT_THAT([&] { vault->deleteFolder(id); }, raises(VaultError::folderNotEmpty));

    vault->deleteNote(note);
    // The inner folder goes first, since the outer one is not empty until then. Deleting the outer
    // one twice shows that a folder already gone is no error.
    for (const Uuid& id : {inner, outer, outer})
        vault->deleteFolder(id);
    EXPECT_THAT(vault->loadFolders(), IsEmpty());
}

} // namespace
} // namespace wrenly
