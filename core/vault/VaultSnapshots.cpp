#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>

namespace wrenly {
namespace {

/// Stamps the files of `kinds`, which share one subfolder.
void stampFiles(VaultSnapshot& snapshot, const Path& vault, std::initializer_list<ItemKind> kinds) {
    try {
        const OpenFolder folder(vault / kinds.begin()->subfolder);
        std::vector<std::string> names = folder.names();
        snapshot.reserve(snapshot.size() + names.size());
        for (std::string& name : names) {
            if (std::ranges::none_of(kinds, [&](const ItemKind& kind) { return kind.idOf(name).has_value(); }))
                continue;
            if (const auto status = folder.status(name))
                snapshot.emplace(std::move(name), FileStamp{status->modified, status->size});
        }
    } catch (const FileError&) {
        // A folder that cannot be listed holds no files.
    }
}

void collect(UuidSet& ids, const ItemKind& kind, std::string_view name) {
    if (const auto id = kind.idOf(name))
        ids.insert(*id);
}

} // namespace

VaultSnapshot Vault::snapshot() const {
    VaultSnapshot snapshot;
    stampFiles(snapshot, url_, {items::folder});
    stampFiles(snapshot, url_, {items::noteBody, items::noteMeta});
    return snapshot;
}

VaultChanges Vault::changes(const VaultSnapshot& from, const VaultSnapshot& to) {
    VaultChanges changes;
    std::size_t remaining = 0;
    for (const auto& [name, stamp] : to) {
        const auto earlier = from.find(name);
        remaining += earlier != from.end() ? 1 : 0;
        if (earlier != from.end() && earlier->second == stamp)
            continue;
        collect(changes.changedMeta, items::noteMeta, name);
        collect(changes.changedBodies, items::noteBody, name);
        collect(changes.changedFolders, items::folder, name);
    }
    if (remaining == from.size())
        return changes;
    for (const auto& [name, stamp] : from) {
        if (to.contains(name))
            continue;
        collect(changes.removed, items::noteBody, name);
        collect(changes.removedFolders, items::folder, name);
    }
    return changes;
}

} // namespace wrenly
