#pragma once

#include "core/support/Files.h"
#include "core/support/Hashing.h"
#include "core/support/Uuid.h"

#include <QHashFunctions>
#include <QString>

namespace wrenly {

class Platform;

/// A vault folder that this machine knows.
struct VaultEntry {
    Uuid id; ///< Known only here; it also keys this machine's settings for the vault.
    QString name;
    QString path;
    std::optional<QByteArray> bookmark;

    bool operator==(const VaultEntry&) const = default;
};

/// The vaults that the locked screens offer, kept in the user defaults.
class VaultRegistry {
public:
    explicit VaultRegistry(Platform& platform);

    const std::vector<VaultEntry>& entries() const { return entries_; }
    const std::optional<Uuid>& lastID() const { return lastID_; }

    std::optional<VaultEntry> entry(const std::optional<Uuid>& id) const;
    std::optional<VaultEntry> entryForURL(const Path& folder) const;

    /// The vault used last, else the first.
    std::optional<VaultEntry> current() const;

    /// Where the entry's folder is: by its bookmark, else by its path. A bookmark is resolved once in a process, and
    /// where it led then holds for the rest of it, also when the folder has gone since. One that fails to resolve is
    /// tried again at the next call. Safe on any thread.
    Path resolvedURL(const VaultEntry& entry) const;

    /// Returns the folder's entry, which is new and has this name unless the folder was known.
    VaultEntry add(const Path& folder, const QString& name);
    void remove(const Uuid& id);
    void rename(const Uuid& id, const QString& name);
    void setLastID(const Uuid& id);

    Path appSupportFolder() const;
    Path legacyVaultURL() const;
    Path defaultVaultsFolder() const;

    /// Without "." and ".." steps or a slash at the end.
    static Path standardized(const Path& folder);

    /// A safe folder name close to `name` that nothing in `parent` has yet.
    static QString uniqueFolderName(const QString& name, const Path& parent);

private:
    void save() const;

    Platform& platform_;
    std::vector<VaultEntry> entries_;
    std::optional<Uuid> lastID_;
};

} // namespace wrenly

/// The four fields in order, the bookmark by a presence marker.
template <>
struct std::hash<wrenly::VaultEntry> {
    std::size_t operator()(const wrenly::VaultEntry& entry) const noexcept {
        std::size_t seed = 0;
        wrenly::hashCombine(seed, entry.id);
        wrenly::hashCombine(seed, entry.name);
        wrenly::hashCombine(seed, entry.path);
        wrenly::hashCombine(seed, entry.bookmark);
        return seed;
    }
};
