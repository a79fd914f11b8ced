#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"

#include <QtConcurrentMap>

namespace wrenly {
namespace {

constexpr std::chrono::seconds pollInterval(3);

/// The ids that are not in `present`.
UuidSet missing(const std::vector<Uuid>& listed, const UuidSet& present) {
    UuidSet ids;
    for (const Uuid& id : listed)
        if (!present.contains(id))
            ids.insert(id);
    return ids;
}

template <typename Item>
std::vector<Uuid> idsOf(const std::vector<Item>& items) {
    std::vector<Uuid> ids;
    ids.reserve(items.size());
    std::ranges::transform(items, std::back_inserter(ids), &Item::id);
    return ids;
}

} // namespace

struct AppModel::PolledFiles {
    /// Made before the snapshot, so that it holds them.
    Vault::SetAsideSettled setAside;
    VaultSnapshot setAsidePassedOver;
    VaultSnapshot snapshot;
    /// Since the snapshot before, but for removals: notes and folders that were listed when the poll began and have no
    /// file. A note's metadata counts only with its text, which may still be on its way or have been deleted.
    VaultChanges changes;
    /// Read when the folders changed, unless that failed.
    std::optional<std::vector<FolderMeta>> folders;
};

void AppModel::startPolling(VaultSnapshot seen) {
    stopPolling();
    lastSnapshot_ = std::move(seen);
    if (isSharedVault())
        pollTimer_ = platform_.scheduler().every(pollInterval, [this] { pollChanges(); });
}

void AppModel::startPollingFromNow() {
    startPolling({});
    // Until the stamps are there, no poll begins, as while a poll reads the files.
    isReadingFiles_ = true;
    // Stamps taken from the files as they are then would hide whatever another machine writes before the stamping
    // reaches its file, and whatever was written since the lists were read.
    platform_.scheduler().run<VaultSnapshot>(
        this, [vault = vault_, since = listsRead_] { return vault->snapshotUnchangedSince(since); },
        [this, poll = pollNumber_](Outcome<VaultSnapshot> seen) {
            if (poll != pollNumber_)
                return;
            isReadingFiles_ = false;
            // Failing that, the first poll compares every file with the lists.
            if (seen)
                lastSnapshot_ = std::move(seen.value());
        });
}

void AppModel::stopPolling() {
    pollTimer_.reset();
    lastSnapshot_.clear();
    // A reading under way compares with a snapshot that is no longer the last.
    ++pollNumber_;
    isReadingFiles_ = false;
}

void AppModel::pollChanges() {
    // A drive that has gone for a moment must not look as if every note had been deleted.
    if (!isSharedVault() || !Vault::exists(vault_->url()) || isReadingFiles_)
        return;
    const Update update(*this);
    announce(&AppModel::vaultWasPolled);
    // Until the import and then the reading of the files are done, no other poll begins.
    isReadingFiles_ = true;
    importInbox(InboxNotice::ifChanged, [this, poll = pollNumber_](const std::vector<NoteMeta>&) {
        if (poll == pollNumber_)
            readFiles();
    });
}

void AppModel::readFiles() {
    // The files are stamped and compared on another thread, and what differs is merged on this one once that is done.
    // Until then no other poll begins, and the merge itself is one operation of the model.
    isReadingFiles_ = true;
    platform_.scheduler().run<PolledFiles>(
        this,
        [vault = vault_, last = std::move(lastSnapshot_), notes = idsOf(notes_), folders = idsOf(folders_),
         host = hostName(), passedOver = std::move(setAsidePassedOver_)]() mutable {
            PolledFiles polled;
            // A sync service's versions are found by listing the notes, which the window's thread must not wait for.
            polled.setAside = vault->settleSetAside(host, passedOver);
            polled.setAsidePassedOver = std::move(passedOver);
            polled.snapshot = vault->snapshot();
            VaultChanges& changes = polled.changes;
            changes = Vault::changes(last, polled.snapshot);
            // Removals are judged by the lists and not by the last snapshot, which never held an item that was made
            // here and deleted elsewhere between two polls.
            const VaultChanges present = Vault::changes({}, polled.snapshot);
            changes.removed = missing(notes, present.changedBodies);
            changes.removedFolders = missing(folders, present.changedFolders);
            std::erase_if(changes.changedMeta, [&](const Uuid& id) { return !present.changedBodies.contains(id); });
            if (!changes.changedFolders.empty() || !changes.removedFolders.empty()) {
                if (auto folders = Outcome<std::vector<FolderMeta>>::of([&] { return vault->loadFolders(); }))
                    polled.folders = std::move(folders.value());
            }
            // Freed here rather than on the window's thread.
            VaultSnapshot().swap(last);
            return polled;
        },
        [this, poll = pollNumber_](Outcome<PolledFiles> polled) {
            if (poll != pollNumber_)
                return;
            isReadingFiles_ = false;
            // Failing that, the next poll compares every file with the lists.
            if (polled)
                mergeChanges(std::move(polled.value()));
        });
    lastSnapshot_.clear();
}

void AppModel::mergeChanges(PolledFiles polled) {
    if (!isSharedVault())
        return;
    const Update update(*this);
    VaultChanges& changes = polled.changes;
    // A note whose text was written again here while the files were being read is still there.
    std::erase_if(changes.removed, [&](const Uuid& id) { return vault_->currentRevision(id).has_value(); });
    if (selectedID_ && changes.removed.contains(*selectedID_) && hasUnsavedEdits())
        changes.removed.erase(*selectedID_);
    lastSnapshot_ = std::move(polled.snapshot);
    setAsidePassedOver_ = std::move(polled.setAsidePassedOver);
    keepSetAsideVersions(polled.setAside);
    if (changes.isEmpty())
        return;

    mergeNotes(changes);
    // Most often the folders read are those listed, as when the change was made here. Otherwise they are read again,
    // as one may have been made, changed or deleted here since.
    if ((!changes.changedFolders.empty() || !changes.removedFolders.empty()) &&
        !(polled.folders && listsFolders(*polled.folders)))
        reloadFolders();
    mergeOpenNote(changes);
    removeNotes(changes.removed);
    UuidSet rewritten = changes.changedBodies;
    rewritten.insert(changes.removed.begin(), changes.removed.end());
    rematch(rewritten);
}

void AppModel::keepSetAsideVersions(const Vault::SetAsideSettled& settled) {
    std::vector<NoteMeta> made;
    made.reserve(settled.copies.size());
    for (const Vault::SetAsideCopy& copy : settled.copies)
        made.push_back(copy.copy);
    // Here, where this program's own writes of a note come, so that none of them is lost to the new title.
    for (const Vault::Mistitled& note : settled.mistitled) {
        auto retitled = Outcome<std::optional<NoteMeta>>::of([&] { return vault_->retitle(note); });
        if (retitled && retitled.value())
            made.push_back(*retitled.value());
    }
    putNotes(std::move(made));
    reportSetAsideCopies(settled.copies);
}

void AppModel::mergeNotes(const VaultChanges& changes) {
    UuidSet changed = changes.changedMeta;
    changed.insert(changes.changedBodies.begin(), changes.changedBodies.end());
    if (changed.empty())
        return;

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
