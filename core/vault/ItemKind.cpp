/*
 * Converts between item ids and file names, and builds the text that binds a sealed record to its
 * item.
 */
#include "core/vault/ItemKind.h"

namespace wrenly {

std::string ItemKind::fileName(const Uuid& id) const {
    return id.lower().append(extension);
}

std::optional<Uuid> ItemKind::idOf(std::string_view fileName) const {
    if (!fileName.ends_with(extension))
        return std::nullopt;
    fileName.remove_suffix(extension.size());
    return Uuid::parse(fileName);
}

UuidSet ItemKind::idsAmong(const std::vector<std::string>& fileNames) const {
    UuidSet ids(fileNames.size());
    for (const std::string& name : fileNames) {
        if (const auto id = idOf(name))
            ids.insert(*id);
    }
    return ids;
}

std::string ItemKind::associatedData(const Uuid& id) const {
    // Upper case here, though file names are lower case: sealed records open only with exactly
    // these bytes.
    return id.upper().insert(0, label);
}

} // namespace wrenly
