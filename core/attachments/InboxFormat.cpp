/*
 * Turns the parts of an inbox item into bytes and back, and derives the keys, nonces and
 * associated data that seal them. An item is a plain prefix, a sealed JSON header and, for a file,
 * sealed chunks. Writer and reader both build on these functions, so a changed layout, label or
 * order makes existing items unreadable. `Prefix::read` only splits bytes: its fields prove
 * nothing until the header has opened.
 */
#include "core/attachments/InboxFormat.h"

#include "core/support/Json.h"

#include <algorithm>
#include <utility>

namespace wrenly::InboxCrypto {
namespace {

std::string label() {
    return std::string(info) + ':';
}

const char* messageOf(Failure::Kind kind) {
    switch (kind) {
    case Failure::notAnItem:
        return "The file is not an inbox item.";
    case Failure::unknownKey:
        return "The item was made for another vault.";
    case Failure::corrupted:
        return "The item is damaged.";
    case Failure::sizeMismatch:
        break;
    }
    return "The text is too long, or the file changed while it was being read.";
}

} // namespace

Failure::Failure(Kind kind) : ShownError(messageOf(kind)), kind_(kind) {}

// Rounding goes toward the past even before the epoch: half a second before it becomes a whole
// second before.
Header::Header(const Uuid& id, std::string_view kind, std::string_view name, std::string_view type, std::int64_t size,
               Date created, std::optional<std::string> text)
    : id(id), kind(kind), name(name), type(type), size(size),
      created(std::chrono::floor<std::chrono::seconds>(created)), text(std::move(text)) {}

KeyPair newKeyPair() {
    SecretBytes secret = crypto::randomKey();
    Bytes key = publicKey(secret);
    return {std::move(secret), std::move(key)};
}

Bytes publicKey(ByteView secret) {
    return crypto::x25519PublicKey(secret);
}

Bytes keyID(ByteView publicKey) {
    const crypto::Digest digest = crypto::sha256(publicKey);
    return toBytes(ByteView(digest).first(keyIDSize));
}

std::string fileName(const Uuid& item) {
    return item.lower() + '.' + std::string(fileExtension);
}

std::optional<Bytes> keyIDOfItem(const Path& item) {
    try {
        std::array<std::uint8_t, magic.size() + keyIDSize> start{};
        if (File::openForReading(item).read(start) < start.size() || !startsWith(start, magic))
            return std::nullopt;
        return toBytes(ByteView(start).last(keyIDSize));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::int64_t chunkCount(const Header& header) {
    // A text travels in the header and needs no chunks, while an empty file still has one.
    return header.isFile() ? countChunks(header.size, chunkSize) : 0;
}

Prefix Prefix::read(File& file) {
    std::array<std::uint8_t, size> bytes{};
    if (file.read(bytes) < size || !startsWith(bytes, magic))
        throw Failure(Failure::notAnItem);

    ByteView rest = ByteView(bytes).subspan(magic.size());
    // Returns the next `count` bytes and moves `rest` past them, so the order of the calls is the
    // layout: 4 bytes of magic, 8 of key id, 32 of public key, 16 of id and 4 of length make the
    // 64 of `size`. `encode` has to keep the same order.
    const auto take = [&](std::size_t count) { return std::exchange(rest, rest.subspan(count)).first(count); };
    Prefix prefix;
    prefix.keyID = toBytes(take(keyIDSize));
    prefix.ephemeralKey = toBytes(take(crypto::keySize));
    std::ranges::copy(take(prefix.id.bytes.size()), prefix.id.bytes.begin());
    prefix.sealedHeaderSize = readBigEndian<std::uint32_t>(rest);
    return prefix;
}

Bytes Prefix::encode() const {
    Bytes bytes = toBytes(asBytes(magic));
    append(bytes, keyID);
    append(bytes, ephemeralKey);
    append(bytes, id.bytes);
    appendBigEndian(bytes, static_cast<std::uint32_t>(sealedHeaderSize));
    return bytes;
}

SecretBytes itemKey(ByteView sharedSecret, ByteView ephemeralKey, ByteView recipient) {
    Bytes salt = toBytes(ephemeralKey);
    // Both sides must join the one-time key and the recipient's in this order to derive the same
    // key.
    append(salt, recipient);
    return crypto::hkdfSha256(sharedSecret, salt, asBytes(info));
}

SecretBytes attachmentKey(ByteView vaultKey, ByteView ephemeralKey, const Uuid& item) {
    return crypto::hkdfSha256(vaultKey, ephemeralKey, asBytes(std::string(attachmentKeyInfo) + item.upper()));
}

Bytes chunkNonce(std::uint64_t counter) {
    // The counter fills the last 8 of the 12 bytes, so the header's nonce ends in 0 and the first
    // chunk's in 1.
    Bytes nonce(crypto::nonceSize(cipher) - sizeof counter);
    appendBigEndian(nonce, counter);
    return nonce;
}

std::string headerAssociatedData(const Uuid& id) {
    // The ending sets the header apart from the chunks, whose binding goes on after the id with,
    // say, ":0/2:70000".
    return label() + id.upper() + ":header";
}

std::string chunkAssociatedData(const Header& header, std::int64_t index) {
    return chunkBinding(label(), header.id, index, chunkCount(header), header.size);
}

std::string encodeHeader(const Header& header) {
    json::Writer fields;
    fields.uuid("id", header.id).text("kind", header.kind).text("name", header.name).text("type", header.type);
    fields.integer("size", header.size).date("created", header.created);
    // A missing text and an empty one stay distinct, because `decodeHeader` asks whether the field
    // is there.
    if (header.text)
        fields.text("text", *header.text);
    return fields.compact();
}

Header decodeHeader(ByteView bytes) {
    const auto fields = json::Reader::parse(bytes);
    return {fields.uuid("id"),
            fields.text("kind"),
            fields.text("name"),
            fields.text("type"),
            fields.integer("size"),
            fields.date("created"),
            fields.has("text") ? std::optional(fields.text("text")) : std::nullopt};
}

} // namespace wrenly::InboxCrypto
