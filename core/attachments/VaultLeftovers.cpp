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

/// `namedExtensions` are those of the files in the folder whose hidden names tell whose file they are: files written
/// in chunks, and records set aside as damaged. Throws only if the folder cannot be listed.
int removeLeftoversIn(const Path& path, const std::vector<std::string_view>& namedExtensions, Date writtenBefore) {
    const OpenFolder folder(path);
    int removed = 0;
    for (const std::string& name : folder.names()) {
        const std::optional<std::string_view> file = temporaryNames::fileOf(name);
        const auto isNamed = [&](std::string_view extension) { return file && isItemFile(*file, extension); };
        if (!temporaryNames::isRandom(name) && std::ranges::none_of(namedExtensions, isNamed))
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
    const std::pair<Path, std::vector<std::string_view>> folders[]{
        {{}, {}}, // The header and its backups
        {items::noteBody.subfolder, {}},
        {items::folder.subfolder, {}},
        {items::attachmentMeta.subfolder, {".att", items::attachmentMeta.extension}},
        {inboxDir, {itemExtension}},
        {Path(inboxDir) / "keys", {}},
    };
    int removed = 0;
    for (const auto& [subfolder, namedExtensions] : folders) {
        try {
            removed += removeLeftoversIn(url_ / subfolder, namedExtensions, writtenBefore);
        } catch (const FileError&) {
            continue; // Missing, or not to be read just now.
        }
    }
    return removed;
}

} // namespace wrenly
