#pragma once

#include "app/model/AppModel.h"
#include "app/model/SidebarItem.h"
#include "core/vault/FolderMeta.h"
#include "core/vault/NoteMeta.h"

#include <QAbstractListModel>

#include <variant>
#include <vector>

namespace wrenly {

enum class SectionHeader { pinned, notes };

struct FolderNode {
    FolderMeta folder;
    int depth = 0;
    bool expanded = true;
    bool isEmpty = true;
    std::size_t noteCount = 0;
};

struct NoteRow {
    enum class Place { tree, pinned, searchResults };

    NoteMeta note;
    Place place = Place::tree;
    int depth = 0;

    bool showPin() const { return note.pinned && place != Place::pinned; }
};

using SidebarRow = std::variant<SectionHeader, FolderNode, NoteRow>;

/// What choosing the row selects. None for a header.
std::optional<SidebarItem> itemOf(const SidebarRow& row);

/// The lines of the sidebar as a flat list: the search results, or else the pinned notes and as much of the tree as is
/// expanded. Texts are made only for the rows that a view asks about.
class SidebarRows : public QAbstractListModel {
    Q_OBJECT

public:
    /// A note's second line: its date, and among search results its folder.
    enum Role { dateRole = Qt::UserRole, folderPathRole };

    explicit SidebarRows(AppModel& model, QObject* parent = nullptr);

    const SidebarRow& at(const QModelIndex& index) const { return rows_.at(index.row()); }

    /// Null for an invalid index, and for a row of another kind.
    template <typename Kind>
    const Kind* get(const QModelIndex& index) const {
        return index.isValid() ? std::get_if<Kind>(&at(index)) : nullptr;
    }

    std::optional<SidebarItem> item(const QModelIndex& index) const;

    /// Invalid if the item has no row.
    QModelIndex indexOf(const std::optional<SidebarItem>& item) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    /// Comes after the signals of the item model, when views have taken the change in.
    void rowsDidChange();

private:
    void rebuild();

    /// Follows a change of the tree, as a rebuild would. False when only a rebuild will do.
    bool follow(const AppModel::TreeChange& change);
    void followPinned();
    void followTree(const AppModel::TreeChange& change);

    /// Where the rows of a folder's own notes begin, and their depth. None for a folder that has no row.
    struct NotesBlock {
        std::size_t start;
        int depth;
    };
    std::optional<NotesBlock> notesOf(const std::optional<Uuid>& folder) const;
    /// Where a note's row goes: its folder, and its place among that folder's notes.
    struct Placed {
        std::optional<Uuid> folder;
        std::size_t index;
        const NoteMeta* note;
    };

    /// Moves the row of a note to its new place without a word to the view, where only rows of notes lie between, and
    /// leaves everything as it was otherwise. The caller tells of the changed contents.
    bool moveAmongNotes(std::size_t from, const Placed& to);

    void rowsChanged(std::size_t first, std::size_t count);
    void putRow(std::size_t at, SidebarRow row);
    void putRows(std::size_t at, std::vector<SidebarRow> rows);
    void takeRows(std::size_t first, std::size_t count);
    QVariant folderData(const FolderNode& node, int role) const;
    QVariant noteData(const NoteRow& row, int role) const;

    AppModel& model_;
    std::vector<SidebarRow> rows_;
    /// Where the rows of headers and folders are, in order.
    std::vector<std::size_t> marks_;

    // What the rows were made from.
    bool showsSearch_ = false;
    UuidSet collapsed_;
    std::uint64_t treeChange_ = 0;
    /// Where indexOf last found its item.
    mutable std::size_t found_ = 0;
};

} // namespace wrenly
