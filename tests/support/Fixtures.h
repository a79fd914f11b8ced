#pragma once

#include "core/vault/Vault.h"

namespace wrenly {

/// A file or folder under tests/fixtures, which is never to be written.
Path fixturePath(const Path& name);

/// Copies a fixture, such as "vaults/current", to the new path `to`, and returns that.
Path copyFixture(const Path& name, const Path& to);

// What the sample vaults hold is listed in tests/fixtures/vaults/README.md.

inline constexpr std::string_view samplePassword = "correct horse b\u00E4ttery";
inline constexpr Date sampleDate{std::chrono::seconds(1'740'821'400)}; ///< 2025-03-01T09:30:00Z

/// The id that ends in the two digits of `number`.
Uuid sampleID(int number);

/// Byte i is i mod 251, so that no chunk looks like its neighbour.
Bytes patternBytes(std::size_t size);

inline constexpr std::string_view testPassword = "a password for tests";

/// A new vault whose key is quick to derive from `testPassword`.
std::shared_ptr<Vault> createTestVault(const Path& at, VaultStorage storage = VaultStorage::local);

/// Stores a new note, text and metadata. Its dates are whole seconds, so it equals what is read back.
NoteMeta addNote(Vault& vault, std::string_view body, const std::optional<Uuid>& folder = {});
FolderMeta addFolder(Vault& vault, const std::string& name, const std::optional<Uuid>& parent = {});

// These go round the core, and so round a `FailingFileSystem`.

std::string contentsOf(const Path& file);
void putFile(const Path& file, std::string_view contents);

/// The contents of every file below `folder`, hidden ones included, by relative path.
std::map<std::string, std::string> filesUnder(const Path& folder);

} // namespace wrenly
