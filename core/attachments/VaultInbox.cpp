#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/AttachmentWriter.h"
#include "core/attachments/Chunks.h"
#include "core/attachments/InboxCrypto.h"
#include "core/attachments/InboxImport.h"
#include "core/attachments/PhotoMetadata.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>
#include <set>

namespace wrenly {
namespace {

constexpr std::string_view keysDir = "keys";

/// The entries with this extension that are not hidden. None if the folder cannot be listed.
std::vector<Path> visibleFiles(const Path& folder, std::string_view extension) {
    const std::string suffix = '.' + std::string(extension);
    try {
        std::vector<Path> files;
        for (const std::string& name : listFolder(folder)) {
            if (!name.starts_with('.') && name.ends_with(suffix))
                files.push_back(folder / name);
        }
        return files;
    } catch (const FileError&) {
        return {};
    }
}

std::string keyLabel(const std::string& hexID) {
    return std::string(labels::inboxKey) + hexID;
}

bool liesIn(const Path& file, const Path& folder) {
    return file.lexically_normal() == (folder / file.filename()).lexically_normal();
}

Bytes readStripped(InboxCrypto::Reader& item) {
    Bytes image;
    item.readChunks([&](ByteView chunk) { append(image, chunk); });
    return PhotoMetadata::strip(image, item.header().type).value_or(std::move(image));
}

/// The attachments that the notes link, read from every text. A text that does not open, whether damaged, planted or
/// not to be read just now, links nothing: it shows no attachment, and one planted file must not stop the import of
/// every file item. A notes folder that cannot be listed throws, since then any attachment may be linked.
UuidSet linkedAttachments(const Vault& vault) {
    UuidSet linked;
    for (const std::string& name : listFolder(vault.url() / items::noteBody.subfolder)) {
        const std::optional<Uuid> note = items::noteBody.idOf(name);
        try {
            if (note)
                linked.merge(AttachmentFormat::references(vault.readNote(*note).body));
        } catch (const std::runtime_error&) {
            continue;
        }
    }
    return linked;
}

/// None only if there is no such note. One that cannot be read throws, since it may hold anything.
std::optional<std::string> storedText(const Vault& vault, const Uuid& id) {
    try {
        return vault.readNote(id).body;
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw;
        return std::nullopt;
    }
}

} // namespace

constinit const Uuid Vault::inboxFolderID{{0x1B, 0x0C, 0x5E, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, 1}};

std::map<Bytes, SecretBytes> Vault::inboxSecrets() const {
    std::map<Bytes, SecretBytes> secrets;
    for (const Path& file : visibleFiles(inboxURL() / keysDir, "key")) {
        try {
            const std::optional<Bytes> record = readFile(file, items::maxInboxKeySize);
            if (!record)
                continue;
            SecretBytes secret = openRecord(*record, key_, keyLabel(file.stem()));
            Bytes id = InboxCrypto::keyID(InboxCrypto::publicKey(secret));
            if (toHex(id) == file.stem().string())
                secrets.emplace(std::move(id), std::move(secret));
        } catch (const std::runtime_error&) {
            continue;
        }
    }
    return secrets;
}

Bytes Vault::ensureInboxKey() {
    // Two machines may each have made a pair. Both settle on the one with the smallest id.
    if (const auto secrets = inboxSecrets(); !secrets.empty())
        return InboxCrypto::publicKey(secrets.begin()->second);

    const InboxCrypto::KeyPair pair = InboxCrypto::newKeyPair();
    const std::string hexID = toHex(InboxCrypto::keyID(pair.publicKey));
    const Path folder = createSubfolder(Path(inboxDir) / keysDir);
    writeAtomically(folder / (hexID + ".key"), sealRecord(pair.secret, key_, keyLabel(hexID)));
    writeAtomically(folder / (hexID + ".pub"), pair.publicKey);
    return pair.publicKey;
}

std::vector<Path> Vault::inboxItems(const std::vector<Path>& folders) {
    std::vector<Path> items;
    for (const Path& folder : folders)
        std::ranges::move(visibleFiles(folder, InboxCrypto::fileExtension), std::back_inserter(items));
    std::ranges::stable_sort(items, {}, [](const Path& item) { return item.filename().string(); });
    return items;
}

InboxImport Vault::importInbox(const std::vector<Path>& also) {
    const std::map<Bytes, SecretBytes> secrets = inboxSecrets();
    if (secrets.empty())
        return {};
    std::vector<Path> folders{inboxURL()};
    folders.insert(folders.end(), also.begin(), also.end());
    const auto secretOf = [&](const Bytes& id) {
        return secrets.contains(id) ? std::optional(secrets.at(id)) : std::nullopt;
    };

    // Read once the first item needs them, and the same for the whole import.
    std::optional<UuidSet> linked;
    const IsLinked isLinked = [&](const Uuid& id) {
        if (!linked)
            linked = linkedAttachments(*this);
        return linked->contains(id);
    };

    InboxImport result;
    // Whether the item failed. One for another vault's key in an extra folder has not: that vault will come for it.
    const auto importItem = [&](const Path& file) {
        const std::optional<Bytes> keyID = InboxCrypto::keyIDOfItem(file);
        if (!keyID || !secrets.contains(*keyID))
            return !keyID || liesIn(file, inboxURL());
        try {
            InboxCrypto::Reader item(file, secretOf);
            const std::optional<std::string> text = storedText(*this, item.header().id);
            if (auto made = text ? std::nullopt : importNote(item, isLinked))
                result.notes.push_back(*std::move(made));
            else
                settleImported(item, text);
            removeFile(file);
            return false;
        } catch (const std::runtime_error&) {
        } catch (const std::bad_alloc&) {
            // An item too large to be held, such as a photo to be stripped, stays for another time.
        }
        return true;
    };

    const std::vector<Path> items = inboxItems(folders);
    forgetFailedItemsBut(items);
    for (const Path& file : items) {
        // Taken before the item is read, so that whatever changes it afterwards shows.
        const std::optional<FileStatus> status = fileStatus(file);
        // Reading the whole of a large item that fails at its end again at every import would keep the importer busy.
        bool failed = hasFailed(file, status);
        if (!failed) {
            failed = importItem(file);
            rememberFailure(file, failed ? status : std::nullopt);
        }
        result.skipped += failed ? 1 : 0;
    }
    return result;
}

bool Vault::hasFailed(const Path& file, const std::optional<FileStatus>& status) {
    const std::scoped_lock lock(failedItemsMutex_);
    const auto found = failedItems_.find(file);
    return status && found != failedItems_.end() && found->second == *status;
}

void Vault::rememberFailure(const Path& file, const std::optional<FileStatus>& status) {
    const std::scoped_lock lock(failedItemsMutex_);
    if (status)
        failedItems_.insert_or_assign(file, *status);
    else
        failedItems_.erase(file);
}

void Vault::forgetFailedItemsBut(const std::vector<Path>& items) {
    const std::set<Path> listed(items.begin(), items.end());
    const std::scoped_lock lock(failedItemsMutex_);
    std::erase_if(failedItems_, [&](const auto& entry) { return !listed.contains(entry.first); });
}

void Vault::settleImported(InboxCrypto::Reader& item, const std::optional<std::string>& text) {
    // The import that made the note may not have made its files durable: the item goes only once what the note links
    // opens in the item's key. What the note links is the user's by now, so nothing is written under its id.
    if (item.header().isFile() && text && AttachmentFormat::references(*text).contains(item.header().id)) {
        if (!importedAttachment(attachmentOfItem(item)))
            throw VaultError(VaultError::corrupted);
        OpenFolder(url_ / items::attachmentMeta.subfolder).sync();
        removeUnfinishedCopies(item.header().id);
    }
    OpenFolder(url_ / items::noteBody.subfolder).sync();
}

std::optional<NoteMeta> Vault::importNote(InboxCrypto::Reader& item, const IsLinked& isLinked) {
    const std::string body = importBody(item, isLinked);
    // Another import may have made the note meanwhile, and it may have been edited since.
    if (storedText(*this, item.header().id))
        return std::nullopt;
    ensureInboxFolder();
    NoteMeta meta{item.header().id, NoteMeta::titleFrom(body), false, item.header().created, currentDate(),
                  inboxFolderID};
    // The text comes last, because with it the item counts as imported.
    saveMeta(meta);
    writeNote(meta.id, body);
    return meta;
}

std::string Vault::importBody(InboxCrypto::Reader& item, const IsLinked& isLinked) {
    if (item.header().isFile())
        return item.header().name + "\n\n" + AttachmentFormat::markdown(importAttachment(item, isLinked)) + '\n';
    item.readChunks([](ByteView) {}); // There are none, but the item has to end where it should.
    return item.header().text.value_or("") + '\n';
}

AttachmentMeta Vault::attachmentOfItem(const InboxCrypto::Reader& item) const {
    const InboxCrypto::Header& about = item.header();
    return {about.id,   about.name,    about.type,
            about.size, about.created, InboxCrypto::attachmentKey(key_, item.ephemeralKey(), about.id)};
}

AttachmentMeta Vault::importAttachment(InboxCrypto::Reader& item, const IsLinked& isLinked) {
    const InboxCrypto::Header& about = item.header();
    AttachmentMeta meta = attachmentOfItem(item);
    // Known before the files are looked at: an import at work elsewhere that has made its note by then has stored the
    // attachment too, which its note links.
    const bool linked = isLinked(about.id);
    // An earlier import, or one that is at work elsewhere, may have stored it, but not yet have made it durable.
    if (std::optional<AttachmentMeta> stored = importedAttachment(meta)) {
        OpenFolder(url_ / items::attachmentMeta.subfolder).sync();
        removeUnfinishedCopies(about.id);
        return *std::move(stored);
    }
    // Otherwise a note links the user's attachment of that id, whose files may be gone or set aside just now. A record
    // set aside proves one too, even while the text that links it is away.
    if (linked || hasSetAsideRecord(about.id))
        throw VaultError(VaultError::corrupted);
    if (header().stripMetadata.value_or(false) && PhotoMetadata::canStrip(about.type) &&
        about.size <= PhotoMetadata::maxSize) {
        const Bytes image = readStripped(item);
        meta.size = std::ssize(image);
        return writeImportedAttachment(meta, [&](AttachmentWriter& writer) {
            splitIntoChunks(image, AttachmentFormat::defaultChunkSize, [&](ByteView chunk) { writer.append(chunk); });
        });
    }

    static_assert(InboxCrypto::chunkSize == AttachmentFormat::defaultChunkSize, "chunks are passed on as they are");
    return writeImportedAttachment(
        meta, [&](AttachmentWriter& writer) { item.readChunks([&](ByteView chunk) { writer.append(chunk); }); });
}

void Vault::ensureInboxFolder() {
    try {
        readFolder(inboxFolderID);
        return;
    } catch (const FileError& error) {
        // A record that cannot be read just now may hold the name and the place that the user gave the folder.
        if (!error.isMissing())
            return;
    } catch (const std::runtime_error&) {
        // A damaged record holds nothing worth keeping.
    }
    const Date now = currentDate();
    saveFolder({inboxFolderID, "Inbox", std::nullopt, now, now});
}

} // namespace wrenly
