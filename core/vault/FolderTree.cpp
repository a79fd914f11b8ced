/*
 * Builds a forest from flat lists and keeps it current as notes change. The constructor fills the
 * folders by id, links each to a parent that exists, cuts loops, and only then groups folders and
 * notes into sorted lists, because the grouping asks `parent` and `resolvedFolder`, which read the
 * earlier results. Queries read those lists or climb the parent links, and end because no loop is
 * left. A folder without children or notes has no list in the maps, a rule that both update
 * methods keep.
 */
#include "core/vault/FolderTree.h"

#include "core/support/Unicode.h"

#include <algorithm>

namespace wrenly {
namespace {

using ParentLinks = std::unordered_map<Uuid, Uuid>;

/// Unlinks every member of a loop. Each folder is visited once: a walk ends at the first folder that any walk has
/// seen, and has found a loop if that walk was this one.
void breakLoops(ParentLinks& links) {
    std::unordered_map<Uuid, Uuid> walkOf;
    std::vector<Uuid> looped;
    for (const auto& [start, parent] : links) {
        if (walkOf.contains(start))
            continue;
        Uuid at = start;
        // With A in B, B in C and C in B, a walk from A marks A, B and C and stops at B, which it
        // marked itself, so B is on a loop. A walk that stops at another walk's mark has merely
        // joined a path already judged.
        while (links.contains(at) && walkOf.emplace(at, start).second)
            at = links.at(at);
        if (links.contains(at) && walkOf.at(at) == start)
            looped.push_back(at);
    }
    // The links are cut only after the walks, since the loop above iterates over them. From B this
    // takes out B's link, then C's, and ends when B has none left; A, which only led into the
    // loop, stays inside B.
    for (const Uuid& member : looped) {
        for (auto link = links.extract(member); link;)
            link = links.extract(link.mapped());
    }
}

bool precedesByName(const FolderMeta& a, const FolderMeta& b) {
    const auto order = unicode::compareNaturally(a.name, b.name);
    // The id settles equal names, so the order doesn't hang on how the unordered map happens to
    // iterate.
    return std::is_eq(order) ? a.id < b.id : std::is_lt(order);
}

template <typename Item>
const std::vector<Item>& listAt(const std::unordered_map<std::optional<Uuid>, std::vector<Item>>& lists,
                                const std::optional<Uuid>& folder) {
    // Callers get a reference, so the empty list must outlive the call.
    static const std::vector<Item> none;
    const auto found = lists.find(folder);
    return found == lists.end() ? none : found->second;
}

} // namespace

FolderTree::FolderTree(const std::vector<FolderMeta>& folders, const std::vector<NoteMeta>& notes) {
    // If an id occurs twice, the later record wins.
    for (const FolderMeta& folder : folders)
        folders_[folder.id] = folder;
    for (const auto& [id, folder] : folders_) {
        if (folder.parent && folders_.contains(*folder.parent))
            parentOf_[id] = *folder.parent;
    }
    breakLoops(parentOf_);

    // The copied record keeps the parent it was given, even a missing or looping one; `parent`
    // gives the one that the tree uses.
    for (const auto& [id, folder] : folders_)
        childFolders_[parent(id)].push_back(folder);
    for (auto& [id, children] : childFolders_)
        std::ranges::sort(children, precedesByName);

    // Pointers are sorted, so that each note is copied once and never moved.
    std::unordered_map<std::optional<Uuid>, std::vector<const NoteMeta*>> groups;
    for (const NoteMeta& note : notes)
        groups[resolvedFolder(note)].push_back(&note);
    for (auto& [id, group] : groups) {
        // Stable, so notes of one date keep the order of the given list, which `updateNotes`
        // relies on to find their places.
        std::ranges::stable_sort(group, std::greater(), &NoteMeta::modified);
        std::vector<NoteMeta>& list = childNotes_[id];
        list.reserve(group.size());
        for (const NoteMeta* note : group)
            list.push_back(*note);
    }
}

void FolderTree::updateNotes(const std::vector<NoteMeta>& gone, const std::vector<std::size_t>& came,
                             const std::vector<NoteMeta>& notes) {
    const auto newestFirst = [](Date a, Date b) { return a > b; };
    for (const NoteMeta& note : gone) {
        std::vector<NoteMeta>& list = childNotes_[resolvedFolder(note)];
        auto [first, last] = std::ranges::equal_range(list, note.modified, newestFirst, &NoteMeta::modified);
        auto found = std::find_if(first, last, [&](const NoteMeta& listed) { return listed.id == note.id; });
        // The date only narrows the search; a note listed under another date is still found by its
        // id.
        if (found == last)
            found = std::ranges::find(list, note.id, &NoteMeta::id);
        if (found != list.end())
            list.erase(found);
        // This also drops the empty list that the subscript above makes for a folder that had
        // none.
        if (list.empty())
            childNotes_.erase(resolvedFolder(note));
    }
    // Ascending order matters: the offset below counts the earlier notes of the same date and
    // folder, and all of them must be in the list by then. If notes 0, 1 and 2 share both and only
    // 1 came, the list holds 0 and 2, the count is 1, and it lands between them.
    for (const std::size_t index : came) {
        const NoteMeta& note = notes.at(index);
        const std::optional<Uuid> folder = resolvedFolder(note);
        std::vector<NoteMeta>& list = childNotes_[folder];
        auto [first, last] = std::ranges::equal_range(list, note.modified, newestFirst, &NoteMeta::modified);
        // Among notes of the same date, those that come earlier in the list come first, as in a stable sort.
        if (first != last)
            first += std::count_if(notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(index),
                                   [&](const NoteMeta& other) {
                                       return other.modified == note.modified && resolvedFolder(other) == folder;
                                   });
        list.insert(first, note);
    }
}

void FolderTree::removeEmptyFolder(const Uuid& folder) {
    // Read before the link is erased, as it tells which list holds the folder.
    const std::optional<Uuid> above = parent(folder);
    if (auto siblings = childFolders_.find(above); siblings != childFolders_.end()) {
        std::erase_if(siblings->second, [&](const FolderMeta& each) { return each.id == folder; });
        if (siblings->second.empty())
            childFolders_.erase(siblings);
    }
    parentOf_.erase(folder);
    folders_.erase(folder);
}

std::optional<Uuid> FolderTree::resolvedFolder(const NoteMeta& note) const {
    return note.folder && folders_.contains(*note.folder) ? note.folder : std::nullopt;
}

std::optional<Uuid> FolderTree::parent(const Uuid& folder) const {
    const auto link = parentOf_.find(folder);
    return link == parentOf_.end() ? std::nullopt : std::optional(link->second);
}

const std::vector<FolderMeta>& FolderTree::folders(const std::optional<Uuid>& folder) const {
    return listAt(childFolders_, folder);
}

const std::vector<NoteMeta>& FolderTree::notes(const std::optional<Uuid>& folder) const {
    return listAt(childNotes_, folder);
}

bool FolderTree::isEmpty(const Uuid& folder) const {
    return folders(folder).empty() && notes(folder).empty();
}

std::size_t FolderTree::noteCount(const Uuid& folder) const {
    std::size_t count = 0;
    // An explicit stack instead of recursion, so deep nesting can't exhaust the call stack.
    for (std::vector<Uuid> waiting{folder}; !waiting.empty();) {
        const Uuid next = waiting.back();
        waiting.pop_back();
        count += notes(next).size();
        for (const FolderMeta& child : folders(next))
            waiting.push_back(child.id);
    }
    return count;
}

bool FolderTree::isInside(const Uuid& folder, const Uuid& ancestor) const {
    for (std::optional<Uuid> at = folder; at; at = parent(*at)) {
        if (*at == ancestor)
            return true;
    }
    return false;
}

bool FolderTree::canMove(const Uuid& folder, const std::optional<Uuid>& target) const {
    // A folder can't go into itself or anything below it, which would close a loop; the top level
    // is always open to it.
    return !target || (folders_.contains(*target) && !isInside(*target, folder));
}

std::string FolderTree::path(const std::optional<Uuid>& folder) const {
    std::vector<std::string_view> names;
    // Climbs from the innermost folder outwards, so the names are joined in reverse below. An
    // unknown folder gives an empty path.
    for (auto at = folder; at && folders_.contains(*at); at = parent(*at))
        names.emplace_back(folders_.at(*at).name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path.append(name == names.rbegin() ? "" : " / ").append(*name);
    return path;
}

std::vector<FolderTree::Entry> FolderTree::flattened() const {
    std::vector<Entry> waiting;
    // Pushed last to first, because the stack is emptied from its end: for children A and B, A
    // comes off first, and everything inside A precedes B.
    const auto queueChildren = [&](const std::optional<Uuid>& folder, int depth) {
        const std::vector<FolderMeta>& children = folders(folder);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            waiting.push_back({*child, depth});
    };

    std::vector<Entry> entries;
    queueChildren(std::nullopt, 0);
    while (!waiting.empty()) {
        // The reference holds until the next `emplace_back` on `entries`; `queueChildren` adds
        // only to `waiting`.
        const Entry& entry = entries.emplace_back(std::move(waiting.back()));
        waiting.pop_back();
        queueChildren(entry.folder.id, entry.depth + 1);
    }
    return entries;
}

} // namespace wrenly
