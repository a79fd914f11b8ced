#pragma once

#include <QLatin1String>

/// Every key of the user defaults.
namespace wrenly::DefaultsKeys {

inline constexpr QLatin1String appearance("appearance");
inline constexpr QLatin1String autoLockMinutes("autoLockMinutes");
inline constexpr QLatin1String blurWhenInactive("blurWhenInactive");
inline constexpr QLatin1String lastVaultID("lastVaultID");
inline constexpr QLatin1String showMenuBarIcon("showMenuBarIcon");
inline constexpr QLatin1String touchIDEnabled("touchIDEnabled");
inline constexpr QLatin1String vaults("vaults");

// Followed by the number of a hot key's action.
inline constexpr QLatin1String hotKeyPrefix("hotKey.");

// Followed by the id of a vault's registry entry.
inline constexpr QLatin1String attachmentsCleanedPrefix("attachmentsCleaned.");
inline constexpr QLatin1String collapsedFoldersPrefix("collapsedFolders.");
inline constexpr QLatin1String inboxKeyPrefix("inboxKey.");

} // namespace wrenly::DefaultsKeys
