#pragma once

#include "core/support/Uuid.h"

#include <variant>

namespace wrenly {

struct NewFolderPrompt {
    std::optional<Uuid> parent; ///< None for the top level.
};

struct RenameFolderPrompt {
    Uuid folder;
};

/// Why the user is asked for a folder's name.
using FolderPrompt = std::variant<NewFolderPrompt, RenameFolderPrompt>;

} // namespace wrenly
