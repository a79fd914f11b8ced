#pragma once

#include "core/support/Files.h"

namespace wrenly {

/// A new empty folder, removed with all that it holds when the object goes away.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    /// Canonical.
    const Path& path() const { return path_; }
    Path operator/(const Path& relative) const { return path_ / relative; }

private:
    Path path_;
};

} // namespace wrenly
