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
