#pragma once

#include "core/support/Date.h"
#include "core/support/Secret.h"
#include "core/support/Uuid.h"

namespace wrenly {

/// The record of one attachment, which also holds the key to its file.
struct AttachmentMeta {
    Uuid id;
    std::string name; ///< May come from outside: it is a label, not a safe path.
    std::string type; ///< A MIME type.
    std::int64_t size = 0;
    Date created;
    SecretBytes key;

    bool isImage() const { return type.starts_with("image/"); }
    bool isVideo() const { return type.starts_with("video/"); }
    bool isAudio() const { return type.starts_with("audio/"); }
    bool isPDF() const { return type == "application/pdf"; }

    bool operator==(const AttachmentMeta&) const = default;
};

} // namespace wrenly
