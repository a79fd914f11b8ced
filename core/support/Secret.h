#pragma once

#include "core/support/Bytes.h"

#include <memory>

namespace wrenly {

/// Zeroes memory in a way that the compiler may not leave out.
void wipe(void* data, std::size_t size);

template <typename T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <typename U>
    explicit WipingAllocator(const WipingAllocator<U>&) {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* data, std::size_t count) {
        wipe(data, count * sizeof(T));
        std::allocator<T>().deallocate(data, count);
    }

    bool operator==(const WipingAllocator&) const = default;
};

/// Key material. Every buffer that has held it is wiped before it is given back.
using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

inline SecretBytes toSecret(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace wrenly
