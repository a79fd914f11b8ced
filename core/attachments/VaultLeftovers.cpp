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

/// Deep enough for anything that the program writes, which is no folder at all. A planted one that is deeper stays
/// under a hidden name, which no writer shares.
constexpr int maxDepth = 16;

/// Removes all that the folder holds, and then the folder, following no link inside it.
void removeFolderTree(OpenFolder& parent, const std::string& name, int depth) {
    if (depth < maxDepth) {
        OpenFolder folder = parent.subfolder(name);
        for (const std::string& entry : folder.names()) {
            const std::optional<FileStatus> status = folder.entryStatus(entry);
            if (status && status->isFolder)
                removeFolderTree(folder, entry, depth + 1);
            else
                folder.remove(entry);
        }
    }
    parent.removeFolder(name);
}

/// One of the folders that the vault writes in.
struct Subfolder {
    Path path;
    /// The extensions of the files in it whose writers' hidden names tell whose file they are.
    std::vector<std::string_view> named;
    /// The extensions of the files that it keeps by id. The program writes no folder under such a name, and one that is
    /// planted there stops every write of that file.
    std::vector<std::string_view> stored;
};

/// The folder is synced once at the end: a removal that a power cut undoes is done again the next day.
int removeLeftoversIn(OpenFolder folder, const Subfolder& kept, Date writtenBefore) {
    int removed = 0;
    for (const std::string& name : folder.names()) {
        const std::optional<std::string_view> file = temporaryNames::fileOf(name);
        const auto isOf = [&](std::string_view extension) { return file && isItemFile(*file, extension); };
        const bool isLeftover = temporaryNames::isRandom(name) || std::ranges::any_of(kept.named, isOf);
        const auto isStored = [&](std::string_view extension) { return isItemFile(name, extension); };
        if (!isLeftover && std::ranges::none_of(kept.stored, isStored))
            continue;
        // A link is looked at and removed itself, never what it leads to.
        const std::optional<FileStatus> status = folder.entryStatus(name);
        if (!status || status->modified >= writtenBefore || (!isLeftover && !status->isFolder))
            continue;
        try {
            if (!isLeftover) {
                // Moved aside first, so that the file's name is free even where the folder is too deep to remove.
                const std::string aside = temporaryNames::random();
                if (!folder.renameUnlessTaken(name, aside))
                    continue;
                const std::optional<FileStatus> moved = folder.entryStatus(aside);
                if (!moved || !moved->isFolder) {
                    folder.renameUnlessTaken(aside, name); // A writer's file took its place meanwhile.
                    continue;
                }
                ++removed;
                removeFolderTree(folder, aside, 0);
                continue;
            }
            if (status->isFolder)
                removeFolderTree(folder, name, 0);
            else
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
    const Subfolder folders[]{
        {{}, {}, {}}, // The header and its backups
        {items::noteBody.subfolder, {}, {items::noteBody.extension, items::noteMeta.extension}},
        {items::folder.subfolder, {}, {items::folder.extension}},
        // Besides the files written in chunks, the records that earlier versions offered in place of a damaged one
        {items::attachmentMeta.subfolder,
         {".att", items::attachmentMeta.extension},
         {".att", items::attachmentMeta.extension}},
        {inboxDir, {itemExtension}, {}},
        {Path(inboxDir) / "keys", {}, {}},
    };
    int removed = 0;
    for (const Subfolder& kept : folders) {
        try {
            // Below the vault's own folder, no link is followed: what it leads to is not the vault's.
            OpenFolder folder(url_);
            for (const Path& name : kept.path)
                folder = folder.subfolder(name);
            removed += removeLeftoversIn(std::move(folder), kept, writtenBefore);
        } catch (const FileError&) {
            continue; // Missing, or not to be read just now.
        }
    }
    return removed;
}

} // namespace wrenly
