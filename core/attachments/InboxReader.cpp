/*
 * Opens an inbox item from front to back. The constructor reads the prefix, looks up the secret
 * key by its id, derives the item's key and opens the header; `nextChunk` then opens the chunks in
 * turn at `position_`. Until it returns none, the item may still prove cut short or extended, so
 * earlier chunks must not be taken for the whole.
 */
#include "core/attachments/InboxFormat.h"

namespace wrenly::InboxCrypto {

Reader::Reader(const Path& url, const SecretLookup& secret) : file_(File::openForReading(url)) {
    const Prefix prefix = Prefix::read(file_);
    const std::optional<SecretBytes> ownKey = secret(prefix.keyID);
    if (!ownKey)
        throw Failure(Failure::unknownKey);
    key_ = itemKey(crypto::x25519SharedSecret(*ownKey, prefix.ephemeralKey), prefix.ephemeralKey, publicKey(*ownKey));
    ephemeralKey_ = prefix.ephemeralKey;

    // The lower bound keeps the unsigned subtraction below from wrapping around.
    if (prefix.sealedHeaderSize < tagSize || prefix.sealedHeaderSize > maxSealedHeaderSize)
        throw Failure(Failure::corrupted);
    header_ = decodeHeader(readSealed(prefix.sealedHeaderSize - tagSize, 0, headerAssociatedData(prefix.id)));
    // A negative size would make `chunkLength` negative, which turns huge as a `std::size_t`.
    if (header_->id != prefix.id || header_->size < 0)
        throw Failure(Failure::corrupted);
    position_ = static_cast<std::int64_t>(Prefix::size + prefix.sealedHeaderSize);
}

std::optional<ByteView> Reader::nextChunk() {
    if (next_ < chunkCount(header())) {
        // The header used counter 0, so chunk 0 has counter 1.
        const ByteView chunk =
            readSealed(chunkLength(next_, header().size, chunkSize), next_ + 1, chunkAssociatedData(header(), next_));
        ++next_;
        return chunk;
    }
    std::array<std::uint8_t, 1> beyondTheEnd{};
    // A single byte after the last chunk shows that something was added. A text item comes here at
    // once.
    if (file_.readAt(position_, beyondTheEnd) != 0)
        throw Failure(Failure::corrupted);
    return std::nullopt;
}

void Reader::readChunks(const ChunkSink& body) {
    while (const std::optional<ByteView> chunk = nextChunk())
        body(*chunk);
}

ByteView Reader::readSealed(std::size_t plainLength, std::uint64_t counter, std::string_view associatedData) {
    // The header's length is the item's own word, so its buffer grows only with the bytes that arrive. A chunk is
    // small, and its buffer is used again.
    if (counter == 0) {
        sealed_ = file_.readUpTo(plainLength + tagSize);
    } else {
        sealed_.resize(plainLength + tagSize);
        // Shrinks to what arrived, so that the test below sees a chunk cut short.
        sealed_.resize(file_.readAt(position_, sealed_));
        position_ += std::ssize(sealed_);
    }
    if (sealed_.size() < plainLength + tagSize)
        throw Failure(Failure::corrupted);
    plain_.resize(plainLength);
    if (!crypto::open(cipher, key_, chunkNonce(counter), asBytes(associatedData), sealed_, plain_))
        throw Failure(Failure::corrupted);
    return plain_;
}

} // namespace wrenly::InboxCrypto
