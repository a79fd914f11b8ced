#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "core/support/Files.h"

namespace wrenly {

/// Encrypts one attachment into a hidden file, which is removed unless `commit()` gives it its name.
class AttachmentWriter {
public:
    AttachmentWriter(AttachmentMeta meta, const Path& destination);

    /// Every chunk but the last has `AttachmentFormat::defaultChunkSize` bytes. One too many throws `corrupted`.
    void append(ByteView chunk);

    /// The share of the chunks that has been written.
    double fractionDone() const { return static_cast<double>(index_) / static_cast<double>(count_); }

    /// Makes the hidden file durable. Throws `corrupted` while a chunk is missing.
    void finish();
    void commit() { file_.commit(); }
    bool commitUnlessTaken() { return file_.commitUnlessTaken(); }

private:
    const AttachmentMeta meta_;
    const std::int64_t count_;
    std::int64_t index_ = 0;
    Bytes sealed_;
    PendingFile file_;
};

} // namespace wrenly
