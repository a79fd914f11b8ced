/*
 * Models a disk that forgets what was not synced, by keeping a tree of nodes beside the real
 * files. An inode number leads to a node with the last synced state: bytes for a file, names and
 * child nodes for a folder. Calls change the real files at once, fsync copies their state into the
 * nodes, and restart rebuilds the real tree from them.
 */
#include "tests/trust/VolatileFileSystem.h"

#include "tests/support/Fixtures.h"

#include <fcntl.h>

namespace wrenly::trust {

namespace fs = std::filesystem;

VolatileFileSystem::VolatileFileSystem(Path root) : root_(std::move(root)) {
    adopt(root_);
}

void VolatileFileSystem::cutPowerAt(int number) {
    setRule([number](const Call& call) { return call.number >= number ? EIO : 0; });
}

void VolatileFileSystem::restart(Names names) {
    if (names == latestNames) {
        // Only folders are kept here, so a name can come back leading to a file without its
        // unsynced bytes.
        keep(root_);
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_directory())
                keep(entry);
        }
    }
    const std::shared_ptr<Node> root = nodeAt(root_);
    for (const Path& path : std::vector<Path>(fs::directory_iterator(root_), fs::directory_iterator()))
        fs::remove_all(path);
    restore(*root, root_);
    // The files were created again, so their inode numbers may differ and the nodes have to be
    // built anew.
    adopt(root_);
    heal();
}

int VolatileFileSystem::open(int folder, const char* path, int flags) {
    const int file = FailingFileSystem::open(folder, path, flags);
    // The node is replaced, not emptied, because a new file may get the inode number of a removed
    // one, whose node a folder's saved names may still hold.
    if (file >= 0 && (flags & O_WRONLY) != 0)
        nodeAt(handleOf(file)) = std::make_shared<Node>();
    return file;
}

int VolatileFileSystem::mkdir(const char* path) {
    const int result = FailingFileSystem::mkdir(path);
    if (result == 0)
        adopt(path);
    return result;
}

int VolatileFileSystem::fsync(int file) {
    const int result = FailingFileSystem::fsync(file);
    if (result == 0)
        keep(handleOf(file));
    return result;
}

std::shared_ptr<VolatileFileSystem::Node>& VolatileFileSystem::nodeAt(const Path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::logic_error("Nothing is at " + path.string());
    return nodes_[status.st_ino];
}

void VolatileFileSystem::adopt(const Path& path) {
    nodeAt(path) = std::make_shared<Node>();
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path))
            adopt(entry);
    }
    // This comes last, because a folder's names must point to the nodes that its children have
    // just been given.
    keep(path);
}

void VolatileFileSystem::keep(const Path& path) {
    Node& node = *nodeAt(path);
    node.isFolder = fs::is_directory(path);
    if (!node.isFolder) {
        node.bytes = contentsOf(path);
        return;
    }
    node.names.clear();
    for (const auto& entry : fs::directory_iterator(path))
        node.names[entry.path().filename()] = nodeAt(entry);
}

void VolatileFileSystem::restore(const Node& node, const Path& path) {
    if (!node.isFolder)
        return putFile(path, node.bytes);
    fs::create_directory(path);
    for (const auto& [name, child] : node.names)
        restore(*child, path / name);
}

} // namespace wrenly::trust
