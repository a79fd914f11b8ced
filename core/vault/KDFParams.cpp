#include "core/vault/KDFParams.h"

#include "core/support/Crypto.h"
#include "core/vault/VaultError.h"

namespace wrenly {
namespace {

constexpr std::size_t saltSize = 16;
constexpr std::int64_t mebibyte = 1024 * 1024;

KDFParams withFreshSalt(std::int64_t opsLimit, std::int64_t memLimit) {
    KDFParams kdf{std::string(KDFParams::argon2id), opsLimit, memLimit, Bytes(saltSize)};
    crypto::fillRandom(kdf.salt);
    return kdf;
}

/// The limits lie in the clear in the header, so anyone who can write to the folder sets them. No vault needs more than
/// libsodium's costliest preset, which keeps a changed header from taking all memory or hashing for hours.
bool isTooCostly(const KDFParams& kdf) {
    constexpr std::int64_t mostWork = crypto::argon2idSensitivePasses * crypto::argon2idSensitiveMemory;
    if (kdf.memLimit > crypto::argon2idSensitiveMemory)
        return true;
    return kdf.opsLimit > 0 && kdf.memLimit > 0 && kdf.opsLimit > mostWork / kdf.memLimit;
}

} // namespace

KDFParams KDFParams::moderate() {
    return withFreshSalt(3, 256 * mebibyte);
}

KDFParams KDFParams::fastForTesting() {
    return withFreshSalt(2, 8 * mebibyte);
}

SecretBytes deriveWrappingKey(std::string_view password, const KDFParams& kdf) {
    if (kdf.algorithm != KDFParams::argon2id)
        throw VaultError(VaultError::unsupportedFormat);
    if (isTooCostly(kdf))
        throw VaultError(VaultError::derivationTooCostly);
    auto key = crypto::argon2id(password, kdf.salt, kdf.opsLimit, kdf.memLimit);
    if (!key)
        throw VaultError(VaultError::keyDerivationFailed);
    return std::move(*key);
}

} // namespace wrenly
