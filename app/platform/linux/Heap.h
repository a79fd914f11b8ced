#pragma once

namespace wrenly {

/// Has the allocator give every large block back to the system as soon as it is freed. To be called at start-up.
void returnLargeBlocksWhenFreed();

} // namespace wrenly
