#include "app/platform/WebArchive.h"

#include "app/platform/BinaryPlist.h"
#include "app/platform/Conversions.h"

#include <plist/plist.h>

#include <memory>
#include <utility>

namespace wrenly {
namespace {

/// The library descends into nested values on the stack. No page comes near this many, and the stack has room for them.
constexpr std::uint64_t maxNesting = 10'000;

/// How deeply the values could be nested at most, told without parsing them.
std::uint64_t nestingBound(const QByteArray& bytes) {
    constexpr qsizetype objectCountFromEnd = 24;
    if (bytes.startsWith("bplist") && bytes.size() >= objectCountFromEnd)
        return readBigEndian<std::uint64_t>(asBytes(bytes).last(objectCountFromEnd));
    return static_cast<std::uint64_t>(bytes.count("<array") + bytes.count("<dict"));
}

bool isSafeToParse(const QByteArray& bytes) {
    if (!std::in_range<std::uint32_t>(bytes.size()) || nestingBound(bytes) > maxNesting)
        return false;
    // Generous, because an honest archive also stores equal images only once.
    const std::uint64_t memory = 4 * bytes.size() + (32 << 20);
    return !bytes.startsWith("bplist") || binaryPlistFitsIn(asBytes(bytes), memory);
}

/// Null unless `dictionary` is one and holds a value of this type under the key.
plist_t member(plist_t dictionary, const char* key, plist_type type) {
    plist_t value = plist_get_node_type(dictionary) == PLIST_DICT ? plist_dict_get_item(dictionary, key) : nullptr;
    return plist_get_node_type(value) == type ? value : nullptr;
}

std::optional<QByteArray> bytesAt(plist_t dictionary, const char* key, plist_type type) {
    plist_t value = member(dictionary, key, type);
    if (value == nullptr)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* bytes = type == PLIST_DATA ? plist_get_data_ptr(value, &length) : plist_get_string_ptr(value, &length);
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

std::optional<QByteArray> dataOf(plist_t resource) {
    return bytesAt(resource, "WebResourceData", PLIST_DATA);
}

std::optional<QByteArray> urlOf(plist_t resource) {
    return bytesAt(resource, "WebResourceURL", PLIST_STRING);
}

} // namespace

std::optional<WebArchive> WebArchive::read(const QByteArray& bytes) {
    if (!isSafeToParse(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<std::uint32_t>(bytes.size()), &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);

    plist_t page = member(root, "WebMainResource", PLIST_DICT);
    plist_t resources = member(root, "WebSubresources", PLIST_ARRAY);
    const auto html = dataOf(page);
    if (!html || resources == nullptr)
        return std::nullopt;

    WebArchive archive{*html, QString::fromUtf8(urlOf(page).value_or(QByteArray()))};
    for (std::uint32_t i = 0; i < plist_array_get_size(resources); ++i) {
        plist_t resource = plist_array_get_item(resources, i);
        if (plist_get_node_type(resource) != PLIST_DICT)
            return std::nullopt;
        const auto url = urlOf(resource);
        const auto type = bytesAt(resource, "WebResourceMIMEType", PLIST_STRING);
        const auto data = dataOf(resource);
        if (url && type && data)
            archive.subresources.push_back({QString::fromUtf8(*url), QString::fromUtf8(*type), *data});
    }
    return archive;
}

} // namespace wrenly
