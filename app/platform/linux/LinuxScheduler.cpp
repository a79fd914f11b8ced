#include "app/platform/linux/LinuxScheduler.h"

#include "core/support/Secret.h"

#include <QBasicTimer>

#include <sys/resource.h>
#include <unistd.h>

namespace wrenly {
namespace {

/// Many tasks only wait, for the keyring or a slow disk, and must not keep an unlock waiting on a small machine.
constexpr int userInitiatedThreads = 16;
constexpr int backgroundNiceness = 10;

class EventLoopTimer : public Timer, private QObject {
public:
    EventLoopTimer(std::chrono::milliseconds interval, bool repeats, Scheduler::Task task)
        : repeats_(repeats), task_(std::move(task)) {
        timer_.start(static_cast<int>(interval.count()), Qt::PreciseTimer, this);
    }

private:
    void timerEvent(QTimerEvent*) override {
        if (!repeats_)
            timer_.stop();
        // A copy, because the task may destroy this object.
        const Scheduler::Task task = task_;
        task();
    }

    bool repeats_;
    Scheduler::Task task_;
    QBasicTimer timer_;
};

} // namespace

LinuxScheduler::LinuxScheduler() {
    userInitiated_.setMaxThreadCount(userInitiatedThreads);
}

std::unique_ptr<Timer> LinuxScheduler::after(std::chrono::milliseconds delay, Task task) {
    return std::make_unique<EventLoopTimer>(delay, false, std::move(task));
}

std::unique_ptr<Timer> LinuxScheduler::every(std::chrono::milliseconds interval, Task task) {
    return std::make_unique<EventLoopTimer>(interval, true, std::move(task));
}

void LinuxScheduler::post(Task task) {
    QMetaObject::invokeMethod(&mainThread_, std::move(task), Qt::QueuedConnection);
}

void LinuxScheduler::start(Priority priority, Task task) {
    // Tasks decrypt, and the libraries leave keys and plain text in frames of their own that the next task of the
    // thread may never reach, for as long as the pool keeps the thread.
    if (priority == Priority::userInitiated) {
        userInitiated_.start([task = std::move(task)] {
            const StackWiper wiper;
            task();
        });
        return;
    }
    background_.start([task = std::move(task)] {
        const StackWiper wiper;
        // A thread cannot get its priority back, hence a pool of its own.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), backgroundNiceness);
        task();
    });
}

} // namespace wrenly
