/*
 * Gives views of text as bytes and back without copying, and packs integers into byte vectors with
 * the highest byte first.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenly {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

// The view owns nothing, so the text must outlive it.
inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes toBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

// `bytes` must not view `target` itself, since the insertion may move what it points to.
inline void append(Bytes& target, ByteView bytes) {
    target.insert(target.end(), bytes.begin(), bytes.end());
}

inline bool startsWith(ByteView bytes, std::string_view prefix) {
    return asText(bytes).starts_with(prefix);
}

/// The number in the first `sizeof(T)` bytes, which must be there.
template <std::unsigned_integral T>
T readBigEndian(ByteView bytes) {
    // Each byte shifts the earlier ones up: 0x01, 0x02 read as 16 bits give 0x0102, or 258.
    T value = 0;
    for (const std::uint8_t byte : bytes.first(sizeof(T)))
        value = static_cast<T>(value << 8U | byte);
    return value;
}

template <std::unsigned_integral T>
void appendBigEndian(Bytes& target, T value) {
    // The test comes before the decrement, so `i` ends at 0 without wrapping: 258 in 16 bits
    // appends 0x01, then 0x02.
    for (std::size_t i = sizeof(T); i-- > 0;)
        target.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// Two lower-case digits a byte.
std::string toHex(ByteView bytes);

/// The standard alphabet, with padding.
std::string toBase64(ByteView bytes);
std::optional<Bytes> fromBase64(std::string_view text);

} // namespace wrenly
