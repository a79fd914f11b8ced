#pragma once

#include "core/support/Date.h"
#include "core/support/Uuid.h"

namespace wrenly {

/// A folder of notes. It names its parent; no record lists its children.
struct FolderMeta {
    Uuid id;
    std::string name;
    std::optional<Uuid> parent; ///< None at the top level.
    Date created;
    Date modified;

    bool operator==(const FolderMeta& other) const;
};

} // namespace wrenly

/// The five fields in order, the name in the spelling that equality compares.
template <>
struct std::hash<wrenly::FolderMeta> {
    std::size_t operator()(const wrenly::FolderMeta& folder) const;
};
