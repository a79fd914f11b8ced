/*
 * Keeps the folder list, the tree built from it and the set of collapsed folders in step with the
 * open vault and the defaults. Creating, renaming and moving a folder save its record and then
 * pass the whole list through setFolders, which rebuilds the tree, while a deletion runs off the
 * window's thread and comes back to take out a single node where it can. A move ends by unfolding
 * the way to its target, so the tree has to be up to date by then. Notes take part through
 * moveNote, through drops and through the lists read again after a refused deletion.
 */
#include "app/model/AllCores.h"
#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/model/Text.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"

#include <algorithm>
#include <unordered_map>

namespace wrenly {

// Callers change folders_ in place and then pass it in by move, so the list leaves the member and
// comes straight back. The selection is checked last because it needs the rebuilt tree.
void AppModel::setFolders(std::vector<FolderMeta> folders) {
    const Update update(*this);
    folders_ = std::move(folders);
    announce(&AppModel::foldersDidChange);
    rebuildTree();
    if (const auto selected = selectedFolderID(); selected && !tree_.folders().contains(*selected))
        setSidebarSelection(std::nullopt);
}

// Needs an open vault, as vault_ is used unchecked.
void AppModel::reloadFolders() {
    std::vector<FolderMeta> loaded = vault_->loadFolders();
    // Most often they are the folders listed, as when a poll finds one made or deleted here, and the tree and the
    // sidebar, which a new list would build anew, stay as they are.
    if (!listsFolders(loaded))
        setFolders(std::move(loaded));
}

// The order does not count: with A and B listed, B and A compare as the same. Equal sizes are
// checked first, since the search below goes only from the given folders to the listed ones.
bool AppModel::listsFolders(const std::vector<FolderMeta>& folders) const {
    if (folders.size() != folders_.size())
        return false;
    std::unordered_map<Uuid, const FolderMeta*> listed;
    for (const FolderMeta& folder : folders_)
        listed.emplace(folder.id, &folder);
    // Taken by value, for the dates of the copy are overwritten before it is compared.
    return std::ranges::all_of(folders, [&](FolderMeta folder) {
        const auto entry = listed.find(folder.id);
        if (entry == listed.end())
            return false;
        folder.created = refined(folder.created, entry->second->created);
        folder.modified = refined(folder.modified, entry->second->modified);
        return *entry->second == folder;
    });
}

// A blank name becomes "New Folder". The record goes to disk first, so a failed save leaves the
// list and the selection as they were.
void AppModel::newFolder(const QString& name, const std::optional<Uuid>& parent) {
    if (!vault_)
        return;
    const Update update(*this);
    const Date created = platform_.scheduler().now();
    const FolderMeta folder{Uuid::random(), isBlank(name) ? "New Folder" : trimmed(name).toStdString(), parent, created,
                            platform_.scheduler().now()};
    if (!attempt("Couldn't create the folder: ", [&] { vault_->saveFolder(folder); }))
        return;
    folders_.push_back(folder);
    // Must come before the next two calls: reveal climbs the tree from the parent, and the
    // selection should find the folder there.
    setFolders(std::move(folders_));
    reveal(folder.parent);
    select(SidebarItem::folder(folder.id));
}

// False if the folder is not listed or cannot be saved. The change is applied on top of the record
// just read from disk, so renaming a folder that was moved elsewhere keeps its new parent. If that
// read fails, the listed record serves instead.
bool AppModel::changeFolder(const Uuid& id, const QString& failure, const std::function<void(FolderMeta&)>& change) {
    const auto entry = std::ranges::find(folders_, id, &FolderMeta::id);
    if (entry == folders_.end())
        return false;
    // The record on disk may have been renamed or moved on another machine.
    if (auto stored = Outcome<FolderMeta>::of([&] { return vault_->readFolder(id); }))
        *entry = std::move(stored.value());
    change(*entry);
    entry->modified = platform_.scheduler().now();
    const bool saved = attempt(failure, [&] { vault_->saveFolder(*entry); });
    // The entry lies in the list that is moved away here, so it must not be used from this line
    // on.
    setFolders(std::move(folders_));
    return saved;
}

void AppModel::renameFolder(const Uuid& id, const QString& name) {
    if (isBlank(name))
        return;
    const Update update(*this);
    changeFolder(
        id, "Couldn't rename the folder: ", [&](FolderMeta& folder) { folder.name = trimmed(name).toStdString(); });
}

// No target means the top level. A folder that the tree lacks, or that is already there, is left
// alone without a write.
void AppModel::moveFolder(const Uuid& id, const std::optional<Uuid>& target) {
    if (!tree_.folders().contains(id) || tree_.parent(id) == target)
        return;
    const Update update(*this);
    // The argument may lie in the tree, which is about to be rebuilt.
    const std::optional<Uuid> parent = target;
    if (!tree_.canMove(id, parent))
        report("A folder can't go inside itself.");
    else if (changeFolder(id, "Couldn't move the folder: ", [&](FolderMeta& folder) { folder.parent = parent; }))
        reveal(parent);
}

/// What a folder's deletion came to. On a refusal, the lists as they are on disk.
struct AppModel::FolderDeletion {
    // Null if the folder was deleted, and then the two lists below stay empty.
    std::exception_ptr failure;
    // None if the notes could not be read, in which case reloadLists keeps those already listed.
    std::optional<std::vector<NoteMeta>> notes;
    std::vector<FolderMeta> folders;
};

// The tree is asked first, which refuses a folder seen to be full without going to disk. The vault
// then decides by what is stored, and may still refuse.
void AppModel::deleteFolder(const Uuid& id) {
    if (!vault_)
        return;
    if (!tree_.isEmpty(id)) {
        report(VaultError(VaultError::folderNotEmpty).what());
        return;
    }
    // The vault looks for a note on disk that names the folder, which opens every note's metadata: on other threads,
    // so that a large vault does not stop the window.
    const auto remove = [vault = vault_, id] {
        FolderDeletion deletion;
        try {
            vault->deleteFolder(id, onAllCores);
        } catch (const std::exception&) {
            // Kept as a value instead of being let through, so that the fresh lists can travel
            // back along with it.
            deletion.failure = std::current_exception();
            if (auto loaded = Outcome<std::vector<NoteMeta>>::of([&] { return vault->loadNotes(onAllCores); }))
                deletion.notes = std::move(loaded.value());
            deletion.folders = vault->loadFolders();
        }
        return deletion;
    };
    platform_.scheduler().run<FolderDeletion>(this, remove, [this, vault = vault_, id](Outcome<FolderDeletion> done) {
        // The lists and the tree now belong to another vault, or to none, so the result has no
        // place here.
        if (vault_ != vault)
            return;
        const Update update(*this);
        if (FolderDeletion& deletion = done.value(); deletion.failure) {
            reloadLists(std::move(deletion.notes), std::move(deletion.folders));
            report(messageOf(deletion.failure));
        } else {
            // Done while the tree still has the folder, for setCollapsed asks the tree for its
            // parent. It also takes the id out of the stored defaults.
            setCollapsed(id, false);
            dropFolder(id);
        }
    });
}

// The usual case removes one node and notes it in pendingTreeChange_, which spares a large vault
// the rebuild that setFolders does.
void AppModel::dropFolder(const Uuid& id) {
    std::erase_if(folders_, [id](const FolderMeta& folder) { return folder.id == id; });
    // Whatever came into the folder meanwhile, or named it from a loop, is placed anew by a whole rebuild.
    if (!tree_.isEmpty(id) ||
        std::ranges::any_of(folders_, [id](const FolderMeta& folder) { return folder.parent == id; })) {
        setFolders(std::move(folders_));
        return;
    }
    // The parent can only be asked for before the next line removes the folder from the tree.
    pendingTreeChange_.emptyFolders.emplace(id, tree_.parent(id));
    tree_.removeEmptyFolder(id);
    announce(&AppModel::foldersDidChange);
    announce(&AppModel::treeDidChange);
    if (selectedFolderID() == id)
        setSidebarSelection(std::nullopt);
}

// Without notes the listed ones stay, and only the folders are replaced.
void AppModel::reloadLists(std::optional<std::vector<NoteMeta>> notes, std::vector<FolderMeta> folders) {
    // Fetched before the list is replaced, so that the open note can be put back if the new list
    // lacks it.
    const auto open = selectedNote();
    if (notes)
        notes_ = std::move(*notes);
    // The open note stays listed even if it was deleted elsewhere, or its edits would have nowhere to go.
    if (open && !findNote(open->id))
        notes_.push_back(*open);
    sortNotes();
    setFolders(std::move(folders));
}

// The target is compared with the folder in which the tree places the note, which can differ from
// the one its metadata names.
void AppModel::moveNote(const Uuid& id, const std::optional<Uuid>& target) {
    const NoteMeta* entry = findNote(id);
    if (!entry || tree_.resolvedFolder(*entry) == target)
        return;
    const Update update(*this);
    // The arguments may lie in the lists, which the save rearranges.
    const auto [note, folder] = std::pair(id, target);
    // Unsaved edits go to disk first. The note is then looked up again, as the entry found above
    // may no longer be in its place.
    if (note == selectedID_)
        save();
    NoteMeta meta = latestMeta(*findNote(note));
    meta.folder = folder;
    if (!attempt("Couldn't move the note: ", [&] { vault_->saveMeta(meta); }))
        return;
    putNotes({meta});
    reveal(folder);
}

// True as soon as one payload was passed on, even if that move changed nothing or failed. Payloads
// that do not parse, and a folder dropped on itself, are skipped without stopping the rest.
bool AppModel::handleDrop(const QStringList& payloads, const std::optional<Uuid>& target) {
    const Update update(*this);
    bool handled = false;
    for (const QString& payload : payloads) {
        const auto item = SidebarItem::fromDragPayload(payload);
        if (!item || (item->isFolder() && item->id == target))
            continue;
        if (item->isFolder())
            moveFolder(item->id, target);
        else
            moveNote(item->id, target);
        handled = true;
    }
    return handled;
}

// Works on a copy of the set, so a call that changes nothing writes no defaults and announces
// nothing. With C inside B inside A, expanding C with its ancestors takes all three out of the
// set, whereas collapsing C alone adds just C.
void AppModel::setCollapsed(const Uuid& folder, bool collapsed, bool expandAncestors) {
    if (!vault_)
        return;
    UuidSet folders = collapsedFolders_;
    if (collapsed)
        folders.insert(folder);
    else
        folders.erase(folder);
    for (auto ancestor = tree_.parent(folder); expandAncestors && ancestor; ancestor = tree_.parent(*ancestor))
        folders.erase(*ancestor);
    if (folders == collapsedFolders_)
        return;

    QStringList stored;
    for (const Uuid& id : folders)
        stored.append(toQString(id));
    platform_.defaults().setValue(collapsedFoldersKey(), stored);
    assign(collapsedFolders_, std::move(folders), &AppModel::collapsedFoldersDidChange);
}

// Unfolds the folder and everything above it. The top level, given as none, needs no unfolding.
void AppModel::reveal(const std::optional<Uuid>& folder) {
    if (folder)
        setCollapsed(*folder, false, true);
}

QString AppModel::collapsedFoldersKey() const {
    return vaultDefaultsKey(DefaultsKeys::collapsedFoldersPrefix);
}

// Entries that are not ids are skipped, and with nothing stored every folder is shown expanded.
// The set is assigned directly, so that reading it does not write it back.
void AppModel::restoreCollapsedFolders() {
    const QVariant stored = platform_.defaults().value(collapsedFoldersKey());
    UuidSet folders;
    for (const QString& text : stored.toStringList())
        if (const auto id = Uuid::parse(text.toStdString()))
            folders.insert(*id);
    assign(collapsedFolders_, std::move(folders), &AppModel::collapsedFoldersDidChange);
}

} // namespace wrenly
