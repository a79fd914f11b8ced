#pragma once

#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <unordered_map>

namespace wrenly {

/// Enough to tell that a file was rewritten, without reading it.
struct FileStamp {
    Date modified;
    std::int64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of every note and folder file, by file name.
using VaultSnapshot = std::unordered_map<std::string, FileStamp>;

/// What differs between two snapshots. "Changed" includes new.
struct VaultChanges {
    UuidSet changedMeta;
    UuidSet changedBodies;
    UuidSet removed;
    UuidSet changedFolders;
    UuidSet removedFolders;

    bool isEmpty() const { return *this == VaultChanges(); }

    bool operator==(const VaultChanges&) const = default;
};

} // namespace wrenly
