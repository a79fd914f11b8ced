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
    auto key = crypto::argon2id(password, kdf.salt, kdf.opsLimit, kdf.memLimit);
    if (!key)
        throw VaultError(VaultError::keyDerivationFailed);
    return std::move(*key);
}

} // namespace wrenly
