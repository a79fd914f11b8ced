#pragma once

#include "app/platform/Scheduler.h"

#include <QObject>

namespace wrenly {

class Platform;
class UserDefaults;

/// Asks for a lock when the user leaves the machine, or has not touched it for the chosen number of minutes.
class AutoLockMonitor : public QObject {
public:
    /// The setting, or its default where none or nonsense is stored.
    static int minutes(const UserDefaults& defaults);

    explicit AutoLockMonitor(Platform& platform) : platform_(platform) {}

    /// Called whether or not anything is open, and again at every check while the machine stays idle.
    std::function<void()> onLock;

    /// To be called once.
    void start();
    void checkIdle();

private:
    void requestLock() const;

    Platform& platform_;
    std::unique_ptr<Timer> timer_;
};

} // namespace wrenly
