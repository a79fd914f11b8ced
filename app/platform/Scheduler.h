#pragma once

#include "app/platform/Outcome.h"
#include "core/support/Date.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace wrenly {

/// A scheduled call. Destroying it cancels the call, and the call itself may do that.
class Timer {
public:
    virtual ~Timer() = default;
};

/// Time and threads. Unless an operation says otherwise, it is for the main thread and calls back on it.
class Scheduler {
public:
    using Task = std::function<void()>;
    enum class Priority { userInitiated, background };

    virtual ~Scheduler() = default;

    /// Safe on any thread.
    virtual Date now() const = 0;

    [[nodiscard]] virtual std::unique_ptr<Timer> after(std::chrono::milliseconds delay, Task task) = 0;
    [[nodiscard]] virtual std::unique_ptr<Timer> every(std::chrono::milliseconds interval, Task task) = 0;

    /// Queues a task for the main thread. Safe on any thread.
    virtual void post(Task task) = 0;

    /// Runs a task on another thread.
    virtual void start(Priority priority, Task task) = 0;

    /// Runs `work` on another thread, then `done` with its outcome on the main thread, if `context` still exists.
    /// `work` has to own what it uses.
    template <typename T = std::monostate, typename Work>
    void run(QObject* context, Work work, std::type_identity_t<Completion<T>> done,
             Priority priority = Priority::userInitiated) {
        start(priority, [this, context = QPointer(context), work = std::move(work), done = std::move(done)]() mutable {
            post([context, outcome = Outcome<T>::of(work), done = std::move(done)]() mutable {
                if (context && done)
                    done(std::move(outcome));
            });
        });
    }
};

} // namespace wrenly
