/*
 * Compares snapshots of a vault's files to tell what was changed, added or removed between two
 * moments. A snapshot maps file names to stamps, and Vault::changes sorts the differences by note
 * text, metadata and folder. The tests hold the size or the time of a file fixed to show that
 * either one is enough to reveal a change. Where neither can be relied on, snapshotUnchangedSince
 * leaves the file out, and a later comparison then reports it as changed.
 */
#include "tests/core/vault/VaultFixture.h"

namespace wrenly {
namespace {

using VaultSnapshotsTest = VaultFixture;

TEST_F(VaultSnapshotsTest, ReportsEachKindOfChange) {
    const Uuid touched = addNote(*vault, "touched").id;
    const Uuid grown = addNote(*vault, "grown").id;
    const Uuid deleted = addNote(*vault, "deleted").id;
    const Uuid lostMeta = addNote(*vault, "lost its metadata").id;
    const Uuid oldFolder = addFolder(*vault, "Old").id;
    const VaultSnapshot before = vault->snapshot();
    EXPECT_TRUE(Vault::changes(before, vault->snapshot()).isEmpty());

    const Path sameSize = fileOf(items::noteMeta, touched);
    // The size stays the same, and a step of 10 milliseconds has to be enough, so whole seconds
    // would be too coarse a stamp.
    last_write_time(sameSize, last_write_time(sameSize) + std::chrono::milliseconds(10));
    const Path sameTime = fileOf(items::noteBody, grown);
    const auto time = last_write_time(sameTime);
    vault->writeNote(grown, "grown longer");
    // The time is put back, so only the greater length gives this change away.
    last_write_time(sameTime, time);
    vault->deleteNote(deleted);
    vault->deleteFolder(oldFolder);
    // This note appears in none of the sets below: metadata that vanishes while the text stays is
    // not reported as a removal.
    std::filesystem::remove(fileOf(items::noteMeta, lostMeta));
    const Uuid added = addNote(*vault, "added").id;
    const Uuid newFolder = addFolder(*vault, "New").id;
    // A folder record counts only in the place for folders, so this name adds nothing to
    // changedFolders.
    putFile(at / "notes" / items::folder.fileName(sampleID(1)), "in the wrong place");

    EXPECT_EQ(Vault::changes(before, vault->snapshot()), (VaultChanges{.changedMeta = {touched, added},
                                                                       .changedBodies = {grown, added},
                                                                       .removed = {deleted},
                                                                       .changedFolders = {newFolder},
                                                                       .removedFolders = {oldFolder}}));
}

/// A sync service that copies a file in keeps its size and its time from the other machine.
TEST_F(VaultSnapshotsTest, LeavesOutWhatMayHaveChangedSinceAMomentWhateverTheTimesThatItClaims) {
    const NoteMeta retitled = addNote(*vault, "Four");
    addFolder(*vault, "Study");
    const Date since = currentDate();
    const Path meta = fileOf(items::noteMeta, retitled.id);
    const auto time = last_write_time(meta);
    // Four and Five are equally long, and the next line puts the old time back, so size and
    // modification time both look untouched.
    vault->saveMeta({retitled.id, "Five", false, retitled.created, retitled.modified});
    last_write_time(meta, time);
    const Uuid added = addNote(*vault, "added").id;

    const VaultSnapshot stamps = vault->snapshotUnchangedSince(since);
    for (const Path& file : {meta, fileOf(items::noteBody, added), fileOf(items::noteMeta, added)})
        EXPECT_FALSE(stamps.contains(file.filename())) << file;
    // The file is absent from the earlier stamps, so it counts as changed and its metadata will be
    // read again.
    EXPECT_TRUE(Vault::changes(stamps, vault->snapshot()).changedMeta.contains(retitled.id));
    // Every change so far lies before a moment one hour ahead, so nothing is left out.
    EXPECT_EQ(vault->snapshotUnchangedSince(currentDate() + std::chrono::hours(1)), vault->snapshot());
}

TEST(VaultChangesTest, CountsANameOnlyAsAnIdAndAKnownExtension) {
    const Uuid id = sampleID(1);
    // The id may be in either case and surplus dots are skipped, but the extension has to match
    // exactly. A third part, an unknown extension, a lost dot or an id one digit short makes the
    // name count for nothing.
    const std::pair<std::string, bool> cases[] = {
        {id.upper() + ".wrn", true},
        {"." + id.lower() + "..wrn.", true},
        {id.lower() + ".WRN", false},
        {id.lower() + ".x.wrn", false},
        {id.lower() + "wrn", false},
        {id.lower() + ".att", false},
        {id.lower().substr(1) + ".wrn", false},
    };
    for (const auto& [name, counts] : cases) {
        const VaultSnapshot present{{name, {}}};
        const UuidSet expected = counts ? UuidSet{id} : UuidSet{};
        // The same name is compared both ways: present only later it is a changed text, present
        // only before it is a removed note.
        EXPECT_EQ(Vault::changes({}, present), VaultChanges{.changedBodies = expected}) << name;
        EXPECT_EQ(Vault::changes(present, {}), VaultChanges{.removed = expected}) << name;
    }
}

} // namespace
} // namespace wrenly
