#pragma once

#include "core/vault/FolderMeta.h"
#include "core/vault/NoteMeta.h"

#include <unordered_map>

namespace wrenly {

/// The hierarchy that the flat lists of folders and notes describe. It is a forest whatever they say: an item whose
/// folder is missing, and every folder in a loop of parents, lies at the top level, for which "no folder" stands.
class FolderTree {
public:
    struct Entry {
        FolderMeta folder;
        int depth = 0;
    };

    FolderTree() = default;
    FolderTree(const std::vector<FolderMeta>& folders, const std::vector<NoteMeta>& notes);

    /// Takes out the entries `gone`, as they were given, and puts in the entries of `notes` at the positions `came`, in
    /// ascending order. `notes` is the list as it is now, the other entries of which are those that the tree holds, in
    /// the same order as before; the tree is then as if built anew from its folders and `notes`.
    void updateNotes(const std::vector<NoteMeta>& gone, const std::vector<std::size_t>& came,
                     const std::vector<NoteMeta>& notes);

    /// Takes out a folder that holds nothing and that no other folder names as its parent, as if built anew without it.
    void removeEmptyFolder(const Uuid& folder);

    /// Every folder, by id.
    const std::unordered_map<Uuid, FolderMeta>& folders() const { return folders_; }

    std::optional<Uuid> resolvedFolder(const NoteMeta& note) const;
    std::optional<Uuid> parent(const Uuid& folder) const;

    /// The folders directly inside `folder`, or at the top level for none, by name.
    const std::vector<FolderMeta>& folders(const std::optional<Uuid>& folder) const;

    /// The notes directly inside `folder`, or at the top level for none, newest first.
    const std::vector<NoteMeta>& notes(const std::optional<Uuid>& folder) const;

    bool isEmpty(const Uuid& folder) const;

    /// Counts the notes of all folders below as well.
    std::size_t noteCount(const Uuid& folder) const;

    /// A folder counts as inside itself.
    bool isInside(const Uuid& folder, const Uuid& ancestor) const;
    bool canMove(const Uuid& folder, const std::optional<Uuid>& target) const;

    /// The names from the top level down, joined by " / ".
    std::string path(const std::optional<Uuid>& folder) const;

    /// Every folder, each followed by those inside it.
    std::vector<Entry> flattened() const;

private:
    std::unordered_map<Uuid, FolderMeta> folders_;
    std::unordered_map<Uuid, Uuid> parentOf_;
    std::unordered_map<std::optional<Uuid>, std::vector<FolderMeta>> childFolders_;
    std::unordered_map<std::optional<Uuid>, std::vector<NoteMeta>> childNotes_;
};

} // namespace wrenly
