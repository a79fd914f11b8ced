#pragma once

#include "core/support/Files.h"
#include "core/support/Uuid.h"

#include <functional>

// Attachments and inbox items are cut alike: into full chunks and a last one, which is empty only if the whole is.
namespace wrenly {

/// Takes the chunks in order. The bytes are valid only during the call.
using ChunkSink = std::function<void(ByteView)>;

std::int64_t countChunks(std::int64_t size, std::int64_t chunkSize);
std::int64_t chunkLength(std::int64_t index, std::int64_t size, std::int64_t chunkSize);

/// The associated data of a chunk, with which it opens in no other position and no other file.
std::string chunkBinding(std::string_view label, const Uuid& id, std::int64_t index, std::int64_t count,
                         std::int64_t size);

void splitIntoChunks(ByteView bytes, std::int64_t chunkSize, const ChunkSink& sink);

/// Reads the next `size` bytes of `file`. If it ends sooner, `sink` gets too few chunks, but never a short one.
void readInChunks(File& file, std::int64_t size, std::int64_t chunkSize, const ChunkSink& sink);

/// A hidden name for a chunked file while it is being written: a dot, its own name, a random part and ".tmp". Each
/// writer has one of its own, so that two that store one id at once never take each other's file.
Path temporaryPathFor(const Path& destination);

} // namespace wrenly
