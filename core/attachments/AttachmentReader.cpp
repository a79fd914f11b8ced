/*
 * Opens an encrypted attachment and decrypts it chunk by chunk. The constructor checks the header
 * and takes from it the sizes on which the later arithmetic depends. `read` and `readChunks` hold
 * the lock and go through `chunk`, which finds, reads and opens one sealed chunk. It keeps the
 * plain bytes, so that small reads in a row within one chunk decrypt it once.
 */
#include "core/attachments/AttachmentReader.h"

#include "core/attachments/AttachmentFormat.h"
#include "core/support/Crypto.h"
#include "core/vault/VaultError.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace wrenly {

using namespace AttachmentFormat;

AttachmentReader::AttachmentReader(AttachmentMeta meta, const Path& url)
    : meta_(std::move(meta)), url_(url), file_(File::openForReading(url)), fileSize_(file_.size()) {
    readHeader();
}

void AttachmentReader::readHeader() {
    std::array<std::uint8_t, headerSize> bytes{};
    if (file_.readAt(0, bytes) < bytes.size() || !startsWith(bytes, magic))
        throw VaultError(VaultError::corrupted);

    chunkSize_ = readBigEndian<std::uint32_t>(ByteView(bytes).subspan(4));
    size_ = static_cast<std::int64_t>(readBigEndian<std::uint64_t>(ByteView(bytes).subspan(8)));
    if (size_ < 0 || chunkSize_ == 0 || chunkSize_ > maxChunkSize)
        throw VaultError(VaultError::corrupted);

    // If the length of the whole file is a 64-bit number, so is every position in it.
    count_ = chunkCount(size_, chunkSize_);
    // Dividing instead of multiplying keeps the test itself from overflowing. For a size near the
    // limit the quotient is 0, and `count_` is at least 1, so the file is refused.
    if (count_ > (std::numeric_limits<std::int64_t>::max() - headerSize - size_) / overhead)
        throw VaultError(VaultError::corrupted);
}

Bytes AttachmentReader::read(std::int64_t offset, std::int64_t length) {
    if (offset < 0 || offset >= size_ || length <= 0)
        return {};
    const std::int64_t end = offset + std::min(length, size_ - offset);

    const std::scoped_lock lock(lock_);
    return collect([&](Bytes& result) {
        // With chunks of 65,536 bytes, 10 bytes from offset 65,530 are the last 6 of chunk 0 and
        // the first 4 of chunk 1.
        for (std::int64_t position = offset; position < end;) {
            const ByteView rest = chunk(position / chunkSize_).subspan(position % chunkSize_);
            const auto taken = std::min<std::int64_t>(end - position, std::ssize(rest));
            append(result, rest.first(taken));
            position += taken;
        }
    });
}

Bytes AttachmentReader::readAll() {
    // Takes no lock here, because `readChunks` does and the mutex is not recursive.
    return collect([&](Bytes& result) { readChunks([&](ByteView bytes) { append(result, bytes); }); });
}

void AttachmentReader::readChunks(const ChunkSink& body) {
    const std::scoped_lock lock(lock_);
    for (std::int64_t index = 0; index < count_; ++index)
        body(chunk(index));
}

Bytes AttachmentReader::collect(const std::function<void(Bytes&)>& fill) const {
    Bytes result;
    try {
        fill(result);
    } catch (const std::bad_alloc&) {
        throw FileError("read", url_, EFBIG);
    }
    return result;
}

ByteView AttachmentReader::chunk(std::int64_t index) {
    if (cachedIndex_ == index)
        return cache_;

    const std::int64_t position = headerSize + index * (chunkSize_ + overhead);
    const std::int64_t length = chunkLength(index, size_, chunkSize_);
    // Tested before the buffer grows, so that a chunk the file is too short to hold costs no
    // memory.
    if (position + length + overhead > fileSize_)
        throw VaultError(VaultError::authenticationFailed);
    sealed_.resize(length + overhead);
    if (file_.readAt(position, sealed_) < sealed_.size())
        throw VaultError(VaultError::authenticationFailed);

    // From here on `cache_` loses the old chunk. If opening fails, an index still set would hand
    // out whatever is left there as that chunk.
    cachedIndex_.reset();
    cache_.resize(length);
    const ByteView sealed = sealed_;
    if (meta_.key.size() != crypto::keySize ||
        !crypto::open(crypto::Cipher::xChaCha20Poly1305, meta_.key, sealed.first(nonceSize),
                      asBytes(associatedData(meta_.id, index, count_, size_)), sealed.subspan(nonceSize), cache_))
        throw VaultError(VaultError::authenticationFailed);
    cachedIndex_ = index;
    return cache_;
}

} // namespace wrenly
