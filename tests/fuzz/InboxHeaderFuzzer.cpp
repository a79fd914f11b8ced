#include "core/attachments/AttachmentReader.h"
#include "core/attachments/InboxImport.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ForgedItem.h"
#include "tests/support/TemporaryFolder.h"

namespace wrenly::fuzz {
namespace {

struct Victim {
    Victim() { vault->setStripMetadata(true); }

    TemporaryFolder folder;
    std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
    Bytes publicKey = vault->ensureInboxKey();
};

} // namespace

/// The input is an item's header, optionally followed by a zero byte and the plain bytes of its chunks. Sealed
/// correctly and imported, it has to become a note that can be read, or else leave no trace.
void run(ByteView input) {
    static const Victim victim;
    Vault& vault = *victim.vault;
    const Uuid id = sampleID(99);

    const std::string_view text = asText(input);
    const std::size_t split = text.find('\0');
    const auto payload = split == text.npos ? std::nullopt : std::optional(text.substr(split + 1));
    putFile(vault.inboxURL() / "fuzzed.wri", forgeItem(victim.publicKey, id, text.substr(0, split), payload));

    const InboxImport result = vault.importInbox();
    check(result.notes.size() + result.skipped == 1);
    check(Vault::inboxItems({vault.inboxURL()}).size() == static_cast<std::size_t>(result.skipped));
    if (!result.notes.empty()) {
        check(vault.readMeta(id).title == result.notes.front().title);
        check(vault.readNote(id).body.ends_with('\n'));
        if (payload) {
            check(std::ssize(vault.openAttachment(id)->readAll()) == vault.attachmentMeta(id).size);
            check(vault.referencedAttachments().value().contains(id));
            vault.deleteAttachment(id);
        }
        vault.deleteNote(id);
    }
    check(vault.loadNotes().empty() && vault.attachmentsSize() == 0);
}

} // namespace wrenly::fuzz
