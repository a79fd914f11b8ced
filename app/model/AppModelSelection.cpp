#include "app/model/AppModel.h"
#include "app/platform/Platform.h"
#include "core/support/Unicode.h"

#include <QtConcurrentMap>

#include <algorithm>
#include <unordered_map>

namespace wrenly {
namespace {

bool comesBefore(const NoteMeta& a, const NoteMeta& b) {
    return a.pinned != b.pinned ? a.pinned : a.modified > b.modified;
}

/// So few that finding each in the list costs less than one look-up for every listed note.
constexpr std::size_t fewEntries = 4;

/// Puts `notes`, which is in order but for the entries at `placed`, in ascending order, into order as a stable sort
/// would, and returns where those entries are then, in ascending order. Only the notes between the first entry's old
/// place and its new one move.
std::vector<std::size_t> reorder(std::vector<NoteMeta>& notes, const std::vector<std::size_t>& placed) {
    std::vector<std::pair<std::size_t, NoteMeta>> moving;
    moving.reserve(placed.size());
    for (const std::size_t index : placed)
        moving.emplace_back(index, std::move(notes[index]));
    std::ranges::stable_sort(moving, comesBefore, &std::pair<std::size_t, NoteMeta>::second);

    // The rest close up, and then the entries are merged in from the end.
    std::size_t kept = placed.front();
    for (std::size_t index = placed.front(), next = 0; index < notes.size(); ++index) {
        if (next < placed.size() && placed[next] == index)
            ++next;
        else
            notes[kept++] = std::move(notes[index]);
    }
    // A kept note's place before, which decides among notes that are equal in order. So many kept notes came before
    // each entry.
    std::vector<std::size_t> keptBefore(placed.size());
    for (std::size_t next = 0; next < placed.size(); ++next)
        keptBefore[next] = placed[next] - next;
    const auto formerPlace = [&](std::size_t keptIndex) {
        return keptIndex +
               static_cast<std::size_t>(std::ranges::upper_bound(keptBefore, keptIndex) - keptBefore.begin());
    };
    std::vector<std::size_t> came(placed.size());
    std::size_t end = notes.size();
    for (std::size_t left = moving.size(); left > 0;) {
        auto& [index, entry] = moving[left - 1];
        const bool keptGoesLater =
            kept > 0 && (comesBefore(entry, notes[kept - 1]) ||
                         (!comesBefore(notes[kept - 1], entry) && index < formerPlace(kept - 1)));
        if (keptGoesLater) {
            notes[--end] = std::move(notes[--kept]);
        } else {
            notes[--end] = std::move(entry);
            came[--left] = end;
        }
    }
    return came;
}

/// None while the search field is as good as empty.
std::optional<unicode::TextSearch> searchFor(const QString& text) {
    const std::string typed = text.toStdString();
    const std::string_view query = unicode::trimWhitespace(typed);
    return query.empty() ? std::nullopt : std::make_optional<unicode::TextSearch>(query);
}

/// Reads the texts on all cores. One that cannot be read does not match. Once `cancel` is set, none is read.
UuidSet notesContaining(const unicode::TextSearch& search, const Vault& vault, const std::vector<Uuid>& ids,
                        const CancelToken& cancel) {
    // Not a concurrent filter, whose threads would queue up to hand in their results.
    std::vector<std::optional<Uuid>> candidates(ids.begin(), ids.end());
    QtConcurrent::blockingMap(candidates, [&](std::optional<Uuid>& id) {
        auto found = Outcome<bool>::of([&] {
            return !cancel.cancelled() &&
                   vault.bodyMatches(*id, [&](std::string_view text) { return search.occursIn(text); });
        });
        if (!found || !found.value())
            id.reset();
    });
    UuidSet found;
    for (const auto& id : candidates)
        if (id)
            found.insert(*id);
    return found;
}

} // namespace

const NoteMeta* AppModel::findNote(const Uuid& id) const {
    if (foundNote_ < notes_.size() && notes_[foundNote_].id == id)
        return &notes_[foundNote_];
    const auto found = std::ranges::find(notes_, id, &NoteMeta::id);
    if (found == notes_.end())
        return nullptr;
    foundNote_ = static_cast<std::size_t>(found - notes_.begin());
    return &*found;
}

void AppModel::putNotes(std::vector<NoteMeta> entries) {
    if (entries.empty())
        return;
    const Update update(*this);
    // Each entry takes the place of the listed one with its id, or else goes at the end; then all are put in order.
    std::vector<NoteMeta> gone;
    std::vector<std::size_t> placed;
    std::unordered_map<Uuid, NoteMeta*> unlisted;
    for (NoteMeta& entry : entries)
        unlisted[entry.id] = &entry;
    const auto replace = [&](std::size_t index) {
        if (const auto entry = unlisted.extract(notes_[index].id)) {
            gone.push_back(std::exchange(notes_[index], *entry.mapped()));
            placed.push_back(index);
        }
    };
    if (entries.size() <= fewEntries) {
        for (const NoteMeta& entry : entries)
            if (const NoteMeta* listed = findNote(entry.id))
                replace(static_cast<std::size_t>(listed - notes_.data()));
        std::ranges::sort(placed);
    } else {
        for (std::size_t index = 0; index < notes_.size(); ++index)
            replace(index);
    }
    for (NoteMeta& entry : entries)
        if (unlisted.erase(entry.id) != 0) {
            placed.push_back(notes_.size());
            notes_.push_back(std::move(entry));
        }
    if (placed.size() > notes_.size() / 4) {
        sortNotes();
        rebuildTree();
        return;
    }
    announce(&AppModel::notesDidChange);
    updateTree(gone, reorder(notes_, placed));
}

void AppModel::removeNotes(const UuidSet& ids) {
    std::vector<NoteMeta> gone;
    const auto first = std::ranges::find_if(notes_, [&](const NoteMeta& note) { return ids.contains(note.id); });
    auto kept = first;
    for (auto note = first; note != notes_.end(); ++note) {
        if (ids.contains(note->id))
            gone.push_back(std::move(*note));
        else
            *kept++ = std::move(*note);
    }
    if (gone.empty())
        return;
    notes_.erase(kept, notes_.end());
    const Update update(*this);
    announce(&AppModel::notesDidChange);
    updateTree(gone, {});
}

void AppModel::sortNotes() {
    sortNotes(notes_);
    announce(&AppModel::notesDidChange);
}

void AppModel::sortNotes(std::vector<NoteMeta>& notes) {
    std::ranges::stable_sort(notes, comesBefore);
}

void AppModel::rebuildTree() {
    setTree(FolderTree(folders_, notes_));
}

void AppModel::setTree(FolderTree tree) {
    tree_ = std::move(tree);
    pendingTreeChange_.whole = true;
    announce(&AppModel::treeDidChange);
}

void AppModel::updateTree(const std::vector<NoteMeta>& gone, const std::vector<std::size_t>& came) {
    TreeChange& change = pendingTreeChange_;
    for (const NoteMeta& note : gone) {
        // The first place that went is the one that the last announced tree had.
        if (!change.notes.contains(note.id))
            change.formerFolders.emplace(note.id, tree_.resolvedFolder(note));
        change.folders.erase(note.id);
    }
    tree_.updateNotes(gone, came, notes_);
    for (const NoteMeta& note : gone)
        change.notes.insert(note.id);
    for (const std::size_t index : came) {
        change.notes.insert(notes_[index].id);
        change.folders.insert_or_assign(notes_[index].id, tree_.resolvedFolder(notes_[index]));
    }
    announce(&AppModel::treeDidChange);
}

void AppModel::setSearchText(const QString& text) {
    if (text == searchText_)
        return;
    const Update update(*this);
    assign(searchText_, text, &AppModel::searchTextDidChange);
    updateContentMatches();
}

void AppModel::setSearchContents(bool search) {
    if (search == searchContents_)
        return;
    const Update update(*this);
    assign(searchContents_, search, &AppModel::searchContentsDidChange);
    updateContentMatches();
}

void AppModel::updateContentMatches() {
    if (!searchFor(searchText_) || !searchContents_ || !vault_) {
        if (contentSearch_)
            std::exchange(contentSearch_, nullptr)->cancel();
        assign(contentMatches_, {}, &AppModel::contentMatchesDidChange);
        return;
    }
    // The open note's text is read too, since another may be open by the time the search ends.
    std::vector<Uuid> stored;
    stored.reserve(notes_.size());
    std::ranges::transform(notes_, std::back_inserter(stored), &NoteMeta::id);
    searchStoredTexts(std::move(stored), {});
}

void AppModel::rematch(const UuidSet& rewritten) {
    // A search under way may have read a text before it was rewritten.
    if (!searchFor(searchText_) || !searchContents_ || !vault_ || contentSearch_)
        return updateContentMatches();
    // The other texts are as they were when they were last searched.
    UuidSet kept = contentMatches_;
    for (const Uuid& id : rewritten)
        kept.erase(id);
    std::vector<Uuid> stored;
    for (const NoteMeta& note : notes_)
        if (rewritten.contains(note.id))
            stored.push_back(note.id);
    searchStoredTexts(std::move(stored), std::move(kept));
}

void AppModel::searchStoredTexts(std::vector<Uuid> notes, UuidSet kept) {
    if (contentSearch_)
        contentSearch_->cancel();
    contentSearch_ = std::make_shared<CancelToken>();
    const auto search = [vault = vault_, query = *searchFor(searchText_), notes = std::move(notes),
                         cancel = contentSearch_] { return notesContaining(query, *vault, notes, *cancel); };
    platform_.scheduler().run<UuidSet>(
        this, search, [this, cancel = contentSearch_, kept = std::move(kept)](Outcome<UuidSet> found) mutable {
            // Whatever changed the search since then has started another, or ended searching.
            if (cancel != contentSearch_)
                return;
            contentSearch_.reset();
            const Update update(*this);
            UuidSet matches = std::move(kept);
            if (found)
                matches.merge(found.value());
            // The open note is searched as the editor holds it, unsaved edits included.
            if (selectedID_) {
                matches.erase(*selectedID_);
                if (searchFor(searchText_)->occursIn(editorText_.toStdString()))
                    matches.insert(*selectedID_);
            }
            assign(contentMatches_, std::move(matches), &AppModel::contentMatchesDidChange);
        });
}

std::vector<NoteMeta> AppModel::filteredNotes() const {
    const auto search = searchFor(searchText_);
    if (!search)
        return notes_;
    std::vector<NoteMeta> hits;
    std::ranges::copy_if(notes_, std::back_inserter(hits), [&](const NoteMeta& note) {
        return contentMatches_.contains(note.id) || search->occursIn(note.title);
    });
    return hits;
}

std::optional<NoteMeta> AppModel::selectedNote() const {
    const NoteMeta* entry = selectedID_ ? findNote(*selectedID_) : nullptr;
    return entry ? std::optional(*entry) : std::nullopt;
}

std::optional<Uuid> AppModel::selectedFolderID() const {
    if (sidebarSelection_ && sidebarSelection_->isFolder())
        return sidebarSelection_->id;
    return std::nullopt;
}

std::optional<Uuid> AppModel::currentFolderID() const {
    if (const auto folder = selectedFolderID())
        return folder;
    const auto note = selectedNote();
    return note ? tree_.resolvedFolder(*note) : std::nullopt;
}

void AppModel::select(const std::optional<SidebarItem>& item) {
    const Update update(*this);
    if (item && !item->isFolder())
        openNote(item->id, item);
    else if (leaveNote())
        setSidebarSelection(item);
    // The sidebar shows the click already, and has to hear that it came to nothing.
    if (sidebarSelection_ != item)
        announce(&AppModel::sidebarSelectionDidChange);
}

void AppModel::setSidebarSelection(const std::optional<SidebarItem>& item) {
    assign(sidebarSelection_, item, &AppModel::sidebarSelectionDidChange);
}

} // namespace wrenly
