/*
 * Compares and hashes folder records so that a name counts as the same in any equivalent Unicode
 * spelling; both functions must cover the same fields.
 */
#include "core/vault/FolderMeta.h"

#include "core/support/Hashing.h"
#include "core/support/Unicode.h"

namespace wrenly {

bool FolderMeta::operator==(const FolderMeta& other) const {
    return id == other.id && parent == other.parent && created == other.created && modified == other.modified &&
           unicode::equivalent(name, other.name);
}

} // namespace wrenly

std::size_t std::hash<wrenly::FolderMeta>::operator()(const wrenly::FolderMeta& folder) const {
    std::size_t seed = 0;
    wrenly::hashCombine(seed, folder.id);
    // Equal records must hash alike, so an "é" stored as one code point or as "e" plus an accent
    // is composed first.
    wrenly::hashCombine(seed, wrenly::unicode::composed(folder.name));
    wrenly::hashCombine(seed, folder.parent);
    wrenly::hashCombine(seed, folder.created.time_since_epoch().count());
    wrenly::hashCombine(seed, folder.modified.time_since_epoch().count());
    return seed;
}
