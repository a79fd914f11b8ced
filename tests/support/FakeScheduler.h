#pragma once

#include "app/platform/Scheduler.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace wrenly {

/// A clock that moves only when told to. Tasks run on real threads, and what they post runs in `settle()` or in the
/// event loop, whichever comes first.
class FakeScheduler : public Scheduler {
public:
    ~FakeScheduler() override;

    Date now() const override;
    std::unique_ptr<Timer> after(std::chrono::milliseconds delay, Task task) override;
    std::unique_ptr<Timer> every(std::chrono::milliseconds interval, Task task) override;
    void post(Task task) override;
    void start(Priority priority, Task task) override;

    /// Moves the clock on, firing the timers that fall due and settling after each.
    void advance(std::chrono::milliseconds time);

    /// Returns when every task that is not held has ended, and all that followed from it has run.
    void settle();

    /// Returns when every task that is not held has ended, and leaves what they posted to `settle()`.
    void join() { threads_.clear(); }

    /// Moves the clock on by `step` after each reading, as a real clock moves on between two reads.
    void tickOnEachRead(std::chrono::microseconds step) { step_ = step; }

    /// Keeps new tasks from starting until `release()`, which settles.
    void hold() { holding_ = true; }
    void release();
    std::size_t heldCount() const { return held_.size(); }

    /// Runs the oldest held task and settles. Tasks that follow from it are held in turn.
    void releaseOne();

    /// The same for the newest, of which there has to be one.
    void releaseNewest();

    /// Runs the oldest held task to its end, and leaves what it posted to `settle()`.
    void runOneUnsettled();

private:
    struct Alarm;
    struct Handle;

    std::unique_ptr<Timer> schedule(std::chrono::milliseconds delay, bool repeats, Task task);
    std::shared_ptr<Alarm> nextAlarm(Date until);
    bool runPosted();

    mutable std::atomic<Date> now_ = currentDate();
    std::atomic<std::chrono::microseconds> step_{};
    std::vector<std::weak_ptr<Alarm>> alarms_;
    bool holding_ = false;
    std::deque<Task> held_;
    std::mutex mutex_;
    std::deque<Task> posted_;
    QObject mainThread_;
    std::vector<std::jthread> threads_;
};

} // namespace wrenly
