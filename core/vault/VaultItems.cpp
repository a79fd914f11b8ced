/*
 * Maps an item's kind and id to its file, and moves its record between that file and memory. Reads
 * pass through one size-limited, budgeted function, while writes seal first and then make sure of
 * the subfolder.
 */
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <cerrno>

namespace wrenly {

Path Vault::itemURL(const ItemKind& kind, const Uuid& id) const {
    return url_ / kind.subfolder / kind.fileName(id);
}

std::vector<Uuid> Vault::listFiles(const ItemKind& kind) const {
    try {
        // Going through a set gives each id once.
        const UuidSet ids = kind.idsAmong(listFolder(url_ / kind.subfolder));
        return {ids.begin(), ids.end()};
    } catch (const FileError&) {
        return {};
    }
}

Bytes Vault::readRecordFile(const ItemKind& kind, const Uuid& id) const {
    return readBudgetedRecord(kind, id).bytes;
}

BudgetedBytes Vault::readBudgetedRecord(const ItemKind& kind, const Uuid& id) const {
    std::optional<BudgetedBytes> record = readFile(itemURL(kind, id), kind.maxSize, ReadBudget::shared());
    // No record means a file over the kind's size limit; a failed read throws `FileError` instead.
    if (!record)
        throw VaultError(VaultError::corrupted);
    return std::move(*record);
}

SecretBytes Vault::readItem(const ItemKind& kind, const Uuid& id) const {
    // The temporary record, and with it the budget share, lasts until `openRecord` has returned.
    return openRecord(readBudgetedRecord(kind, id).bytes, key_, kind.associatedData(id));
}

Bytes Vault::writeItem(const ItemKind& kind, const Uuid& id, ByteView plain) {
    // The associated data ties the record to this kind and id, so reading must supply the same.
    Bytes record = sealRecord(plain, key_, kind.associatedData(id));
    writeAtomically(createSubfolder(kind.subfolder) / kind.fileName(id), record);
    return record;
}

Path Vault::createSubfolder(const Path& subfolder) {
    if (const auto status = fileStatus(url_ / subfolder); status && status->isFolder)
        return url_ / subfolder;
    // The folder alone proves nothing: a drive that was taken away leaves its empty mount point behind.
    if (!exists(url_))
        throw FileError("reach the vault", url_, ENOENT);
    Path path = url_;
    // Parents come first: "inbox/keys" makes "inbox", then "inbox/keys".
    for (const Path& name : subfolder)
        createFolder(path /= name);
    return path;
}

} // namespace wrenly
