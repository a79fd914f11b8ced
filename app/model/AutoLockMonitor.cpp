#include "app/model/AutoLockMonitor.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"
#include "app/platform/UserDefaults.h"

namespace wrenly {
namespace {

constexpr std::chrono::seconds checkInterval{10};

} // namespace

void AutoLockMonitor::start() {
    connect(&platform_.session(), &SessionMonitor::userDidLeave, this, &AutoLockMonitor::requestLock);
    timer_ = platform_.scheduler().every(checkInterval, [this] { checkIdle(); });
}

void AutoLockMonitor::checkIdle() {
    const int minutes = platform_.defaults().value(DefaultsKeys::autoLockMinutes).toInt();
    if (platform_.session().idleTime() >= std::chrono::minutes(minutes >= 1 ? minutes : defaultMinutes))
        requestLock();
}

void AutoLockMonitor::requestLock() const {
    if (onLock)
        onLock();
}

} // namespace wrenly
