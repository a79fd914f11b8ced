/*
 * Turns the session's userDidLeave signal and a regular check of the idle time into calls of
 * onLock, reading the setting anew at each check so that a change needs no restart.
 */
#include "app/model/AutoLockMonitor.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"
#include "app/platform/UserDefaults.h"

namespace wrenly {
namespace {

constexpr std::chrono::seconds checkInterval{10};
constexpr int defaultMinutes = 5;

} // namespace

int AutoLockMonitor::minutes(const UserDefaults& defaults) {
    const int stored = defaults.value(DefaultsKeys::autoLockMinutes).toInt();
    // toInt gives 0 for a missing or unreadable value, so that, 0 and -3 all become 5.
    return stored >= 1 ? stored : defaultMinutes;
}

void AutoLockMonitor::start() {
    connect(&platform_.session(), &SessionMonitor::userDidLeave, this, &AutoLockMonitor::requestLock);
    timer_ = platform_.scheduler().every(checkInterval, [this] { checkIdle(); });
}

void AutoLockMonitor::checkIdle() {
    if (platform_.session().idleTime() >= std::chrono::minutes(minutes(platform_.defaults())))
        requestLock();
}

void AutoLockMonitor::requestLock() const {
    if (onLock)
        onLock();
}

} // namespace wrenly
