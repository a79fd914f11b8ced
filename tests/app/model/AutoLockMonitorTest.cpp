/*
 * Runs one monitor on a fake clock through a list of stored settings, changing the setting while
 * it runs.
 */
#include "app/model/AutoLockMonitor.h"
#include "app/model/DefaultsKeys.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

TEST(AutoLockMonitorTest, EachCheckComparesTheIdleTimeWithTheCurrentSetting) {
    FakePlatform platform;
    AutoLockMonitor monitor(platform);
    int locks = 0;
    monitor.onLock = [&] { ++locks; };
    monitor.start();

    // An unset, zero, negative or non-numeric setting counts as 5 minutes, while the text "60"
    // counts as a number.
    const std::vector<std::pair<QVariant, std::chrono::milliseconds>> limits{{{}, 5min}, {1, 1min},     {0, 5min},
                                                                             {-3, 5min}, {"60", 60min}, {"soon", 5min}};
    for (const auto& [setting, limit] : limits) {
        SCOPED_TRACE(setting.toString().toStdString());
        locks = 0;
        platform.defaults().setValue(DefaultsKeys::autoLockMinutes, setting);
        // Checks come every 10 s. The one at 10 s sees 1 ms too little, none falls before 19 s,
        // and those at 20 s and 30 s both lock. Each pass takes 30 s, so the next starts in step.
        platform.session().idle = limit - 1ms;
        platform.scheduler().advance(10s);
        platform.session().idle = limit;
        platform.scheduler().advance(9s);
        EXPECT_EQ(locks, 0);
        platform.scheduler().advance(11s);
        EXPECT_EQ(locks, 2);
    }
}

} // namespace
} // namespace wrenly
