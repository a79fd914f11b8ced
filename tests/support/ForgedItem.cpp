/*
 * Seals an inbox item by hand: a fresh key pair and the recipient's public key give the item key,
 * then the prefix, the sealed header and the sealed chunks are appended in that order. The header
 * text is sealed as given, even if it cannot be decoded.
 */
#include "tests/support/ForgedItem.h"

#include "core/attachments/InboxFormat.h"
#include "core/support/Json.h"

namespace wrenly {

using namespace InboxCrypto;

namespace {

std::optional<Header> claimsOf(std::string_view headerJson) {
    try {
        return decodeHeader(asBytes(headerJson));
    } catch (const json::Error&) {
        return std::nullopt;
    }
}

} // namespace

std::string forgeItem(ByteView recipient, const Uuid& id, std::string_view headerJson,
                      std::optional<std::string_view> payload) {
    const KeyPair own = newKeyPair();
    const SecretBytes key = itemKey(crypto::x25519SharedSecret(own.secret, recipient), own.publicKey, recipient);
    Bytes item = Prefix{keyID(recipient), own.publicKey, id, headerJson.size() + tagSize}.encode();

    // One counter numbers the nonces of the whole item: the header takes 0 and the chunks 1, 2 and
    // so on, although their own `index` starts at 0.
    std::uint64_t counter = 0;
    const auto appendSealed = [&](ByteView plain, const std::string& associatedData) {
        Bytes sealed(plain.size() + tagSize);
        crypto::seal(cipher, key, chunkNonce(counter++), asBytes(associatedData), plain, sealed);
        append(item, sealed);
    };
    appendSealed(asBytes(headerJson), headerAssociatedData(id));
    if (const std::optional<Header> claims = claimsOf(headerJson); claims && payload) {
        std::int64_t index = 0;
        splitIntoChunks(asBytes(*payload), chunkSize,
                        [&](ByteView chunk) { appendSealed(chunk, chunkAssociatedData(*claims, index++)); });
    }
    return std::string(asText(item));
}

} // namespace wrenly
