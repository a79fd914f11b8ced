#pragma once

#include "core/vault/NoteMeta.h"

namespace wrenly {

/// What one import of the inbox did.
struct InboxImport {
    std::vector<NoteMeta> notes; ///< The notes made, in that order.
    int skipped = 0;             ///< The items that are still there, and will be tried again.
};

} // namespace wrenly
