#pragma once

#include "core/support/Bytes.h"

/// Copies an image without the parts that tell where, when and with what it was taken. No pixel is decoded.
namespace wrenly::PhotoMetadata {

/// Stripping holds the whole image in memory, so callers store a larger one as it is.
inline constexpr std::int64_t maxSize = 209'715'199;

/// True for exactly "image/jpeg" and "image/png".
bool canStrip(std::string_view type);

/// None for any other type, and for bytes that are not laid out as their type says.
std::optional<Bytes> strip(ByteView data, std::string_view type);

} // namespace wrenly::PhotoMetadata
