#include "core/attachments/PhotoMetadata.h"

#include <algorithm>
#include <array>

namespace wrenly::PhotoMetadata {
namespace {

constexpr std::string_view jpegType = "image/jpeg";
constexpr std::string_view pngType = "image/png";

/// A buffer with room for all of `image`, holding the signature that was taken off its front.
Bytes startOutput(ByteView& image, std::size_t signatureSize) {
    Bytes output;
    output.reserve(image.size());
    append(output, image.first(signatureSize));
    image = image.subspan(signatureSize);
    return output;
}

/// A segment is 0xFF, a marker, a length that counts itself, and the contents. The pixels follow the last one.
std::optional<Bytes> stripJPEG(ByteView rest) {
    constexpr std::string_view startOfImage = "\xFF\xD8";
    constexpr std::uint8_t startOfScan = 0xDA;
    constexpr std::uint8_t exifOrXmp = 0xE1;
    constexpr std::uint8_t iptc = 0xED;
    constexpr std::uint8_t comment = 0xFE;

    if (!startsWith(rest, startOfImage))
        return std::nullopt;
    Bytes output = startOutput(rest, startOfImage.size());
    while (rest.size() >= 4 && rest[0] == 0xFF) {
        const std::uint8_t marker = rest[1];
        if (marker == startOfScan) {
            append(output, rest);
            return output;
        }
        const std::size_t length = readBigEndian<std::uint16_t>(rest.subspan(2));
        if (length < 2 || length > rest.size() - 2)
            break;
        if (marker != exifOrXmp && marker != iptc && marker != comment)
            append(output, rest.first(2 + length));
        rest = rest.subspan(2 + length);
    }
    return std::nullopt;
}

/// A chunk is a length, a type, that much data, and a checksum.
std::optional<Bytes> stripPNG(ByteView rest) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t framing = 12;
    constexpr std::array<std::string_view, 5> metadata{"eXIf", "tEXt", "zTXt", "iTXt", "tIME"};

    if (!startsWith(rest, signature))
        return std::nullopt;
    Bytes output = startOutput(rest, signature.size());
    while (rest.size() >= framing) {
        const std::size_t length = readBigEndian<std::uint32_t>(rest);
        if (length > rest.size() - framing)
            break;
        const std::string_view type = asText(rest.subspan(4, 4));
        if (std::find(metadata.begin(), metadata.end(), type) == metadata.end())
            append(output, rest.first(framing + length));
        if (type == "IEND")
            return output;
        rest = rest.subspan(framing + length);
    }
    return std::nullopt;
}

} // namespace

bool canStrip(std::string_view type) {
    return type == jpegType || type == pngType;
}

std::optional<Bytes> strip(ByteView data, std::string_view type) {
    if (type == jpegType)
        return stripJPEG(data);
    if (type == pngType)
        return stripPNG(data);
    return std::nullopt;
}

} // namespace wrenly::PhotoMetadata
