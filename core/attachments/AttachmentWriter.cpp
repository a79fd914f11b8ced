/*
 * Writes the header and then each chunk as nonce, ciphertext and tag to a pending file. The calls
 * go in order: `append` for each chunk, `finish`, then a commit. The size in `meta_` fixes the
 * number of chunks from the start, so even an empty attachment needs one `append` of no bytes.
 */
#include "core/attachments/AttachmentWriter.h"

#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/Chunks.h"
#include "core/support/Crypto.h"
#include "core/vault/VaultError.h"

namespace wrenly {

using namespace AttachmentFormat;

AttachmentWriter::AttachmentWriter(AttachmentMeta meta, const Path& destination)
    : meta_(std::move(meta)), count_(chunkCount(meta_.size, defaultChunkSize)),
      file_(destination, temporaryPathFor(destination)) {
    file_.write(header(defaultChunkSize, meta_.size));
}

void AttachmentWriter::append(ByteView chunk) {
    if (index_ >= count_ || meta_.key.size() != crypto::keySize)
        throw VaultError(VaultError::corrupted);
    sealed_.resize(chunk.size() + overhead);
    const MutableByteView nonce = MutableByteView(sealed_).first(nonceSize);
    // All chunks share one key, so each needs a fresh nonce, stored in front for the reader.
    crypto::fillRandom(nonce);
    crypto::seal(crypto::Cipher::xChaCha20Poly1305, meta_.key, nonce,
                 asBytes(associatedData(meta_.id, index_, count_, meta_.size)), chunk,
                 MutableByteView(sealed_).subspan(nonceSize));
    file_.write(sealed_);
    ++index_;
}

void AttachmentWriter::finish() {
    if (index_ != count_)
        throw VaultError(VaultError::corrupted);
    file_.finish();
}

} // namespace wrenly
