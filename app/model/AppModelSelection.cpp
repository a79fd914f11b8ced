#include "app/model/AppModel.h"
#include "core/support/Unicode.h"

#include <QtConcurrentMap>

#include <algorithm>
#include <unordered_map>

namespace wrenly {
namespace {

bool comesBefore(const NoteMeta& a, const NoteMeta& b) {
    return a.pinned != b.pinned ? a.pinned : a.modified > b.modified;
}

/// None while the search field is as good as empty.
std::optional<unicode::TextSearch> searchFor(const QString& text) {
    const std::string typed = text.toStdString();
    const std::string_view query = unicode::trimWhitespace(typed);
    return query.empty() ? std::nullopt : std::make_optional<unicode::TextSearch>(query);
}

/// Reads the texts on all cores. One that cannot be read does not match.
UuidSet notesContaining(const unicode::TextSearch& search, const Vault& vault, const std::vector<Uuid>& ids) {
    // Not a concurrent filter, whose threads would queue up to hand in their results.
    std::vector<std::optional<Uuid>> candidates(ids.begin(), ids.end());
    QtConcurrent::blockingMap(candidates, [&](std::optional<Uuid>& id) {
        auto found = Outcome<bool>::of(
            [&] { return vault.bodyMatches(*id, [&](std::string_view text) { return search.occursIn(text); }); });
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
    const auto found = std::ranges::find(notes_, id, &NoteMeta::id);
    return found == notes_.end() ? nullptr : &*found;
}

void AppModel::putNotes(std::vector<NoteMeta> entries) {
    if (entries.empty())
        return;
    const Update update(*this);
    std::unordered_map<Uuid, NoteMeta*> unlisted;
    for (NoteMeta& entry : entries)
        unlisted[entry.id] = &entry;
    for (NoteMeta& listed : notes_)
        if (const auto entry = unlisted.extract(listed.id))
            listed = *entry.mapped();
    for (NoteMeta& entry : entries)
        if (unlisted.erase(entry.id) != 0)
            notes_.push_back(std::move(entry));
    sortNotes();
    rebuildTree();
}

void AppModel::removeNotes(const UuidSet& ids) {
    if (std::erase_if(notes_, [&](const NoteMeta& note) { return ids.contains(note.id); }) == 0)
        return;
    const Update update(*this);
    announce(&AppModel::notesDidChange);
    rebuildTree();
}

void AppModel::sortNotes() {
    std::ranges::stable_sort(notes_, comesBefore);
    announce(&AppModel::notesDidChange);
}

void AppModel::rebuildTree() {
    tree_ = FolderTree(folders_, notes_);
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
    UuidSet matches;
    if (const auto search = searchFor(searchText_); search && searchContents_ && vault_) {
        std::vector<Uuid> stored;
        for (const NoteMeta& note : notes_)
            if (note.id != selectedID_)
                stored.push_back(note.id);
        matches = notesContaining(*search, *vault_, stored);
        if (selectedID_ && search->occursIn(editorText_.toStdString()))
            matches.insert(*selectedID_);
    }
    assign(contentMatches_, std::move(matches), &AppModel::contentMatchesDidChange);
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
