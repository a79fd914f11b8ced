/*
 * Builds the header of an attachment's file, the text its chunks are bound to, and the links in
 * notes. Writer and reader must get the same header layout and binding, or chunks do not open;
 * `references` finds the links that `markdown` makes.
 */
#include "core/attachments/AttachmentFormat.h"

#include "core/attachments/Chunks.h"
#include "core/support/AttachmentLink.h"

#include <algorithm>

namespace wrenly::AttachmentFormat {
namespace {

constexpr std::string_view chunkLabel = "wrenlyapp.attachment.v1:";

} // namespace

std::int64_t chunkCount(std::int64_t size, std::int64_t chunkSize) {
    return countChunks(size, chunkSize);
}

Bytes header(std::int64_t chunkSize, std::int64_t size) {
    // 4 bytes of magic, 4 of chunk size and 8 of size make the 16 of `headerSize`; the reader
    // relies on these offsets.
    Bytes bytes = toBytes(asBytes(magic));
    appendBigEndian(bytes, static_cast<std::uint32_t>(chunkSize));
    appendBigEndian(bytes, static_cast<std::uint64_t>(size));
    return bytes;
}

std::string associatedData(const Uuid& id, std::int64_t index, std::int64_t count, std::int64_t size) {
    return chunkBinding(chunkLabel, id, index, count, size);
}

std::string markdown(const AttachmentMeta& meta) {
    std::string name = meta.name;
    // A bracket in the name could end the link's text early, so "a[1].png" becomes "a(1).png".
    std::replace(name.begin(), name.end(), '[', '(');
    std::replace(name.begin(), name.end(), ']', ')');
    return (meta.isImage() ? "![" : "[") + name + "](" + std::string(attachmentLinkPrefix) + meta.id.upper() + ')';
}

UuidSet references(std::string_view text) {
    UuidSet ids;
    for (auto at = text.find(attachmentLinkPrefix); at != text.npos; at = text.find(attachmentLinkPrefix, at)) {
        at += attachmentLinkPrefix.size();
        if (const auto id = Uuid::parse(text.substr(at, Uuid::textLength)))
            ids.insert(*id);
    }
    return ids;
}

} // namespace wrenly::AttachmentFormat
