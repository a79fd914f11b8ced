#include "app/notes/sidebar/SidebarRows.h"

#include "app/model/AppModel.h"
#include "app/notes/sidebar/RelativeDate.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/widgets/PlainText.h"

#include <algorithm>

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
    for (auto signal : {&AppModel::treeDidChange, &AppModel::collapsedFoldersDidChange, &AppModel::searchTextDidChange,
                        &AppModel::searchContentsDidChange, &AppModel::contentMatchesDidChange})
        connect(&model, signal, this, &SidebarRows::rebuild);
    rebuild();
}

void SidebarRows::rebuild() {
    Rows rows = model_.searchText().isEmpty() ? sectionRows(model_) : searchRows(model_);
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

std::optional<SidebarItem> SidebarRows::item(const QModelIndex& index) const {
    return index.isValid() ? itemOf(at(index)) : std::nullopt;
}

QModelIndex SidebarRows::indexOf(const std::optional<SidebarItem>& item) const {
    if (!item)
        return {};
    const auto row = std::ranges::find(rows_, item, itemOf);
    return row == rows_.end() ? QModelIndex() : index(static_cast<int>(row - rows_.begin()));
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
