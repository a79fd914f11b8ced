/*
 * Builds the list of scenarios that the kill and power-cut tests play. Each pairs steps, which do
 * the work on a vault, with a check that is told how many steps have returned. A check runs after
 * the interruption and again after the remaining steps have been repeated, so it accepts the old
 * state as well as the new until a step has returned. For the same reason, a step must cope with
 * finding its own work already done.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/InboxImport.h"
#include "tests/trust/Scenario.h"

#include <gmock/gmock.h>

namespace wrenly::trust {
namespace {

using namespace testing;

constexpr std::string_view changedPassword = "the new password";

/// A step that either succeeds or throws.
template <typename Work>
Scenario::Step step(Work work) {
    // The closure owns a copy of the work, because the step is called after the function that
    // built it has returned.
    return [work](Vault& vault) {
        work(vault);
        return true;
    };
}

template <typename T>
void expectOldOrNew(const T& found, const T& old, const T& changed, bool mustBeNew) {
    // The new value passes even before its step has returned, since the work may have reached the
    // disk first. The old value passes only while mustBeNew is false, and a mixture of the two
    // fails.
    EXPECT_TRUE(found == changed || (found == old && !mustBeNew)) << PrintToString(found);
}

Path beside(const Vault& vault, const char* name) {
    return vault.url().parent_path() / name;
}

bool opensWith(const Vault& vault, std::string_view password) {
    try {
        // Comparing the keys shows that the password leads to the key of the open vault, not just
        // that it is accepted. Exceptions other than VaultError pass through.
        return Vault::unlock(vault.url(), password)->exportKey() == vault.exportKey();
    } catch (const VaultError&) {
        return false;
    }
}

std::map<Uuid, std::string> listedTexts(Vault& vault) {
    std::map<Uuid, std::string> texts;
    for (const NoteMeta& note : vault.loadNotes())
        texts[note.id] = vault.readNote(note.id).body;
    return texts;
}

Scenario savingNotes() {
    const NoteMeta old{sampleID(11), "Grüße 🌿", true, sampleDate, sampleDate};
    const NoteMeta edited{old.id, "Edited", true, sampleDate, sampleDate + std::chrono::hours(1)};
    const NoteMeta added{sampleID(40), "Added", false, sampleDate, sampleDate, sampleID(1)};
    return {
        .name = "SavingNotes",
        .fixture = "current",
        .mayChange = {"11.wrn", "11.meta"},
        .steps = {step([=](Vault& vault) { vault.writeNote(edited.id, "Edited"); }),
                  step([=](Vault& vault) { vault.saveMeta(edited); }),
                  step([=](Vault& vault) { vault.writeNote(added.id, "Added"); }),
                  step([=](Vault& vault) { vault.saveMeta(added); })},
        .check =
            [=](Vault& vault, std::size_t done) {
                expectOldOrNew(vault.readMeta(old.id), old, edited, done >= 2);
                auto texts = listedTexts(vault);
                expectOldOrNew<std::string>(texts[old.id], "# Grüße 🌿\n\n- [x] milk\n", "Edited", done >= 1);
                // For a note that is not listed, operator[] gives an empty string, which stands
                // for the old state. With done at 3 the text is required although saveMeta has not
                // returned, so loadNotes has to list a note that may have no metadata yet.
                expectOldOrNew<std::string>(texts[added.id], "", "Added", done >= 3);
                EXPECT_TRUE(done < 4 || vault.readMeta(added.id) == added);
            },
    };
}

Scenario changingThePassword() {
    return {
        .name = "ChangingThePassword",
        .fixture = "current",
        .mayChange = {"vault.json"},
        .steps = {step([](Vault& vault) {
            // The hint tells someone who tries again which password to give.
            const std::string_view current = vault.header().hint == "new" ? changedPassword : samplePassword;
            vault.changePassword(current, changedPassword, "new", KDFParams::fastForTesting());
        })},
        .check =
            [](Vault& vault, std::size_t done) {
                const std::string hint = vault.header().hint;
                expectOldOrNew<std::string>(hint, "a stable", "new", done == 1);
                // Hint and password have to change together: whichever hint is found, the password
                // that belongs to it must open the vault.
                EXPECT_TRUE(opensWith(vault, hint == "new" ? changedPassword : samplePassword));
            },
    };
}

Scenario upgrading() {
    return {
        .name = "Upgrading",
        .fixture = "version-1",
        .mayChange = {"vault.json"},
        .steps = {step([](Vault& vault) { vault.migrateIfNeeded(); })},
        .check =
            [](Vault& vault, std::size_t done) {
                // Read from the fixture, because the trial's own copy may already be upgraded.
                const VaultHeader original = Vault::readHeader(fixturePath("vaults/version-1"));
                EXPECT_TRUE(vault.header().kdf == original.kdf && vault.header().wrappedKey == original.wrappedKey);
                EXPECT_TRUE(done == 0 || vault.header().version == VaultHeader::currentVersion);
                // An attempt cut short may leave version 1, and then there is nothing more to
                // compare. Once the header shows another version, the backup and the metadata
                // below must be there, so the new header may not reach the disk before them.
                if (vault.header().version == 1)
                    return;
                EXPECT_EQ(contentsOf(vault.url() / "vault.v1.json"),
                          contentsOf(fixturePath("vaults/version-1/vault.json")));
                EXPECT_EQ(vault.readMeta(sampleID(11)),
                          (NoteMeta{sampleID(11), "From the list", true, sampleDate, sampleDate}));
                EXPECT_EQ(vault.readMeta(sampleID(12)).title, "Not listed");
            },
    };
}

Scenario attaching() {
    return {
        .name = "Attaching",
        .fixture = "version-1", // It has no folder for attachments yet.
        .steps = {step([](Vault& vault) { vault.addAttachment(beside(vault, "source.bin"), {}, "a/b"); })},
        .check =
            [](Vault& vault, std::size_t done) {
                const std::vector<AttachmentMeta> attachments = vault.loadAttachments();
                // An attempt cut short and a complete one may leave two attachments where done is
                // 1, so a surplus is accepted, but each attachment listed must be whole.
                EXPECT_GE(attachments.size(), done);
                for (const AttachmentMeta& meta : attachments)
                    EXPECT_TRUE(asText(vault.openAttachment(meta.id)->readAll()) ==
                                contentsOf(beside(vault, "source.bin")));
            },
    };
}

Scenario exporting() {
    return {
        .name = "Exporting",
        .fixture = "current",
        .mayChange = {"export.bin"},
        .steps = {step([](Vault& vault) { vault.exportAttachment(sampleID(21), beside(vault, "export.bin")); })},
        .check =
            [](Vault& vault, std::size_t done) {
                // The file must hold either its 17 earlier bytes or all 65,537 new ones; a partial
                // export matches neither.
                expectOldOrNew<std::string>(contentsOf(beside(vault, "export.bin")), "an earlier export",
                                            std::string(asText(patternBytes(65'537))), done == 1);
            },
    };
}

bool importInbox(Vault& vault) {
    const InboxImport result = vault.importInbox();
    // Throwing makes Trial::run report a failure, while an empty result returns false and ends the
    // run without counting the step.
    if (result.skipped > 0)
        throw std::runtime_error("Some items were left in the inbox.");
    return !result.notes.empty();
}

void checkInbox(Vault& vault, std::size_t done) {
    const auto texts = listedTexts(vault);
    for (const Uuid& id : {sampleID(31), sampleID(32)}) {
        const Path item = Path("inbox") / (id.lower() + ".wri");
        // Item and note may both exist while done is 0, if the import stopped after storing the
        // note but before removing the item. Finding neither is a loss.
        if (std::filesystem::exists(vault.url() / item)) {
            EXPECT_EQ(done, 0U);
            EXPECT_TRUE(contentsOf(vault.url() / item) == contentsOf(fixturePath("vaults/current" / item)));
        } else {
            EXPECT_TRUE(texts.contains(id)) << item << " is neither an item nor a note";
        }
    }
    if (texts.contains(sampleID(31))) {
        EXPECT_EQ(texts.at(sampleID(31)), "Call the plumber\n");
        EXPECT_EQ(vault.readMeta(sampleID(31)).folder, Vault::inboxFolderID);
        EXPECT_EQ(vault.readFolder(Vault::inboxFolderID).name, "Inbox");
    }
    if (texts.contains(sampleID(32))) {
        EXPECT_THAT(AttachmentFormat::references(texts.at(sampleID(32))), ElementsAre(sampleID(32)));
        EXPECT_TRUE(asText(vault.openAttachment(sampleID(32))->readAll()) == asText(patternBytes(65'537)));
    }
    // The part of an attachment that an import cut short had written is gone once the item is imported.
    if (done == 1) {
        for (const auto& file : filesUnder(vault.url() / "attachments"))
            EXPECT_FALSE(file.first.starts_with('.' + sampleID(32).lower() + ".att.")) << file.first;
    }
}

} // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all{
        savingNotes(),
        changingThePassword(),
        upgrading(),
        attaching(),
        exporting(),
        {.name = "ImportingTheInbox",
         .fixture = "current",
         .mayChange = {".wri"},
         .steps = {importInbox},
         .check = checkInbox},
    };
    return all;
}

} // namespace wrenly::trust
