#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"

#include <algorithm>

namespace wrenly {
namespace {

constexpr std::chrono::seconds pollInterval(3);

/// The ids of the listed items that have no file.
template <typename Item>
UuidSet missing(const std::vector<Item>& listed, const UuidSet& present) {
    UuidSet ids;
    for (const Item& item : listed)
        if (!present.contains(item.id))
            ids.insert(item.id);
    return ids;
}

} // namespace

void AppModel::startPolling(VaultSnapshot seen) {
    pollTimer_.reset();
    lastSnapshot_ = std::move(seen);
    if (isSharedVault())
        pollTimer_ = platform_.scheduler().every(pollInterval, [this] { pollChanges(); });
}

void AppModel::pollChanges() {
    // A drive that has gone for a moment must not look as if every note had been deleted.
    if (!isSharedVault() || !Vault::exists(vault_->url()))
        return;
    const Update update(*this);
    importInbox(InboxNotice::ifChanged);

    VaultSnapshot snapshot = vault_->snapshot();
    VaultChanges changes = Vault::changes(lastSnapshot_, snapshot);
    // Removals are judged by the lists and not by the last snapshot, which never held an item that was made here and
    // deleted elsewhere between two polls.
    const VaultChanges everything = Vault::changes({}, snapshot);
    changes.removed = missing(notes_, everything.changedBodies);
    changes.removedFolders = missing(folders_, everything.changedFolders);
    if (selectedID_ && changes.removed.contains(*selectedID_) && hasUnsavedEdits())
        changes.removed.erase(*selectedID_);
    lastSnapshot_ = std::move(snapshot);
    if (changes.isEmpty())
        return;

    mergeNotes(changes, everything.changedBodies);
    if (!changes.changedFolders.empty() || !changes.removedFolders.empty())
        reloadFolders();
    mergeOpenNote(changes);
    removeNotes(changes.removed);
    updateContentMatches();
}

void AppModel::mergeNotes(const VaultChanges& changes, const UuidSet& present) {
    UuidSet changed = changes.changedMeta;
    changed.insert(changes.changedBodies.begin(), changes.changedBodies.end());
    // Metadata without a text is no note: the text is still on its way, or was deleted.
    std::erase_if(changed, [&](const Uuid& id) { return !present.contains(id); });

    std::vector<NoteMeta> entries;
    for (const NoteMeta& listed : notes_) {
        if (changed.erase(listed.id) == 0)
            continue;
        if (NoteMeta latest = latestMeta(listed); latest != listed)
            entries.push_back(std::move(latest));
    }
    for (const Uuid& id : changed) {
        if (auto meta = Outcome<NoteMeta>::of([&] { return vault_->readMeta(id); }))
            entries.push_back(std::move(meta.value()));
    }
    putNotes(std::move(entries));
}

void AppModel::mergeOpenNote(const VaultChanges& changes) {
    if (!selectedID_)
        return;
    const Uuid id = *selectedID_;
    if (changes.removed.contains(id)) {
        closeNote();
        report("The note you had open was deleted on another Mac.");
    } else if (changes.changedBodies.contains(id) && !hasUnsavedEdits()) {
        auto note = Outcome<StoredNote>::of([&] { return vault_->readNote(id); });
        if (note && note.value().revision != loadedRevision_)
            showNote(id, toQString(note.value().body), note.value().revision);
    }
}

} // namespace wrenly
