#pragma once

#include "core/attachments/AttachmentMeta.h"

/// The layout of an attachment's file, and the link by which a note refers to it.
namespace wrenly::AttachmentFormat {

inline constexpr std::string_view magic = "WRA1";
inline constexpr std::int64_t headerSize = 16;
inline constexpr std::int64_t nonceSize = 24;
inline constexpr std::int64_t tagSize = 16;

/// What each chunk adds to its plain bytes.
inline constexpr std::int64_t overhead = nonceSize + tagSize;

/// Files are written with the default; any size up to the maximum is read.
inline constexpr std::int64_t defaultChunkSize = 65'536;
inline constexpr std::int64_t maxChunkSize = 16'777'216;

/// Attaching more bytes than this at once asks the user first.
inline constexpr std::int64_t confirmAbove = 524'288'000;

/// At least 1: an empty attachment has one empty chunk.
std::int64_t chunkCount(std::int64_t size, std::int64_t chunkSize);

Bytes header(std::int64_t chunkSize, std::int64_t size);

/// What binds a chunk to its attachment, its position and the size in the header.
std::string associatedData(const Uuid& id, std::int64_t index, std::int64_t count, std::int64_t size);

/// The link to put into a note; an image link for an image.
std::string markdown(const AttachmentMeta& meta);

/// Every attachment that `text` mentions, in a link or not.
UuidSet references(std::string_view text);

} // namespace wrenly::AttachmentFormat
