/*
 * Runs timers, background tasks and posted tasks under a test's control. `start()` puts a task on
 * a thread or in the held queue, `post()` queues work for the main thread, and `settle()`
 * alternates between joining threads and running posted work until neither is left. `advance()`
 * steps the clock from one due timer to the next and settles after each.
 */
#include "tests/support/FakeScheduler.h"

#include <algorithm>
#include <utility>

namespace wrenly {

struct FakeScheduler::Alarm {
    Date due;
    std::optional<std::chrono::milliseconds> interval;
    Task task;
};

// Holds the only lasting reference to its alarm. Destroying the timer therefore cancels it, as
// `alarms_` keeps weak pointers.
struct FakeScheduler::Handle : Timer {
    std::shared_ptr<Alarm> alarm;
};

FakeScheduler::~FakeScheduler() = default;

Date FakeScheduler::now() const {
    Date time = now_;
    // Several threads may read at once. The exchange makes each reading and its step a single
    // move, so with a step set no two readings take the same one.
    while (!now_.compare_exchange_weak(time, time + step_.load())) {
    }
    return time;
}

std::unique_ptr<Timer> FakeScheduler::after(std::chrono::milliseconds delay, Task task) {
    return schedule(delay, false, std::move(task));
}

std::unique_ptr<Timer> FakeScheduler::every(std::chrono::milliseconds interval, Task task) {
    return schedule(interval, true, std::move(task));
}

std::unique_ptr<Timer> FakeScheduler::schedule(std::chrono::milliseconds delay, bool repeats, Task task) {
    auto handle = std::make_unique<Handle>();
    handle->alarm =
        std::make_shared<Alarm>(Alarm{now() + delay, repeats ? std::optional(delay) : std::nullopt, std::move(task)});
    std::erase_if(alarms_, [](const auto& alarm) { return alarm.expired(); });
    alarms_.push_back(handle->alarm);
    return handle;
}

std::shared_ptr<FakeScheduler::Alarm> FakeScheduler::nextAlarm(Date until) {
    std::shared_ptr<Alarm> next;
    // Of alarms due at the same time, the one scheduled first wins.
    for (const auto& each : alarms_)
        if (const auto alarm = each.lock(); alarm && alarm->due <= until && (!next || alarm->due < next->due))
            next = alarm;
    return next;
}

void FakeScheduler::advance(std::chrono::milliseconds time) {
    const Date end = now() + time;
    settle();
    // Searches afresh each time, since a task may add or cancel timers. With an interval of 10 ms,
    // advancing by 25 fires at 10 and 20 and ends at 25.
    while (const auto alarm = nextAlarm(end)) {
        now_ = alarm->due;
        // Set before the task runs, or the same alarm would be found again. One that does not
        // repeat moves out of reach.
        alarm->due = alarm->interval ? alarm->due + *alarm->interval : Date::max();
        alarm->task();
        settle();
    }
    now_ = end;
}

void FakeScheduler::post(Task task) {
    const std::scoped_lock lock(mutex_);
    posted_.push_back(std::move(task));
    // If `settle()` gets to the task first, this event finds the queue shorter or empty, which
    // does no harm.
    QMetaObject::invokeMethod(
        &mainThread_, [this] { runPosted(); }, Qt::QueuedConnection);
}

bool FakeScheduler::runPosted() {
    std::unique_lock lock(mutex_);
    if (posted_.empty())
        return false;
    const Task task = std::move(posted_.front());
    posted_.pop_front();
    // Unlocked first, because the task may itself call `post()`.
    lock.unlock();
    task();
    return true;
}

void FakeScheduler::start(Priority, Task task) {
    if (holding_)
        held_.push_back(std::move(task));
    else
        threads_.emplace_back(std::move(task));
}

void FakeScheduler::settle() {
    do
        threads_.clear();
    while (runPosted());
}

void FakeScheduler::releaseOne() {
    if (!held_.empty()) {
        threads_.emplace_back(std::move(held_.front()));
        held_.pop_front();
    }
    settle();
}

void FakeScheduler::runOneUnsettled() {
    if (!held_.empty()) {
        threads_.emplace_back(std::move(held_.front()));
        held_.pop_front();
    }
    join();
}

void FakeScheduler::releaseNewest() {
    std::rotate(held_.begin(), held_.end() - 1, held_.end());
    releaseOne();
}

void FakeScheduler::release() {
    // Cleared first, so that tasks which follow from the released ones start at once.
    holding_ = false;
    do
        releaseOne();
    while (!held_.empty());
}

} // namespace wrenly
