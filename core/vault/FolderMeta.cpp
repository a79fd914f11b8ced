#include "core/vault/FolderMeta.h"

#include "core/support/Unicode.h"

namespace wrenly {

bool FolderMeta::operator==(const FolderMeta& other) const {
    return id == other.id && parent == other.parent && created == other.created && modified == other.modified &&
           unicode::equivalent(name, other.name);
}

} // namespace wrenly
