#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>
#include <array>

namespace wrenly {
namespace {

/// What a file's status-change time may fall short of the system's clock: a file system may keep times to the second
/// or to two, and the system stamps files from a clock that lags its own by up to a tick.
constexpr std::chrono::seconds roundedOff(2);

/// Stamps the files of `kinds`, which share one subfolder, but for those changed at or after `changedBefore`.
void stampFiles(VaultSnapshot& snapshot, const Path& vault, std::initializer_list<ItemKind> kinds,
                std::optional<Date> changedBefore) {
    try {
        const OpenFolder folder(vault / kinds.begin()->subfolder);
        std::vector<std::string> names = folder.names();
        snapshot.reserve(snapshot.size() + names.size());
        for (std::string& name : names) {
            if (std::ranges::none_of(kinds, [&](const ItemKind& kind) { return kind.idOf(name).has_value(); }))
                continue;
            const auto status = folder.status(name);
            if (status && (!changedBefore || status->statusChanged < *changedBefore))
                snapshot.emplace(std::move(name), FileStamp{status->modified, status->size});
        }
    } catch (const FileError&) {
        // A folder that cannot be listed holds no files.
    }
}

VaultSnapshot stampVault(const Path& vault, std::optional<Date> changedBefore = {}) {
    VaultSnapshot snapshot;
    stampFiles(snapshot, vault, {items::folder}, changedBefore);
    stampFiles(snapshot, vault, {items::noteBody, items::noteMeta}, changedBefore);
    return snapshot;
}

struct ItemName {
    Uuid id;
    std::string_view extension; ///< Without its dot.
};

/// A name counts when its pieces between dots, the empty ones left out, are exactly an id and an extension.
std::optional<ItemName> classify(std::string_view name) {
    std::array<std::string_view, 2> pieces;
    std::size_t count = 0;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        if (end > start) {
            if (count == pieces.size())
                return std::nullopt;
            pieces.at(count++) = name.substr(start, end - start);
        }
        start = end + 1;
    }
    const auto id = count == pieces.size() ? Uuid::parse(pieces[0]) : std::nullopt;
    return id ? std::optional(ItemName{*id, pieces[1]}) : std::nullopt;
}

void collect(UuidSet& ids, const ItemKind& kind, const std::optional<ItemName>& name) {
    if (name && kind.extension.substr(1) == name->extension)
        ids.insert(name->id);
}

} // namespace

VaultSnapshot Vault::snapshot() const {
    return stampVault(url_);
}

VaultSnapshot Vault::snapshotUnchangedSince(Date since) const {
    return stampVault(url_, since - roundedOff);
}

VaultChanges Vault::changes(const VaultSnapshot& from, const VaultSnapshot& to) {
    VaultChanges changes;
    std::size_t remaining = 0;
    for (const auto& [name, stamp] : to) {
        const auto earlier = from.find(name);
        remaining += earlier != from.end() ? 1 : 0;
        if (earlier != from.end() && earlier->second == stamp)
            continue;
        const auto classified = classify(name);
        collect(changes.changedMeta, items::noteMeta, classified);
        collect(changes.changedBodies, items::noteBody, classified);
        collect(changes.changedFolders, items::folder, classified);
    }
    if (remaining == from.size())
        return changes;
    for (const auto& [name, stamp] : from) {
        if (to.contains(name))
            continue;
        const auto classified = classify(name);
        collect(changes.removed, items::noteBody, classified);
        collect(changes.removedFolders, items::folder, classified);
    }
    return changes;
}

} // namespace wrenly
