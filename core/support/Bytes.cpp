/*
 * Writes bytes as hex or Base64 and reads Base64 back, through libsodium.
 */
#include "core/support/Bytes.h"

#include <sodium.h>

namespace wrenly {

std::string toHex(ByteView bytes) {
    std::string text(bytes.size() * 2, '\0');
    // libsodium's closing null lands on the string's own terminator, hence the `+ 1`.
    sodium_bin2hex(text.data(), text.size() + 1, bytes.data(), bytes.size());
    return text;
}

std::string toBase64(ByteView bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL) - 1, '\0');
    sodium_bin2base64(text.data(), text.size() + 1, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    return text;
}

std::optional<Bytes> fromBase64(std::string_view text) {
    Bytes bytes(text.size() / 4 * 3 + 3);
    std::size_t size = 0;
    // With no characters to ignore and no end pointer, a line break or trailing text fails the
    // whole call.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

} // namespace wrenly
