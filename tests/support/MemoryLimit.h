#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WRENLY_ADDRESS_SANITIZER
#endif
#endif

namespace wrenly {

/// Lets the address space grow by no more than `room` bytes while it lasts. The sanitizer's allocator ends the
/// program where memory runs out, so a test that needs this skips itself under WRENLY_ADDRESS_SANITIZER.
class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t room) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        getrlimit(RLIMIT_AS, &before_);
        rlimit limit = before_;
        limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + room;
        setrlimit(RLIMIT_AS, &limit);
    }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    ~MemoryLimit() { setrlimit(RLIMIT_AS, &before_); }

private:
    rlimit before_{};
};

} // namespace wrenly
