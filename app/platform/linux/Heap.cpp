#include "app/platform/linux/Heap.h"

#include "app/platform/WipingFrees.h"

#include <malloc.h>

#include <cstring>

// A sanitizer brings an allocator of its own, whose blocks glibc does not know.
#if defined(__SANITIZE_ADDRESS__)
#define WRENLY_SANITIZED_HEAP
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WRENLY_SANITIZED_HEAP
#endif
#endif

#ifndef WRENLY_SANITIZED_HEAP

// glibc's own entry points, which the replacements below hand on to.
extern "C" {
void* __libc_malloc(std::size_t size);               // NOLINT(bugprone-reserved-identifier)
void* __libc_realloc(void* block, std::size_t size); // NOLINT(bugprone-reserved-identifier)
void __libc_free(void* block);                       // NOLINT(bugprone-reserved-identifier)
}

// The program's definitions of these come before glibc's for every library too, and hand on to them. All other
// allocation stays glibc's.
extern "C" {

void free(void* block) noexcept {
    if (block && wrenly::WipingFrees::isActive())
        explicit_bzero(block, malloc_usable_size(block));
    __libc_free(block);
}

void* realloc(void* block, std::size_t size) noexcept {
    if (!block || !wrenly::WipingFrees::isActive())
        return __libc_realloc(block, size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    // glibc would move a block without wiping where it was, so the block moves here. One that shrinks stays.
    const std::size_t held = malloc_usable_size(block);
    if (size <= held)
        return block;
    void* moved = __libc_malloc(size);
    if (moved) {
        std::memcpy(moved, block, held);
        free(block);
    }
    return moved;
}

} // extern "C"

#endif

namespace wrenly {

void returnLargeBlocksWhenFreed() {
    // By default glibc raises the size from which it maps a block of its own to that of each such block freed, up to
    // 32 MiB, and then keeps up to twice that unused in every thread's heap. After reads of large files on all cores,
    // that was hundreds of MiB for good. A fixed threshold also keeps the trimming of heaps at 128 KiB. A mapped block
    // costs fresh pages at each use, so the threshold lies above the texts of all but the longest notes.
    constexpr int threshold = 4 << 20;
    mallopt(M_MMAP_THRESHOLD, threshold);
}

} // namespace wrenly
