#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace wrenly {

/// Far longer than anything should take, even on a loaded machine.
inline constexpr std::chrono::seconds patience{60};

/// Whether the condition comes to hold in time.
[[nodiscard]] inline bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout = patience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// Throws if the condition does not come to hold. `what` ends the sentence "Waited in vain for ...".
inline void waitFor(const std::string& what, const std::function<bool()>& condition,
                    std::chrono::seconds timeout = patience) {
    if (!eventually(condition, timeout))
        throw std::runtime_error("Waited in vain for " + what + ".");
}

} // namespace wrenly
