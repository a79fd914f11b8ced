#pragma once

#include "core/support/Files.h"
#include "tests/desktop/harness/ChildProcess.h"

#include <memory>

namespace wrenly {

/// Two instances of a real sync client on this machine that keep one folder in step between two copies, over loopback
/// alone: no discovery, relays or port mapping.
class SyncPair {
public:
    /// Shares the folder at `first`, whose contents `second` receives.
    SyncPair(const Path& home, const Path& first, const Path& second);
    ~SyncPair();

    SyncPair(const SyncPair&) = delete;
    SyncPair& operator=(const SyncPair&) = delete;

    /// Both ends stop talking to each other, or talk again.
    void goOffline();
    void goOnline();

    /// Has both ends look at their folders at once, and waits until they hold the same files, ignoring the client's
    /// own. Throws if they do not come to agree in time.
    void waitUntilInStep();

private:
    struct Instance;

    std::unique_ptr<Instance> first_;
    std::unique_ptr<Instance> second_;
};

} // namespace wrenly
