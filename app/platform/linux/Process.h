#pragma once

#include <QObject>

#include <functional>

namespace wrenly {

/// Keeps a crash from writing keys and decrypted notes to disk. To be called first of all.
void disableCoreDumps();

/// Gives the program its say before it is ended from outside: by SIGTERM, SIGINT or SIGHUP, by logging out, or by the
/// loss of its display. There can be one at a time, made after the application object.
class TerminationWatcher : public QObject {
public:
    /// `prepare` runs on the main thread, maybe more than once, and the process may be gone as soon as it returns.
    /// After a signal the watcher ends the event loop itself.
    explicit TerminationWatcher(std::function<void()> prepare);
    ~TerminationWatcher() override;

private:
    void handleSignal();

    std::function<void()> prepare_;
};

} // namespace wrenly
