#include "core/attachments/InboxCrypto.h"
#include "core/support/TemporaryNames.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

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

/// `chunkedExtension` is that of the files in the folder that are written in chunks, under a hidden name that tells
/// whose file it is. Throws only if the folder cannot be listed.
int removeLeftoversIn(const Path& path, std::string_view chunkedExtension, Date writtenBefore) {
    const OpenFolder folder(path);
    int removed = 0;
    for (const std::string& name : folder.names()) {
        const std::optional<std::string_view> file = temporaryNames::fileOf(name);
        if (!temporaryNames::isRandom(name) && !(file && isItemFile(*file, chunkedExtension)))
            continue;
        const std::optional<FileStatus> status = folder.status(name);
        if (!status || status->isFolder || status->modified >= writtenBefore)
            continue;
        try {
            removeFile(path / name);
            ++removed;
        } catch (const FileError&) {
            continue;
        }
    }
    return removed;
}

} // namespace

int Vault::removeLeftovers(Date writtenBefore) {
    const std::string itemExtension = '.' + std::string(InboxCrypto::fileExtension);
    const std::pair<Path, std::string_view> folders[]{
        {{}, {}}, // The header and its backups
        {items::noteBody.subfolder, {}},
        {items::folder.subfolder, {}},
        {items::attachmentMeta.subfolder, ".att"},
        {inboxDir, itemExtension},
        {Path(inboxDir) / "keys", {}},
    };
    int removed = 0;
    for (const auto& [subfolder, chunkedExtension] : folders) {
        try {
            removed += removeLeftoversIn(url_ / subfolder, chunkedExtension, writtenBefore);
        } catch (const FileError&) {
            continue; // Missing, or not to be read just now.
        }
    }
    return removed;
}

} // namespace wrenly
