#include "app/platform/linux/Process.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <sys/resource.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>

namespace wrenly {
namespace {

constexpr std::array terminationSignals{SIGTERM, SIGINT, SIGHUP};

/// Carries signals to the event loop. It is never closed, since a handler may be running on any thread.
const int signalEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

const std::function<void()>* rescueAtExit = nullptr;

void noteSignal(int) {
    const int interruptedErrno = errno;
    eventfd_write(signalEvent, 1);
    errno = interruptedErrno;
}

/// Qt calls exit() when the display goes away. That destroys the thread's objects before any static one, so this runs
/// sooner than a handler given to atexit() would.
struct ExitGuard {
    ~ExitGuard() {
        if (rescueAtExit) {
            (*rescueAtExit)();
            std::_Exit(EXIT_FAILURE);
        }
    }
};

} // namespace

void disableCoreDumps() {
    const rlimit none{};
    setrlimit(RLIMIT_CORE, &none);

    // A dump that is piped to a crash reporter ignores the limit, so leave all memory out of it. Making the process
    // undumpable would do both, but the desktop portal refuses callers that it cannot inspect.
    std::ofstream("/proc/self/coredump_filter") << 0;
}

TerminationWatcher::TerminationWatcher(Handlers handlers) : handlers_(std::move(handlers)) {
    auto* notifier = new QSocketNotifier(signalEvent, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationWatcher::handleSignal);
    for (const int number : terminationSignals) {
        // A signal that was ignored from the start, as under nohup, stays so.
        if (std::signal(number, noteSignal) == SIG_IGN && number == SIGHUP)
            std::signal(number, SIG_IGN);
    }

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { handlers_.prepare(); });
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
        // Qt would have the next login pass an option that the command line does not know.
        manager.setRestartCommand({QCoreApplication::applicationFilePath()});
    });

    rescueAtExit = &handlers_.rescue;
    thread_local const ExitGuard guard;
}

TerminationWatcher::~TerminationWatcher() {
    rescueAtExit = nullptr;
}

void TerminationWatcher::handleSignal() {
    eventfd_t count = 0;
    eventfd_read(signalEvent, &count);
    handlers_.prepare();
    QCoreApplication::exit();
}

} // namespace wrenly
