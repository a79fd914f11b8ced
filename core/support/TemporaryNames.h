#pragma once

#include <optional>
#include <string>
#include <string_view>

// The hidden names under which files are written before they take their own. Each has a random part, so that no two
// writers share one. A writer that is cut short leaves its file under such a name, and the vault's clean-up removes
// only files of these shapes, so writers and clean-up both take them from here.
namespace wrenly::temporaryNames {

/// A dot, a random UUID in lower case and ".tmp".
std::string random();

/// A dot, `fileName`, a dot, 16 random lower-case hexadecimal digits and ".tmp". It shows whose file it is, so that
/// what the writers of one file left can be found.
std::string forFile(std::string_view fileName);

/// Whether `random()` can give `name`.
bool isRandom(std::string_view name);

/// The `fileName` from which `forFile()` made `name`, or from which earlier versions made the name that all writers of
/// that file shared: a dot, `fileName` and ".tmp". None for any other name.
std::optional<std::string_view> fileOf(std::string_view name);

} // namespace wrenly::temporaryNames
