#pragma once

#include "core/support/Bytes.h"

#include <memory>

namespace wrenly {

/// Zeroes memory in a way that the compiler may not leave out.
void wipe(void* data, std::size_t size);

/// Zeroes the stack below the caller's frame, 64 KiB of it. Calls that have returned leave there what they held, and
/// libraries keep keys and plain text in frames of their own, which no call of theirs wipes.
void wipeStackBelowCaller();

/// Wipes the stack below the frame that holds it when that frame ends, by a return or by an exception.
struct StackWiper {
    StackWiper() = default;
    StackWiper(const StackWiper&) = delete;
    StackWiper& operator=(const StackWiper&) = delete;
    ~StackWiper() { wipeStackBelowCaller(); }
};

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
