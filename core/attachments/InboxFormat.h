#pragma once

#include "core/attachments/InboxCrypto.h"
#include "core/support/Crypto.h"

/// What the writer and the reader of inbox items must agree on, and nobody else needs to know.
namespace wrenly::InboxCrypto {

inline constexpr crypto::Cipher cipher = crypto::Cipher::chaCha20Poly1305;
inline constexpr std::size_t maxSealedHeaderSize = 16'777'215;

/// The part of an item that is not encrypted.
struct Prefix {
    static constexpr std::size_t size = 64;

    Bytes keyID;
    Bytes ephemeralKey;
    Uuid id;
    std::size_t sealedHeaderSize = 0;

    /// Throws `notAnItem`.
    static Prefix read(File& file);
    Bytes encode() const;
};

SecretBytes itemKey(ByteView sharedSecret, ByteView ephemeralKey, ByteView recipient);

/// The header has counter 0 and the chunks follow. No two items share a key, so no nonce is used twice.
Bytes chunkNonce(std::uint64_t counter);

std::string headerAssociatedData(const Uuid& id);
std::string chunkAssociatedData(const Header& header, std::int64_t index);

std::string encodeHeader(const Header& header);
Header decodeHeader(ByteView bytes);

} // namespace wrenly::InboxCrypto
