#pragma once

#include <atomic>

namespace wrenly {

/// How the main thread asks a background job to stop.
class CancelToken {
public:
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    std::atomic<bool> cancelled_ = false;
};

} // namespace wrenly
