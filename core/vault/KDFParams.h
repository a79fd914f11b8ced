#pragma once

#include "core/support/Secret.h"

namespace wrenly {

/// How a password becomes the key that wraps the vault key.
struct KDFParams {
    static constexpr std::string_view argon2id = "argon2id13";

    std::string algorithm;
    std::int64_t opsLimit = 0;
    std::int64_t memLimit = 0;
    Bytes salt;

    /// What real vaults use. Each call draws a new salt.
    static KDFParams moderate();
    static KDFParams fastForTesting();

    bool operator==(const KDFParams&) const = default;
};

/// Slow by design. Throws `unsupportedFormat` for an unknown algorithm, `derivationTooCostly`, before any hashing, for
/// limits that ask for more memory or work than libsodium's sensitive preset, and `keyDerivationFailed` for other bad
/// parameters.
SecretBytes deriveWrappingKey(std::string_view password, const KDFParams& kdf);

} // namespace wrenly
