#pragma once

namespace wrenly {

/// While one lives, every block that this thread frees, also by a `realloc` that moves it, is zeroed first, where the
/// desktop's layer can have the allocator do so (that of Linux does). Libraries free unwiped what they decoded, such as
/// a picture decoder the file's bytes, its rows and zlib's window, and the heap keeps it until the block is used again,
/// which may be never. Scopes nest.
class WipingFrees {
public:
    WipingFrees();
    ~WipingFrees();
    WipingFrees(const WipingFrees&) = delete;
    WipingFrees& operator=(const WipingFrees&) = delete;

    /// For the allocator, on every free. It allocates nothing and may be called before `main`.
    static bool isActive();

private:
    bool outer_;
};

} // namespace wrenly
