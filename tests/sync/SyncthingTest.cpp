/*
 * Tests that a shared vault survives changes made on both machines while they are apart. Each test
 * brings the copies into step, goes offline, changes both sides, reconnects and polls until
 * conflicts are settled. Then it checks both vaults, as agreement between the folders would not
 * show that the contents are right.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/InboxCrypto.h"
#include "core/attachments/InboxImport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/sync/SyncPair.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

namespace wrenly {
namespace {

using testing::UnorderedElementsAre;

void setWritten(const Path& file, Date date) {
    // File times have a clock of their own, whose epoch may differ from the system clock's, so the
    // date is converted.
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(date));
}

/// One shared vault on two machines, each with its own copy of the folder, kept in step by a real sync client.
class SyncthingTest : public testing::Test {
protected:
    SyncthingTest() {
        pair.waitUntilInStep();
        // The second folder holds no vault until the first sync has brought it, so this cannot be
        // a member initialiser.
        there = Vault::unlock(thereFolder, testPassword);
    }

    /// What both machines do at their next polls, until the copies agree again.
    void pollBoth() {
        // What one machine writes while settling reaches the other at the sync that ends the
        // round, and the next round lets that machine respond. The snapshots are members, so they
        // carry over from round to round.
        for (int round = 0; round < 3; ++round) {
            here->settleSetAside("Here", passedOverHere);
            there->settleSetAside("There", passedOverThere);
            pair.waitUntilInStep();
        }
    }

    static std::vector<std::string> texts(Vault& vault) {
        std::vector<std::string> texts;
        for (const NoteMeta& note : vault.loadNotes())
            texts.push_back(vault.readNote(note.id).body);
        return texts;
    }

    TemporaryFolder folder;
    Path hereFolder = folder / "here/Notes";
    Path thereFolder = folder / "there/Notes";
    // The order of the members matters: this vault must exist before `pair` starts to share its
    // folder, and `folder` comes first so that it is removed last, after the clients have ended.
    std::shared_ptr<Vault> here = createTestVault(hereFolder, VaultStorage::shared);
    SyncPair pair{folder / "clients", hereFolder, thereFolder};
    std::shared_ptr<Vault> there;
    VaultSnapshot passedOverHere;
    VaultSnapshot passedOverThere;
};

TEST_F(SyncthingTest, AnOfflineEditOnEachSideEndsWithBothTextsInNotes) {
    const NoteMeta note = addNote(*here, "Shopping");
    pair.waitUntilInStep();

    pair.goOffline();
    here->writeNote(note.id, "Shopping\nmilk");
    there->writeNote(note.id, "Shopping\nbread");
    pair.goOnline();
    pair.waitUntilInStep();
    pollBoth();

    for (Vault* vault : {here.get(), there.get()})
        EXPECT_THAT(texts(*vault), UnorderedElementsAre("Shopping\nmilk", "Shopping\nbread"));
}

TEST_F(SyncthingTest, AConcurrentImportOfTheSameItemsEndsWithEveryAttachmentOpeningOnBoth) {
    const Bytes inboxKey = here->ensureInboxKey();
    std::map<std::string, Bytes> items;
    for (int index = 0; index < 8; ++index) {
        const std::string name = "Scan " + std::to_string(index) + ".bin";
        // The sizes run from 70,000 to 77,000 bytes, so contents that ended up under the wrong
        // name would not compare equal.
        items[name] = patternBytes(70'000 + static_cast<std::size_t>(index) * 1000);
        InboxCrypto::write(items[name], name, "application/octet-stream", inboxKey, here->inboxURL());
    }
    pair.waitUntilInStep();

    pair.goOffline();
    InboxImport importedThere;
    std::thread elsewhere([&] { importedThere = there->importInbox(); });
    const InboxImport imported = here->importInbox();
    // `importedThere` is written by the other thread and may be read only after this.
    elsewhere.join();
    ASSERT_EQ(imported.notes.size(), items.size());
    ASSERT_EQ(importedThere.notes.size(), items.size());
    // The client keeps the newer of two versions. Clocks that make one machine's record and the other's file the
    // newer split every other attachment between the two.
    const Date earlier = currentDate() - std::chrono::minutes(1);
    for (std::size_t index = 0; index < imported.notes.size(); index += 2) {
        const std::string id = imported.notes[index].id.lower();
        // For index 0, the file from there and the record from here are now the newer ones, so the
        // sync joins halves from different machines. Odd indexes keep their times. Setting the
        // time of a missing file throws, so this relies on both imports having given the item the
        // same id.
        setWritten(hereFolder / "attachments" / (id + ".att"), earlier);
        setWritten(thereFolder / "attachments" / (id + ".attmeta"), earlier);
    }
    pair.goOnline();
    pair.waitUntilInStep();
    pollBoth();

    for (Vault* vault : {here.get(), there.get()}) {
        // Holds names, so an attachment that several notes refer to counts once. A reference that
        // does not open fails the test even if another copy does.
        std::set<std::string> opened;
        for (const NoteMeta& note : vault->loadNotes()) {
            for (const Uuid& id : AttachmentFormat::references(vault->readNote(note.id).body)) {
                try {
                    const std::unique_ptr<AttachmentReader> reader = vault->openAttachment(id);
                    if (reader->readAll() == items.at(reader->meta().name))
                        opened.insert(reader->meta().name);
                } catch (const std::runtime_error& error) {
                    ADD_FAILURE() << note.title << ": " << error.what();
                }
            }
        }
        EXPECT_EQ(opened.size(), items.size());
    }
}

} // namespace
} // namespace wrenly
