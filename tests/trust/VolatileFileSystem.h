#pragma once

#include "tests/support/FailingFileSystem.h"

#include <map>
#include <memory>

namespace wrenly::trust {

/// A disk that keeps no more than it has to: a file's bytes as of its last sync, and a folder's names as of its own.
class VolatileFileSystem : public FailingFileSystem {
public:
    /// What lies below `root` now counts as synced.
    explicit VolatileFileSystem(Path root);

    /// From the call with this number on, none reaches the disk.
    void cutPowerAt(int number);

    /// A journal may store a change of names unasked, before the bytes that they lead to.
    enum Names { syncedNames, latestNames };

    /// Leaves below the root only what outlasts the power cut, and brings the power back.
    void restart(Names names);

    int open(int folder, const char* path, int flags) override;
    int mkdir(const char* path) override;
    int fsync(int file) override;

private:
    struct Node {
        bool isFolder = false;
        std::string bytes;
        std::map<std::string, std::shared_ptr<Node>> names;
    };

    std::shared_ptr<Node>& nodeAt(const Path& path);
    void adopt(const Path& path);
    void keep(const Path& path);
    static void restore(const Node& node, const Path& path);

    Path root_;
    std::map<ino_t, std::shared_ptr<Node>> nodes_;
};

} // namespace wrenly::trust
