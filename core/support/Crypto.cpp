/*
 * Seals and opens data, derives and agrees on keys, hashes and draws random bytes. OpenSSL does
 * AES-GCM, ChaCha20-Poly1305, SHA-256, HKDF and X25519; libsodium does XChaCha20-Poly1305,
 * Argon2id and the randomness, and `startSodium` comes before each use of it. Library failures
 * throw through `require`, while a tag that does not match in `open`, or limits that cannot be met
 * in `argon2id`, are told by the result. `seal` and `open` check sizes first, since `CipherRun`
 * hands the key and nonce on as bare pointers.
 */
#include "core/support/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <sodium.h>

#include <algorithm>

namespace wrenly::crypto {
namespace {

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

static_assert(argon2idSensitivePasses == crypto_pwhash_OPSLIMIT_SENSITIVE &&
              argon2idSensitiveMemory == crypto_pwhash_MEMLIMIT_SENSITIVE);

constexpr const char* libraryFailed = "A cryptographic operation failed.";

// OpenSSL queues its errors per thread; clearing the queue keeps this failure from being taken for
// one of a later call.
void require(bool succeeded, const char* message = libraryFailed) {
    if (succeeded)
        return;
    ERR_clear_error();
    throw Error(message);
}

void requireKey(ByteView key) {
    require(key.size() == keySize, "A key has the wrong length.");
}

void startSodium() {
    // `sodium_init` gives 1 if the library was started before and -1 on failure. The first result
    // is kept, so after a failed start every later call throws too.
    static const bool started = sodium_init() >= 0;
    require(started);
}

/// Fetching an algorithm costs more than using it on a small record, so each is fetched once and kept.
const EVP_CIPHER* algorithmOf(Cipher cipher) {
    static const EVP_CIPHER* const aes = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    static const EVP_CIPHER* const chaCha = EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr);
    return cipher == Cipher::aes256Gcm ? aes : chaCha;
}

/// One sealing or opening by OpenSSL. The context is not reused, so that no key outlives the call.
class CipherRun {
public:
    // The order matters: the values 0 and 1 go to OpenSSL as they are, where 0 decrypts and 1
    // encrypts.
    enum Direction { opening, sealing };

    CipherRun(Direction direction, Cipher cipher, ByteView key, ByteView nonce, ByteView associatedData) {
        require(context_ && EVP_CipherInit_ex2(context_.get(), algorithmOf(cipher), key.data(), nonce.data(), direction,
                                               nullptr) == 1);
        // Associated data must go in before any text; the null output tells OpenSSL that this
        // input is only authenticated.
        update(associatedData, nullptr);
    }

    void update(ByteView input, std::uint8_t* output) {
        constexpr std::size_t step = 1U << 30U; // The library counts in `int`.
        // An input of 2.5 GiB takes three calls, of 1, 1 and 0.5 GiB. Empty input takes none, so
        // `input[done]` stays in range.
        for (std::size_t done = 0; done < input.size(); done += step) {
            const int size = static_cast<int>(std::min(step, input.size() - done));
            int written = 0;
            require(EVP_CipherUpdate(context_.get(), output ? output + done : nullptr, &written, &input[done], size) ==
                    1);
        }
    }

    void writeTag(MutableByteView tag) {
        // The tag exists only once the run is finished.
        require(finish());
        std::array parameters = tagParameters(tag.data());
        require(EVP_CIPHER_CTX_get_params(context_.get(), parameters.data()) == 1);
    }

    bool verifyTag(ByteView tag) {
        // The expected tag must be set before finishing, which is where OpenSSL compares it. The
        // cast serves a parameter type shared with `writeTag`; setting only reads the bytes.
        const std::array parameters = tagParameters(const_cast<std::uint8_t*>(tag.data()));
        require(EVP_CIPHER_CTX_set_params(context_.get(), parameters.data()) == 1);
        return finish();
    }

private:
    static std::array<OSSL_PARAM, 2> tagParameters(std::uint8_t* tag) {
        return {OSSL_PARAM_construct_octet_string(OSSL_CIPHER_PARAM_AEAD_TAG, tag, tagSize),
                OSSL_PARAM_construct_end()};
    }

    bool finish() {
        // Neither cipher holds back a partial block, so nothing is written here, and the byte is
        // only something to point to.
        std::uint8_t nothing = 0;
        int written = 0;
        return EVP_CipherFinal_ex(context_.get(), &nothing, &written) == 1;
    }

    Owned<EVP_CIPHER_CTX> context_{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

// `make` chooses between a private and a public key, whose constructors share one signature.
Owned<EVP_PKEY> x25519Key(ByteView bytes, decltype(EVP_PKEY_new_raw_public_key)* make) {
    requireKey(bytes);
    Owned<EVP_PKEY> key(make(EVP_PKEY_X25519, nullptr, bytes.data(), bytes.size()), EVP_PKEY_free);
    require(key != nullptr);
    return key;
}

} // namespace

void fillRandom(MutableByteView buffer) {
    startSodium();
    if (!buffer.empty())
        randombytes_buf(buffer.data(), buffer.size());
}

SecretBytes randomKey() {
    SecretBytes key(keySize);
    fillRandom(key);
    return key;
}

std::uint32_t randomBelow(std::uint32_t bound) {
    startSodium();
    // A plain remainder would favour some numbers over others; this draw does not. A bound of 0 or
    // 1 gives 0.
    return randombytes_uniform(bound);
}

Digest sha256(ByteView bytes) {
    static const EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    Digest digest{};
    require(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, algorithm, nullptr) == 1);
    return digest;
}

SecretBytes hkdfSha256(ByteView secret, ByteView salt, ByteView info) {
    const Owned<EVP_PKEY_CTX> owner(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_CTX* const context = owner.get();
    require(context && EVP_PKEY_derive_init(context) == 1 && EVP_PKEY_CTX_set_hkdf_md(context, EVP_sha256()) == 1);
    require(EVP_PKEY_CTX_set1_hkdf_key(context, secret.data(), static_cast<int>(secret.size())) == 1);
    // An empty salt or info is left unset, which derives the same key as passing an empty one.
    require(salt.empty() || EVP_PKEY_CTX_set1_hkdf_salt(context, salt.data(), static_cast<int>(salt.size())) == 1);
    require(info.empty() || EVP_PKEY_CTX_add1_hkdf_info(context, info.data(), static_cast<int>(info.size())) == 1);

    SecretBytes key(keySize);
    std::size_t size = key.size();
    require(EVP_PKEY_derive(context, key.data(), &size) == 1);
    return key;
}

std::optional<SecretBytes> argon2id(std::string_view password, ByteView salt, std::int64_t opsLimit,
                                    std::int64_t memLimit) {
    startSodium();
    // libsodium gets the salt as a bare pointer and reads a fixed length from it. A negative limit
    // would turn huge in the casts below: -1 would become 2^64 - 1.
    if (opsLimit < 0 || memLimit < 0 || salt.size() != crypto_pwhash_SALTBYTES)
        return std::nullopt;
    SecretBytes key(keySize);
    const int result = crypto_pwhash(key.data(), key.size(), password.empty() ? "" : password.data(), password.size(),
                                     salt.data(), static_cast<std::uint64_t>(opsLimit),
                                     static_cast<std::size_t>(memLimit), crypto_pwhash_ALG_ARGON2ID13);
    wipeStackBelowCaller(); // The hashing leaves pieces of its output there.
    // Limits outside libsodium's range and a lack of memory end here too.
    if (result != 0)
        return std::nullopt;
    return key;
}

Bytes x25519PublicKey(ByteView secret) {
    const auto key = x25519Key(secret, EVP_PKEY_new_raw_private_key);
    Bytes publicKey(keySize);
    std::size_t size = publicKey.size();
    require(EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &size) == 1);
    return publicKey;
}

SecretBytes x25519SharedSecret(ByteView secret, ByteView peerPublicKey) {
    const auto own = x25519Key(secret, EVP_PKEY_new_raw_private_key);
    const auto peer = x25519Key(peerPublicKey, EVP_PKEY_new_raw_public_key);
    const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(own.get(), nullptr), EVP_PKEY_CTX_free);
    require(context && EVP_PKEY_derive_init(context.get()) == 1);

    SecretBytes shared(keySize);
    std::size_t size = shared.size();
    // A peer key of low order fails in deriving, since its shared secret would not depend on
    // `secret`.
    require(EVP_PKEY_derive_set_peer(context.get(), peer.get()) == 1 &&
                EVP_PKEY_derive(context.get(), shared.data(), &size) == 1,
            "A public key is not usable.");
    return shared;
}

// Writes the encrypted text, as long as `plain`, and then the tag. Wrong sizes throw. The caller
// must see to it that no nonce is used twice with the same key.
void seal(Cipher cipher, ByteView key, ByteView nonce, ByteView associatedData, ByteView plain,
          MutableByteView sealed) {
    requireKey(key);
    require(nonce.size() == nonceSize(cipher) && sealed.size() == plain.size() + tagSize);
    if (cipher == Cipher::xChaCha20Poly1305) {
        startSodium();
        crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), nullptr, plain.data(), plain.size(),
                                                   associatedData.data(), associatedData.size(), nullptr, nonce.data(),
                                                   key.data());
        return;
    }
    CipherRun run(CipherRun::sealing, cipher, key, nonce, associatedData);
    run.update(plain, sealed.data());
    run.writeTag(sealed.last(tagSize));
}

bool open(Cipher cipher, ByteView key, ByteView nonce, ByteView associatedData, ByteView sealed,
          MutableByteView plain) {
    // Wrong sizes count as data that does not open, and leave `plain` untouched.
    if (key.size() != keySize || nonce.size() != nonceSize(cipher) || sealed.size() != plain.size() + tagSize)
        return false;
    if (cipher == Cipher::xChaCha20Poly1305) {
        startSodium();
        return crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, sealed.data(), sealed.size(),
                                                          associatedData.data(), associatedData.size(), nonce.data(),
                                                          key.data()) == 0;
    }
    CipherRun run(CipherRun::opening, cipher, key, nonce, associatedData);
    // This decrypts into `plain` before the tag is checked, so a failed check has to wipe it
    // below.
    run.update(sealed.first(plain.size()), plain.data());
    if (run.verifyTag(sealed.last(tagSize)))
        return true;
    // A mismatch is an answer and not a fault, so it goes round `require` and clears the queue
    // itself.
    ERR_clear_error();
    std::ranges::fill(plain, 0);
    return false;
}

} // namespace wrenly::crypto
