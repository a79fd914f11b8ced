#pragma once

#include "core/support/Date.h"
#include "core/vault/KDFParams.h"

namespace wrenly {

/// A shared vault lies in a synchronised folder, where other machines change it too.
enum class VaultStorage { local, shared };

/// The contents of vault.json, the one file of a vault that can be read without a key.
struct VaultHeader {
    static constexpr std::string_view fileName = "vault.json";
    static constexpr std::string_view formatName = "wrenlynotes-vault";
    static constexpr std::int64_t currentVersion = 4;

    /// A longer file is no header, and a hint that would make one is refused. A one-line field holds 32,767 UTF-16
    /// units: even with each one escaped, that is under 200 KiB of JSON, and the rest takes under 1 KiB.
    static constexpr std::size_t maxFileSize = 1 << 20;

    std::string format;
    std::int64_t version = 0;
    KDFParams kdf;
    Bytes wrappedKey;
    Bytes keyCheck;
    std::string hint;
    Date created;
    std::optional<VaultStorage> storage;
    std::optional<bool> stripMetadata;

    VaultStorage resolvedStorage() const { return storage.value_or(VaultStorage::local); }

    bool operator==(const VaultHeader&) const = default;
};

} // namespace wrenly
