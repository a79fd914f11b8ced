#pragma once

#include "app/platform/Scheduler.h"

#include <QThreadPool>

namespace wrenly {

/// Timers on the monotonic clock, so that setting the time delays no save. The destructor waits for the tasks that
/// have been started, and drops what they post.
class LinuxScheduler : public Scheduler {
public:
    LinuxScheduler();

    Date now() const override { return currentDate(); }
    std::unique_ptr<Timer> after(std::chrono::milliseconds delay, Task task) override;
    std::unique_ptr<Timer> every(std::chrono::milliseconds interval, Task task) override;
    void post(Task task) override;
    void start(Priority priority, Task task) override;

private:
    QObject mainThread_; ///< Outlives the pools, whose tasks post to it.
    QThreadPool userInitiated_;
    QThreadPool background_;
};

} // namespace wrenly
