/*
 * Does the arithmetic for cutting data into chunks, and feeds chunks from memory or from a file to
 * a sink. Both loops take their cuts from `countChunks` and `chunkLength`, as the readers do, so
 * the two sides agree.
 */
#include "core/attachments/Chunks.h"

#include "core/support/Secret.h"
#include "core/support/TemporaryNames.h"

#include <algorithm>

namespace wrenly {

std::int64_t countChunks(std::int64_t size, std::int64_t chunkSize) {
    // Rounds up without adding to `size`, which could overflow. With chunks of 65,536 bytes, sizes
    // 0 and 65,536 give 1, and 65,537 gives 2, the last of 1 byte.
    return size <= chunkSize ? 1 : (size - 1) / chunkSize + 1;
}

std::int64_t chunkLength(std::int64_t index, std::int64_t size, std::int64_t chunkSize) {
    return std::min(chunkSize, size - index * chunkSize);
}

std::string chunkBinding(std::string_view label, const Uuid& id, std::int64_t index, std::int64_t count,
                         std::int64_t size) {
    return std::string(label) + id.upper() + ':' + std::to_string(index) + '/' + std::to_string(count) + ':' +
           std::to_string(size);
}

void splitIntoChunks(ByteView bytes, std::int64_t chunkSize, const ChunkSink& sink) {
    const std::int64_t size = std::ssize(bytes);
    for (std::int64_t index = 0; index < countChunks(size, chunkSize); ++index)
        sink(bytes.subspan(index * chunkSize, chunkLength(index, size, chunkSize)));
}

void readInChunks(File& file, std::int64_t size, std::int64_t chunkSize, const ChunkSink& sink) {
    SecretBytes chunk;
    for (std::int64_t index = 0; index < countChunks(size, chunkSize); ++index) {
        chunk.resize(chunkLength(index, size, chunkSize));
        // Stops without an error, so the caller has to notice the missing chunks, as the inbox
        // writer's `finish` does.
        if (file.read(chunk) < chunk.size())
            return;
        sink(chunk);
    }
}

Path temporaryPathFor(const Path& destination) {
    return destination.parent_path() / temporaryNames::forFile(destination.filename().string());
}

} // namespace wrenly
