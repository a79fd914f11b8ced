#pragma once

#include "core/support/Uuid.h"
#include "core/vault/SealedRecord.h"

namespace wrenly {

/// A kind of sealed record of which each item has one, in a file named by the item's id.
struct ItemKind {
    std::string_view subfolder;
    std::string_view extension; ///< With its dot.
    std::string_view label;

    std::string fileName(const Uuid& id) const;

    /// The id in a file name of this kind. None for any other name, and so for every hidden file.
    std::optional<Uuid> idOf(std::string_view fileName) const;
    UuidSet idsAmong(const std::vector<std::string>& fileNames) const;

    std::string associatedData(const Uuid& id) const;
};

namespace items {
inline constexpr ItemKind noteBody{"notes", ".wrn", labels::noteBody};
inline constexpr ItemKind noteMeta{"notes", ".meta", labels::noteMeta};
inline constexpr ItemKind folder{"folders", ".folder", labels::folder};
inline constexpr ItemKind attachmentMeta{"attachments", ".attmeta", labels::attachmentMeta};
} // namespace items

} // namespace wrenly
