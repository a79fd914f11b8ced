#include "core/attachments/InboxCrypto.h"
#include "core/support/TemporaryNames.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>

namespace wrenly {
namespace {

/// Whether `name` is an id in lower case followed by `extension`, as writers name the files of items.
bool isItemFile(std::string_view name, std::string_view extension) {
    if (extension.empty() || !name.ends_with(extension))
        return false;
    name.remove_suffix(extension.size());
    const std::optional<Uuid> id = Uuid::parse(name);
    return id && id->lower() == name;
}

/// `named` are the extensions of the files in the folder whose writers' hidden names tell whose file they are. The
/// folder is synced once at the end: a removal that a power cut undoes is done again the next day.
int removeLeftoversIn(OpenFolder folder, const std::vector<std::string_view>& named, Date writtenBefore) {
    int removed = 0;
    for (const std::string& name : folder.names()) {
        const std::optional<std::string_view> file = temporaryNames::fileOf(name);
        const auto isOf = [&](std::string_view extension) { return file && isItemFile(*file, extension); };
        if (!temporaryNames::isRandom(name) && std::ranges::none_of(named, isOf))
            continue;
        const std::optional<FileStatus> status = folder.status(name);
        if (!status || status->isFolder || status->modified >= writtenBefore)
            continue;
        try {
            folder.remove(name);
            ++removed;
        } catch (const FileError&) {
            continue;
        }
    }
    if (removed > 0)
        folder.sync();
    return removed;
}

} // namespace

int Vault::removeLeftovers(Date writtenBefore) {
    const std::string itemExtension = '.' + std::string(InboxCrypto::fileExtension);
    const std::pair<Path, std::vector<std::string_view>> folders[]{
        {{}, {}}, // The header and its backups
        {items::noteBody.subfolder, {}},
        {items::folder.subfolder, {}},
        // Besides the files written in chunks, the records that imports offer in place of a damaged one
        {items::attachmentMeta.subfolder, {".att", items::attachmentMeta.extension}},
        {inboxDir, {itemExtension}},
        {Path(inboxDir) / "keys", {}},
    };
    int removed = 0;
    for (const auto& [subfolder, named] : folders) {
        try {
            // Below the vault's own folder, no link is followed: what it leads to is not the vault's.
            OpenFolder folder(url_);
            for (const Path& name : subfolder)
                folder = folder.subfolder(name);
            removed += removeLeftoversIn(std::move(folder), named, writtenBefore);
        } catch (const FileError&) {
            continue; // Missing, or not to be read just now.
        }
    }
    return removed;
}

} // namespace wrenly
