#include "core/support/Secret.h"

#include <sodium.h>

#include <array>

namespace wrenly {

namespace {

/// The first call of a function in another library goes through the dynamic linker, which saves the caller's registers,
/// keys included, on the stack below the call, deeper than a wipe made by that call reaches. So the wiping makes its
/// first call as the library loads, before there is anything to hide.
[[maybe_unused]] const bool wipingIsBound = [] {
    std::uint8_t nothing = 0;
    sodium_memzero(&nothing, sizeof nothing);
    return true;
}();

} // namespace

void wipe(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

[[gnu::noinline]] void wipeStackBelowCaller() {
    std::array<std::uint8_t, 64 * 1024> frames; // NOLINT(cppcoreguidelines-pro-type-member-init): wiped at once
    sodium_memzero(frames.data(), frames.size());
}

} // namespace wrenly
