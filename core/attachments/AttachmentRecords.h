#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "core/support/Files.h"
#include "core/vault/ItemKind.h"

namespace wrenly {

/// Named and placed like a record, though it is none and so has no label.
inline constexpr ItemKind attachmentFile{items::attachmentMeta.subfolder, ".att", {}};

/// Whether the file is the one that this record's key was made for.
bool belongTogether(const AttachmentMeta& meta, const Path& file);

/// Throws `json::Error`.
AttachmentMeta decodedRecord(const SecretBytes& plain);

} // namespace wrenly
