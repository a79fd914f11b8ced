#pragma once

#include "core/support/Uuid.h"

#include <QString>

namespace wrenly {

/// A row of the sidebar. A pinned note has two rows, and the selection tells them apart.
struct SidebarItem {
    enum class Kind { note, pinned, folder };

    Kind kind = Kind::note;
    Uuid id;

    static SidebarItem note(const Uuid& id) { return {Kind::note, id}; }
    static SidebarItem pinned(const Uuid& id) { return {Kind::pinned, id}; }
    static SidebarItem folder(const Uuid& id) { return {Kind::folder, id}; }

    bool isFolder() const { return kind == Kind::folder; }

    /// What a drag of the row carries, and `AppModel::handleDrop` understands.
    QString dragPayload() const;
    static std::optional<SidebarItem> fromDragPayload(const QString& payload);

    bool operator==(const SidebarItem&) const = default;
};

} // namespace wrenly

/// The kind, then the id: the two rows of a pinned note are different items.
template <>
struct std::hash<wrenly::SidebarItem> {
    std::size_t operator()(const wrenly::SidebarItem& item) const noexcept {
        const std::size_t kind = std::hash<int>()(static_cast<int>(item.kind));
        return kind ^ (std::hash<wrenly::Uuid>()(item.id) + 0x9e3779b97f4a7c15U + (kind << 6U) + (kind >> 2U));
    }
};
