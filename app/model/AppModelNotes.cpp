/*
 * Opens, creates, pins, deletes and closes notes, keeping the selection, the editor, the note list
 * and the vault's files in step. openNote and newNote first go through leaveNote, which saves,
 * discards a blank note and closes; if the save fails, they stop and the old note stays open.
 * showNote then records the text and revision that later saves are compared with.
 */
#include "app/model/AppModel.h"
#include "app/model/Text.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"

namespace wrenly {

void AppModel::openNote(const std::optional<Uuid>& id, const std::optional<SidebarItem>& selection) {
    const Update update(*this);
    if (id != selectedID_) {
        if (!leaveNote())
            return;
        if (id && vault_)
            attempt("Couldn't open the note: ", [&] {
                const StoredNote note = vault_->readNote(*id);
                showNote(*id, toQString(note.body), note.revision);
                setShowPreview(!note.body.empty());
            });
    }
    // If the read failed, the old note is already closed and selectedID_ is empty, so the sidebar
    // selection is cleared too.
    setSidebarSelection(selectedID_ ? std::optional(selection.value_or(SidebarItem::note(*selectedID_)))
                                    : std::nullopt);
}

void AppModel::newNote(const std::optional<Uuid>& folder, const QString& text) {
    if (!vault_)
        return;
    const Update update(*this);
    if (!leaveNote())
        return;
    // Read after the open note is saved, so that the new note is the newer of the two.
    const std::string body = text.toStdString();
    const Date created = platform_.scheduler().now();
    const NoteMeta meta{Uuid::random(), NoteMeta::titleFrom(body), false, created, platform_.scheduler().now(), folder};
    // The files are written first, so a failed write leaves the list, the search and the editor as
    // they were.
    attempt({}, [&] {
        const NoteRevision revision = vault_->writeNote(meta.id, body);
        vault_->saveMeta(meta);
        putNotes({meta});
        setSearchText({});
        reveal(meta.folder);
        showNote(meta.id, toQString(body), revision);
        setSidebarSelection(SidebarItem::note(meta.id));
    });
}

void AppModel::togglePin(const std::optional<Uuid>& id) {
    const auto target = id ? id : selectedID_;
    const NoteMeta* entry = target ? findNote(*target) : nullptr;
    if (!entry)
        return;
    const Update update(*this);
    NoteMeta meta = latestMeta(*entry);
    // The other fields come fresh from the vault, but the pin flips from what the list shows.
    meta.pinned = !entry->pinned;
    if (!attempt("Couldn't save: ", [&] { vault_->saveMeta(meta); }))
        return;
    putNotes({meta});
    if (sidebarSelection_ == SidebarItem::pinned(meta.id))
        setSidebarSelection(SidebarItem::note(meta.id));
}

void AppModel::deleteNote(const std::optional<Uuid>& id) {
    const auto target = id ? id : selectedID_;
    if (!vault_ || !target)
        return;
    const Update update(*this);
    // closeNote does not save, and it drops the pending save, which could otherwise write the
    // deleted note's file again. The target was copied above, as this clears selectedID_.
    if (target == selectedID_)
        closeNote();
    removeNotes({*target});
    attempt({}, [&] { vault_->deleteNote(*target); });
}

void AppModel::showNote(const Uuid& id, const QString& text, const std::optional<NoteRevision>& revision) {
    assign(selectedID_, id, &AppModel::selectedIDDidChange);
    setEditorText(text, TextChange::loaded);
    savedText_ = text;
    loadedRevision_ = revision;
}

bool AppModel::leaveNote() {
    const Update update(*this);
    if (!save())
        return false;
    const bool left = selectedID_.has_value();
    discardIfEmpty();
    closeNote();
    // A search of the texts under way may have read the note's before it was saved, and the editor no longer
    // stands in for it.
    if (left && contentSearch_)
        updateContentMatches();
    return true;
}

void AppModel::discardIfEmpty() {
    // A job under way may still put its links into this blank note.
    if (!selectedID_ || hasJob(*selectedID_))
        return;
    // What is blank here may have been written into on another machine since.
    if (isBlank(editorText_) && vault_->currentRevision(*selectedID_) == loadedRevision_)
        deleteNote();
}

void AppModel::closeNote() {
    if (!selectedID_)
        return;
    const Update update(*this);
    saveTask_.reset();
    for (auto& [id, bytes] : attachmentCache_)
        releaseSecret(bytes);
    attachmentCache_.clear();
    // Cleared before the editor's text, because editorTextChanged schedules a save only while a
    // note is selected.
    assign(selectedID_, std::nullopt, &AppModel::selectedIDDidChange);
    setSidebarSelection(std::nullopt);
    setEditorSelection(std::nullopt);
    setEditorText({}, TextChange::loaded);
    savedText_.reset();
    loadedRevision_.reset();
    setShowPreview(false);
}

Date AppModel::refined(Date stored, Date known) {
    // Keeps the finer time if the stored one is merely its whole second: with 10.7 known, a stored
    // 10 gives 10.7, but a stored 12 gives 12. Otherwise notes changed within one second could
    // lose their order.
    return stored == floor<std::chrono::seconds>(known) ? known : stored;
}

NoteMeta AppModel::latestMeta(const NoteMeta& entry) const {
    // mergeNotes calls this on several threads at once, so it must not change the model.
    auto stored = Outcome<NoteMeta>::of([&] { return vault_->readMeta(entry.id); });
    if (!stored)
        return entry;
    NoteMeta meta = std::move(stored.value());
    meta.created = refined(meta.created, entry.created);
    meta.modified = refined(meta.modified, entry.modified);
    return meta;
}

} // namespace wrenly
