#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "core/attachments/Chunks.h"

#include <functional>
#include <mutex>

namespace wrenly {

/// Decrypts any part of one attachment without touching the rest. Safe on any thread.
///
/// A chunk that is missing, changed or out of place throws `authenticationFailed`; the others can still be read.
class AttachmentReader {
public:
    /// Throws `corrupted` for a file without a sound header.
    AttachmentReader(AttachmentMeta meta, const Path& url);

    const AttachmentMeta& meta() const { return meta_; }

    /// The plain size that the file claims. Only a successful read confirms it.
    std::int64_t size() const { return size_; }

    /// The range is cut at the end of the attachment. Both results grow only with the chunks that open, since a sparse
    /// file holds whatever size its header claims, and one that memory cannot hold throws the file's `FileError`.
    Bytes read(std::int64_t offset, std::int64_t length);
    Bytes readAll();

    /// Hands over the whole attachment, a chunk at a time. `body` must not use this reader.
    void readChunks(const ChunkSink& body);

private:
    void readHeader();

    /// Fills an empty result, and makes memory that runs out meanwhile the file's error.
    Bytes collect(const std::function<void(Bytes&)>& fill) const;

    /// Needs the lock, and is valid until the next call.
    ByteView chunk(std::int64_t index);

    const AttachmentMeta meta_;
    const Path url_;
    const File file_;
    const std::int64_t fileSize_;
    std::int64_t size_ = 0;
    std::int64_t chunkSize_ = 0;
    std::int64_t count_ = 0;

    std::mutex lock_;
    Bytes sealed_;
    SecretBytes cache_;
    std::optional<std::int64_t> cachedIndex_;
};

} // namespace wrenly
