/*
 * Builds an inbox item sealed to the recipient's public key. The constructor seals the header and
 * starts the hidden file, `append` seals and writes one chunk at a time, and `finish` commits only
 * if the chunks fit the header. The `write` functions run this sequence for a text, for bytes in
 * memory and for a file.
 */
#include "core/attachments/InboxFormat.h"
#include "core/vault/VaultError.h"

namespace wrenly::InboxCrypto {
namespace {

void createInbox(const Path& folder) {
    try {
        createFolder(folder);
    } catch (const FileError& error) {
        if (error.isMissing())
            throw VaultError(VaultError::notAVault);
        throw;
    }
}

Header fileHeader(std::string_view name, std::string_view type, std::int64_t size) {
    return {Uuid::random(), Header::fileKind, name, type, size, currentDate(), std::nullopt};
}

} // namespace

Writer::Writer(ByteView recipient, Header header, const Path& folder)
    : header_(std::move(header)), destination_(folder / fileName(header_.id)) {
    // A new pair for each item gives each its own key, so counters can start at 0 again. Only the
    // public half is written.
    const KeyPair ephemeral = newKeyPair();
    key_ = itemKey(crypto::x25519SharedSecret(ephemeral.secret, recipient), ephemeral.publicKey, recipient);

    // Sealed before the prefix is built, which holds the sealed length. The limit includes the
    // 16-byte tag, so the JSON has at most 16,777,199 bytes; a longer one throws before a folder
    // or file is made.
    seal(asBytes(encodeHeader(header_)), 0, headerAssociatedData(header_.id));
    if (sealed_.size() > maxSealedHeaderSize)
        throw Failure(Failure::sizeMismatch);
    Bytes start = Prefix{keyID(recipient), ephemeral.publicKey, header_.id, sealed_.size()}.encode();
    wrenly::append(start, sealed_);

    createInbox(folder);
    file_.emplace(destination_, temporaryPathFor(destination_));
    file_->write(start);
}

void Writer::append(ByteView chunk) {
    if (index_ >= chunkCount(header_))
        throw Failure(Failure::sizeMismatch);
    seal(chunk, index_ + 1, chunkAssociatedData(header_, index_));
    file_->write(sealed_);
    ++index_;
    written_ += std::ssize(chunk);
}

void Writer::finish() {
    // A text item is not held to `size`, as its text is in the header.
    if (index_ != chunkCount(header_) || (written_ != header_.size && header_.kind != Header::textKind)) {
        abandon();
        throw Failure(Failure::sizeMismatch);
    }
    file_->commit();
}

void Writer::abandon() noexcept {
    file_->abandon();
}

void Writer::seal(ByteView plain, std::uint64_t counter, std::string_view associatedData) {
    sealed_.resize(plain.size() + tagSize);
    crypto::seal(cipher, key_, chunkNonce(counter), asBytes(associatedData), plain, sealed_);
}

Path write(std::string_view text, std::string_view name, ByteView recipient, const Path& folder) {
    Writer writer(recipient,
                  {Uuid::random(), Header::textKind, name, "text/plain", 0, currentDate(), std::string(text)}, folder);
    writer.finish();
    return writer.destination();
}

Path write(ByteView data, std::string_view name, std::string_view type, ByteView recipient, const Path& folder) {
    Writer writer(recipient, fileHeader(name, type, std::ssize(data)), folder);
    splitIntoChunks(data, chunkSize, [&](ByteView chunk) { writer.append(chunk); });
    writer.finish();
    return writer.destination();
}

Path write(const Path& file, const std::optional<std::string>& name, std::string_view type, ByteView recipient,
           const Path& folder) {
    File source = File::openForReading(file);
    // The size is asked once. If a file of 100,000 bytes shrinks to 70,000 meanwhile, only its
    // first chunk arrives, and `finish` throws with 1 chunk of 2; bytes added at its end are left
    // out.
    Writer writer(recipient, fileHeader(name.value_or(file.filename().string()), type, source.size()), folder);
    readInChunks(source, writer.header().size, chunkSize, [&](ByteView chunk) { writer.append(chunk); });
    writer.finish();
    return writer.destination();
}

} // namespace wrenly::InboxCrypto
