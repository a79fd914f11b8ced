#pragma once

#include "app/platform/Media.h"
#include "core/attachments/AttachmentReader.h"

namespace wrenly {

/// Feeds a player straight from an attachment's encrypted file, decrypting only the ranges that it asks for.
class EncryptedMediaSource : public ResourceLoader {
public:
    explicit EncryptedMediaSource(std::unique_ptr<AttachmentReader> reader);

    /// Names the attachment without saying anything about it but its type.
    const QString& url() const { return url_; }

    /// Responds in pieces of at most 1 MiB, and looks for a cancellation before each.
    void answer(LoadingRequest& request) override;

private:
    void send(const LoadingRequest::Data& wanted, const std::function<bool()>& isCancelled);

    std::unique_ptr<AttachmentReader> reader_;
    QString contentType_;
    QString url_;
};

} // namespace wrenly
