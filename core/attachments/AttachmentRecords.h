#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "core/support/Files.h"
#include "core/vault/ItemKind.h"

namespace wrenly {

/// Named and placed like a record, though it is none and so has no label.
inline constexpr ItemKind attachmentFile{items::attachmentMeta.subfolder, ".att", {}};

/// Whether the file is the one that this record's key was made for. Only its first chunk is read, so the file may
/// still be cut short or damaged further on.
bool belongTogether(const AttachmentMeta& meta, const Path& file);

/// Whether the file opens with this record in full: the size that the record gives, and every chunk. Reads one chunk
/// at a time, and stops at the first that does not open.
bool opensInFull(const AttachmentMeta& meta, const Path& file);

/// Throws `json::Error`.
AttachmentMeta decodedRecord(const SecretBytes& plain);

} // namespace wrenly
