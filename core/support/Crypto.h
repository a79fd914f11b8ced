#pragma once

#include "core/support/Secret.h"
#include "core/support/ShownError.h"

#include <array>

/// The cryptographic primitives. All are safe to call from any thread.
namespace wrenly::crypto {

inline constexpr std::size_t keySize = 32;
inline constexpr std::size_t tagSize = 16;

/// A library refused its input: a key of the wrong length, say, or a key agreement with a low-order point.
class Error : public ShownError {
    using ShownError::ShownError;
};

void fillRandom(MutableByteView buffer);
SecretBytes randomKey();

/// Uniform in [0, bound).
std::uint32_t randomBelow(std::uint32_t bound);

using Digest = std::array<std::uint8_t, 32>;
Digest sha256(ByteView bytes);

SecretBytes hkdfSha256(ByteView secret, ByteView salt, ByteView info);

/// The costliest of libsodium's presets for Argon2id: 4 passes over 1 GiB.
inline constexpr std::int64_t argon2idSensitivePasses = 4;
inline constexpr std::int64_t argon2idSensitiveMemory = std::int64_t{1} << 30;

/// Argon2id 1.3. None when the salt or the limits are out of range, or the memory cannot be had.
std::optional<SecretBytes> argon2id(std::string_view password, ByteView salt, std::int64_t opsLimit,
                                    std::int64_t memLimit);

Bytes x25519PublicKey(ByteView secret);
SecretBytes x25519SharedSecret(ByteView secret, ByteView peerPublicKey);

enum class Cipher { aes256Gcm, chaCha20Poly1305, xChaCha20Poly1305 };

constexpr std::size_t nonceSize(Cipher cipher) {
    return cipher == Cipher::xChaCha20Poly1305 ? 24 : 12;
}

/// Writes the ciphertext and then the tag to `sealed`, which is `tagSize` longer than `plain`.
void seal(Cipher cipher, ByteView key, ByteView nonce, ByteView associatedData, ByteView plain, MutableByteView sealed);

/// The reverse of `seal`. False, with nothing usable in `plain`, when the key or any of the bytes is wrong.
[[nodiscard]] bool open(Cipher cipher, ByteView key, ByteView nonce, ByteView associatedData, ByteView sealed,
                        MutableByteView plain);

} // namespace wrenly::crypto
