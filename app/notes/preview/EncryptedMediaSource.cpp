/*
 * Serves a media player's requests from an AttachmentReader. The constructor derives the content
 * type and URL from the reader's metadata, answer fills in the type and length, and send hands
 * over the decrypted bytes.
 */
#include "app/notes/preview/EncryptedMediaSource.h"

#include "app/platform/Conversions.h"
#include "app/platform/MimeTypes.h"
#include "core/support/Secret.h"

#include <QMimeDatabase>

#include <algorithm>

namespace wrenly {
namespace {

constexpr std::int64_t largestResponse = std::int64_t{1024} * 1024;

} // namespace

EncryptedMediaSource::EncryptedMediaSource(std::unique_ptr<AttachmentReader> reader) : reader_(std::move(reader)) {
    const QString type = toQString(reader_->meta().type);
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    contentType_ = known.isValid() ? known.name() : "public.movie";
    url_ = QString("%1://%2.%3")
               .arg(mediaScheme, toQString(reader_->meta().id), MimeTypes::preferredExtension(type).value_or("bin"));
}

void EncryptedMediaSource::answer(LoadingRequest& request) {
    if (request.contentInformationRequest)
        request.contentInformationRequest = {
            .contentType = contentType_, .contentLength = reader_->size(), .isByteRangeAccessSupported = true};
    try {
        if (request.dataRequest)
            send(*request.dataRequest, request.isCancelled);
    } catch (const std::exception&) {
        // A failed read is reported through the request and does not reach the caller; pieces sent
        // before it stay delivered.
        request.error = std::current_exception();
    }
}

void EncryptedMediaSource::send(const LoadingRequest::Data& wanted, const std::function<bool()>& isCancelled) {
    // A current offset of 0 counts as not set, and the requested offset is used.
    std::int64_t start = wanted.currentOffset != 0 ? wanted.currentOffset : wanted.requestedOffset;
    std::int64_t end = reader_->size();
    // Compared by subtraction, as offset plus length could overflow. With a size of 100 and offset
    // 40, a length of 50 ends at 90 and one of 80 at 100.
    if (wanted.requestedLength && wanted.requestedOffset < end - *wanted.requestedLength)
        end = wanted.requestedOffset + *wanted.requestedLength;

    while (start < end && !isCancelled()) {
        Bytes bytes = reader_->read(start, std::min(end - start, largestResponse));
        // Without progress the loop would never end.
        if (bytes.empty())
            return;
        wanted.respond(bytes);
        start += std::ssize(bytes);
        wipe(bytes.data(), bytes.size()); // The player has a copy of its own now.
    }
}

} // namespace wrenly
