#include "core/support/Secret.h"

#include <sodium.h>

#include <array>

namespace wrenly {

void wipe(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

[[gnu::noinline]] void wipeStackBelowCaller() {
    std::array<std::uint8_t, 64 * 1024> frames; // NOLINT(cppcoreguidelines-pro-type-member-init): wiped at once
    sodium_memzero(frames.data(), frames.size());
}

} // namespace wrenly
