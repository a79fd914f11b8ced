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
    /// Both run on the main thread, and the process may be gone as soon as they return.
    struct Handlers {
        /// For a signal, after which the watcher ends the event loop, and for a logout, which may yet be called off.
        std::function<void()> prepare;

        /// For the loss of the display. Qt is being torn down by then, so it must not touch a window.
        std::function<void()> rescue;
    };

    explicit TerminationWatcher(Handlers handlers);
    ~TerminationWatcher() override;

private:
    void handleSignal();

    Handlers handlers_;
};

} // namespace wrenly
