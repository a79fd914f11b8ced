#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"

#include <QtConcurrentMap>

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
    keepSetAsideVersions();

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

void AppModel::keepSetAsideVersions() {
    std::vector<Vault::SetAsideCopy> copies = vault_->settleSetAside(hostName(), setAsidePassedOver_);
    std::vector<NoteMeta> made;
    made.reserve(copies.size());
    for (const Vault::SetAsideCopy& copy : copies)
        made.push_back(copy.copy);
    putNotes(std::move(made));
    reportConflictCopies(copies);
}

void AppModel::mergeNotes(const VaultChanges& changes, const UuidSet& present) {
    UuidSet changed = changes.changedMeta;
    changed.insert(changes.changedBodies.begin(), changes.changedBodies.end());
    // Metadata without a text is no note: the text is still on its way, or was deleted.
    std::erase_if(changed, [&](const Uuid& id) { return !present.contains(id); });

    std::vector<NoteMeta> known;
    for (const NoteMeta& listed : notes_)
        if (changed.erase(listed.id) != 0)
            known.push_back(listed);
    // A new note starts as a bare id. Like any entry, that stays as it is if the metadata cannot be read.
    for (const Uuid& id : changed)
        known.push_back({id});

    std::vector<NoteMeta> latest = known;
    QtConcurrent::blockingMap(latest, [this](NoteMeta& entry) { entry = latestMeta(entry); });
    std::vector<NoteMeta> differing;
    for (std::size_t i = 0; i < latest.size(); ++i)
        if (latest[i] != known[i])
            differing.push_back(std::move(latest[i]));
    putNotes(std::move(differing));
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
