#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>

namespace wrenly {

FolderMeta Vault::readFolder(const Uuid& id) const {
    return coding::decodeFolder(json::Reader::parse(readItem(items::folder, id)));
}

void Vault::saveFolder(const FolderMeta& folder) {
    // A longer record would be taken for a damaged one. Only the name can make it so long.
    const std::string plain = coding::encode(folder);
    if (plain.size() + recordOverhead > items::folder.maxSize)
        throw VaultError(VaultError::nameTooLong);
    writeItem(items::folder, folder.id, asBytes(plain));
}

std::vector<FolderMeta> Vault::loadFolders() const {
    std::vector<FolderMeta> folders;
    for (const Uuid& id : listFiles(items::folder)) {
        try {
            folders.push_back(readFolder(id));
        } catch (const std::runtime_error&) {
            // What the folder holds shows at the top level instead.
        }
    }
    return folders;
}

void Vault::deleteFolder(const Uuid& id, const ForEach& forEach) {
    if (std::ranges::any_of(loadNotes(forEach), [&](const NoteMeta& note) { return note.folder == id; }) ||
        std::ranges::any_of(loadFolders(), [&](const FolderMeta& folder) { return folder.parent == id; }))
        throw VaultError(VaultError::folderNotEmpty);
    removeFile(itemURL(items::folder, id));
}

} // namespace wrenly
