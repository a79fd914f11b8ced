#include "app/notes/sidebar/SidebarRows.h"

#include "app/model/AppModel.h"
#include "app/notes/sidebar/RelativeDate.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/widgets/PlainText.h"

#include <algorithm>
#include <span>

namespace wrenly {

namespace {

using Rows = std::vector<SidebarRow>;

void appendFolderContents(Rows& rows, const AppModel& model, const std::optional<Uuid>& parent, int depth) {
    const FolderTree& tree = model.tree();
    for (const FolderMeta& folder : tree.folders(parent)) {
        const bool expanded = !model.collapsedFolders().contains(folder.id);
        rows.emplace_back(FolderNode{folder, depth, expanded, tree.isEmpty(folder.id), tree.noteCount(folder.id)});
        if (expanded)
            appendFolderContents(rows, model, folder.id, depth + 1);
    }
    for (const NoteMeta& note : tree.notes(parent))
        rows.emplace_back(NoteRow{note, NoteRow::Place::tree, depth});
}

Rows sectionRows(const AppModel& model) {
    Rows rows;
    const auto pinned = std::ranges::count(model.notes(), true, &NoteMeta::pinned);
    rows.reserve(2 + pinned + model.folders().size() + model.notes().size());
    if (pinned > 0)
        rows.emplace_back(SectionHeader::pinned);
    for (const NoteMeta& note : model.notes()) {
        if (note.pinned)
            rows.emplace_back(NoteRow{note, NoteRow::Place::pinned});
    }
    rows.emplace_back(SectionHeader::notes);
    appendFolderContents(rows, model, std::nullopt, 0);
    return rows;
}

Rows searchRows(const AppModel& model) {
    Rows rows;
    for (NoteMeta& note : model.filteredNotes())
        rows.emplace_back(NoteRow{std::move(note), NoteRow::Place::searchResults});
    return rows;
}

bool isNotesHeader(const SidebarRow& row) {
    const auto* header = std::get_if<SectionHeader>(&row);
    return header && *header == SectionHeader::notes;
}

QVariant sectionData(SectionHeader header, int role) {
    if (role == Qt::DisplayRole)
        return header == SectionHeader::pinned ? "Pinned" : "Notes";
    if (role == Qt::ToolTipRole && header == SectionHeader::notes)
        return plainToolTip("Drop here to move out of folders");
    return {};
}

} // namespace

std::optional<SidebarItem> itemOf(const SidebarRow& row) {
    if (const auto* note = std::get_if<NoteRow>(&row))
        return note->place == NoteRow::Place::pinned ? SidebarItem::pinned(note->note.id)
                                                     : SidebarItem::note(note->note.id);
    if (const auto* node = std::get_if<FolderNode>(&row))
        return SidebarItem::folder(node->folder.id);
    return std::nullopt;
}

SidebarRows::SidebarRows(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
    for (auto signal : {&AppModel::collapsedFoldersDidChange, &AppModel::searchTextDidChange,
                        &AppModel::searchContentsDidChange, &AppModel::contentMatchesDidChange})
        connect(&model, signal, this, &SidebarRows::rebuild);
    treeChange_ = model.lastTreeChange().number;
    connect(&model, &AppModel::treeDidChange, this, [this] {
        const AppModel::TreeChange& change = model_.lastTreeChange();
        const bool follows = change.number == treeChange_ + 1 && !change.whole && follow(change);
        treeChange_ = change.number;
        if (!follows)
            rebuild();
    });
    rebuild();
}

void SidebarRows::rebuild() {
    showsSearch_ = !model_.searchText().isEmpty();
    collapsed_ = model_.collapsedFolders();
    Rows rows = showsSearch_ ? searchRows(model_) : sectionRows(model_);
    marks_.clear();
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (!std::holds_alternative<NoteRow>(rows[index]))
            marks_.push_back(index);
    if (std::ranges::equal(rows, rows_, {}, itemOf, itemOf)) {
        // Most saves end here, which spares the view its layout and a screen reader its place.
        rows_ = std::move(rows);
        if (!rows_.empty())
            emit dataChanged(createIndex(0, 0), createIndex(static_cast<int>(rows_.size()) - 1, 0));
    } else {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    emit rowsDidChange();
}

bool SidebarRows::follow(const AppModel::TreeChange& change) {
    const UuidSet& notes = change.notes;
    // Beyond so many notes, rebuilding costs less: each row that comes or goes moves those after it.
    constexpr std::size_t mostNotes = 16;
    if (showsSearch_ || !model_.searchText().isEmpty() || collapsed_ != model_.collapsedFolders() ||
        notes.size() > mostNotes)
        return false;
    followTree(change);
    followPinned();
    emit rowsDidChange();
    return true;
}

void SidebarRows::followPinned() {
    Rows pinned;
    // Pinned notes lead the list.
    for (const NoteMeta& note : model_.notes()) {
        if (!note.pinned)
            break;
        pinned.emplace_back(NoteRow{note, NoteRow::Place::pinned});
    }
    if (!pinned.empty())
        pinned.insert(pinned.begin(), SectionHeader::pinned);
    const auto count = static_cast<std::size_t>(std::ranges::find_if(rows_, isNotesHeader) - rows_.begin());
    // The rows that stay at either end. Between them, rows of notes take over the contents of others, which leaves the
    // view its layout, and only as many as are more or fewer come or go. A header is always in the rows that stay,
    // unless one side has no rows at all.
    const auto same = [](const SidebarRow& a, const SidebarRow& b) { return itemOf(a) == itemOf(b); };
    const std::span former(rows_.data(), count);
    const auto first = static_cast<std::size_t>(std::ranges::mismatch(pinned, former, same).in1 - pinned.begin());
    std::size_t last = 0;
    while (last < std::min(pinned.size(), count) - first &&
           same(pinned[pinned.size() - 1 - last], former[count - 1 - last]))
        ++last;
    const std::size_t kept = std::min(pinned.size(), count) - last;
    if (pinned.size() > count)
        putRows(kept, Rows(std::make_move_iterator(pinned.begin() + static_cast<std::ptrdiff_t>(kept)),
                           std::make_move_iterator(pinned.end() - static_cast<std::ptrdiff_t>(last))));
    else
        takeRows(kept, count - pinned.size());
    for (std::size_t index = 0; index < pinned.size(); ++index)
        if (index < kept || index >= pinned.size() - last)
            rows_[index] = std::move(pinned[index]);
    rowsChanged(0, pinned.size());
}

void SidebarRows::followTree(const AppModel::TreeChange& change) {
    const FolderTree& tree = model_.tree();
    // The folders whose counts may change: those that held the notes or the folders that went, those that hold the
    // notes now, and all above. A folder's row shows its count even where a collapsed folder hides the notes' rows.
    UuidSet recounted;
    const auto recount = [&](std::optional<Uuid> folder) {
        for (; folder && recounted.insert(*folder).second; folder = tree.parent(*folder)) {
        }
    };
    for (const auto* folders : {&change.emptyFolders, &change.formerFolders, &change.folders})
        for (const auto& [id, folder] : *folders)
            recount(folder);

    for (std::size_t mark = marks_.size(); !change.emptyFolders.empty() && mark-- > 0;) {
        const std::size_t index = marks_[mark];
        const auto* node = std::get_if<FolderNode>(&rows_[index]);
        if (node && change.emptyFolders.contains(node->folder.id))
            takeRows(index, 1);
    }
    // Each note's row lies among the notes of the folder that held it.
    std::vector<std::size_t> former;
    for (const auto& [id, folder] : change.formerFolders) {
        const auto block = notesOf(folder);
        for (std::size_t index = block ? block->start : rows_.size(); index < rows_.size(); ++index) {
            const auto* row = std::get_if<NoteRow>(&rows_[index]);
            if (!row || row->depth != block->depth || row->place != NoteRow::Place::tree)
                break;
            if (row->note.id == id) {
                former.push_back(index);
                break;
            }
        }
    }
    std::ranges::sort(former, std::greater());

    std::vector<Placed> placed;
    for (const auto& [id, folder] : change.folders) {
        bool shown = true;
        for (auto at = folder; at && shown; at = tree.parent(*at))
            shown = !collapsed_.contains(*at);
        const std::vector<NoteMeta>& list = tree.notes(folder);
        const auto note = std::ranges::find(list, id, &NoteMeta::id);
        if (shown && note != list.end())
            placed.push_back({folder, static_cast<std::size_t>(note - list.begin()), &*note});
    }
    if (former.size() != 1 || placed.size() != 1 || !moveAmongNotes(former.front(), placed.front())) {
        // The selected row, if it goes, is found again where it comes back.
        std::optional<Uuid> selected;
        if (std::ranges::find(former, found_) != former.end())
            selected = std::get<NoteRow>(rows_[found_]).note.id;
        for (const std::size_t index : former)
            takeRows(index, 1);
        // Each folder's notes from the first, so that those before each have their rows already.
        std::ranges::sort(placed, {}, &Placed::index);
        for (const Placed& each : placed)
            if (const auto block = notesOf(each.folder)) {
                putRow(block->start + each.index, NoteRow{*each.note, NoteRow::Place::tree, block->depth});
                if (each.note->id == selected)
                    found_ = block->start + each.index;
            }
    }

    for (const std::size_t index : marks_) {
        auto* node = std::get_if<FolderNode>(&rows_[index]);
        if (!node || !recounted.contains(node->folder.id))
            continue;
        node->isEmpty = tree.isEmpty(node->folder.id);
        node->noteCount = tree.noteCount(node->folder.id);
        rowsChanged(index, 1);
    }
}

bool SidebarRows::moveAmongNotes(std::size_t from, const Placed& to) {
    // Where the block starts once the row at `from` is out: a row before it takes one off, and a row of the block's
    // own notes stops the walk either way.
    const auto block = notesOf(to.folder);
    if (!block)
        return false;
    const std::size_t start = block->start > from ? block->start - 1 : block->start;
    const std::size_t at = start + to.index;
    if (at >= rows_.size())
        return false;
    // Rows of notes all look alike, so a note that moves among them leaves the view its layout: only their contents
    // change. Any other row in between takes its place, and the view has to hear of the move.
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(std::min(from, at));
    const auto last = rows_.begin() + static_cast<std::ptrdiff_t>(std::max(from, at)) + 1;
    if (!std::all_of(first, last, [](const SidebarRow& row) { return std::holds_alternative<NoteRow>(row); }))
        return false;
    // Only the rows in between shift, not all those after.
    if (from < at)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    if (found_ == from)
        found_ = at;
    rows_[at] = NoteRow{*to.note, NoteRow::Place::tree, block->depth};
    rowsChanged(std::min(from, at), static_cast<std::size_t>(last - first));
    return true;
}

std::optional<SidebarRows::NotesBlock> SidebarRows::notesOf(const std::optional<Uuid>& folder) const {
    // Headers and folders are all among the marks.
    auto mark = std::ranges::find_if(marks_, [&](std::size_t index) { return isNotesHeader(rows_[index]); });
    int depth = 0;
    if (folder) {
        mark = std::find_if(mark, marks_.end(), [&](std::size_t index) {
            const auto* node = std::get_if<FolderNode>(&rows_[index]);
            return node && node->folder.id == *folder;
        });
        if (mark == marks_.end())
            return std::nullopt;
        depth = std::get<FolderNode>(rows_[*mark]).depth + 1;
    }
    if (mark == marks_.end())
        return std::nullopt;
    // The folders inside come next among the marks; the walk starts at the last of them.
    for (auto next = mark + 1; next != marks_.end(); mark = next++) {
        const auto* node = std::get_if<FolderNode>(&rows_[*next]);
        if (!node || node->depth < depth)
            break;
    }
    auto at = rows_.begin() + static_cast<std::ptrdiff_t>(*mark);
    // Past the folders inside, with all that they show.
    for (++at; at != rows_.end(); ++at) {
        const auto* node = std::get_if<FolderNode>(&*at);
        const auto* note = std::get_if<NoteRow>(&*at);
        if (!(node && node->depth >= depth) && !(note && note->depth > depth))
            break;
    }
    return NotesBlock{static_cast<std::size_t>(at - rows_.begin()), depth};
}

void SidebarRows::rowsChanged(std::size_t first, std::size_t count) {
    if (count > 0)
        emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(first + count) - 1));
}

void SidebarRows::putRow(std::size_t at, SidebarRow row) {
    Rows rows;
    rows.push_back(std::move(row));
    putRows(at, std::move(rows));
}

void SidebarRows::putRows(std::size_t at, Rows rows) {
    if (rows.empty())
        return;
    const int index = static_cast<int>(at);
    beginInsertRows({}, index, index + static_cast<int>(rows.size()) - 1);
    const auto later = std::ranges::lower_bound(marks_, at);
    for (auto mark = later; mark != marks_.end(); ++mark)
        *mark += rows.size();
    std::vector<std::size_t> marks;
    for (std::size_t each = 0; each < rows.size(); ++each)
        if (!std::holds_alternative<NoteRow>(rows[each]))
            marks.push_back(at + each);
    marks_.insert(later, marks.begin(), marks.end());
    if (found_ >= at && found_ < rows_.size())
        found_ += rows.size();
    rows_.insert(rows_.begin() + index, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void SidebarRows::takeRows(std::size_t first, std::size_t count) {
    if (count == 0)
        return;
    const int index = static_cast<int>(first);
    beginRemoveRows({}, index, index + static_cast<int>(count) - 1);
    const auto gone = std::ranges::lower_bound(marks_, first);
    const auto kept = std::ranges::lower_bound(marks_, first + count);
    for (auto mark = kept; mark != marks_.end(); ++mark)
        *mark -= count;
    marks_.erase(gone, kept);
    if (found_ >= first + count && found_ < rows_.size())
        found_ -= count;
    rows_.erase(rows_.begin() + index, rows_.begin() + index + static_cast<int>(count));
    endRemoveRows();
}

std::optional<SidebarItem> SidebarRows::item(const QModelIndex& index) const {
    return index.isValid() ? itemOf(at(index)) : std::nullopt;
}

QModelIndex SidebarRows::indexOf(const std::optional<SidebarItem>& item) const {
    if (!item)
        return {};
    // The view asks after every change for the selected row, which is most often where it was last found.
    if (found_ < rows_.size() && itemOf(rows_[found_]) == item)
        return index(static_cast<int>(found_));
    const auto row = std::ranges::find(rows_, item, itemOf);
    if (row == rows_.end())
        return {};
    found_ = static_cast<std::size_t>(row - rows_.begin());
    return index(static_cast<int>(found_));
}

int SidebarRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

Qt::ItemFlags SidebarRows::flags(const QModelIndex& index) const {
    return item(index) ? QAbstractListModel::flags(index) : Qt::NoItemFlags;
}

QVariant SidebarRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::AccessibleTextRole)
        role = Qt::DisplayRole;
    if (const auto* row = get<NoteRow>(index))
        return noteData(*row, role);
    if (const auto* node = get<FolderNode>(index))
        return folderData(*node, role);
    return sectionData(*get<SectionHeader>(index), role);
}

QVariant SidebarRows::folderData(const FolderNode& node, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return toQString(node.folder.name);
    case Qt::AccessibleDescriptionRole:
        return QString("Folder, %1, level %2, notes: %3")
            .arg(node.expanded ? "expanded" : "collapsed")
            .arg(node.depth + 1)
            .arg(node.noteCount);
    default:
        return {};
    }
}

QVariant SidebarRows::noteData(const NoteRow& row, int role) const {
    const auto folderPath = [&] { return toQString(model_.tree().path(model_.tree().resolvedFolder(row.note))); };
    switch (role) {
    case Qt::DisplayRole:
        return toQString(row.note.title);
    case dateRole:
        return relativeDate(toQDateTime(row.note.modified), toQDateTime(model_.platform().scheduler().now()));
    case folderPathRole:
        return row.place == NoteRow::Place::searchResults ? folderPath() : QString();
    case Qt::AccessibleDescriptionRole: {
        const QString path = folderPath();
        return (row.note.pinned ? "Pinned note, " : "Note, ") + noteData(row, dateRole).toString() +
               (path.isEmpty() ? QString() : ", in " + path);
    }
    default:
        return {};
    }
}

} // namespace wrenly
