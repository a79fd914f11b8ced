#include "app/platform/linux/Heap.h"

#include <malloc.h>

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
