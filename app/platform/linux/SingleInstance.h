#pragma once

#include "app/platform/Outcome.h"

#include <QMimeData>

#include <memory>

// One instance of the program runs for a user, under a name on the session bus. Later ones hand it their requests.
namespace wrenly {

/// The running instance's end. Requests arrive through the event loop.
class SingleInstance {
public:
    struct Handlers {
        std::function<void()> show;
        std::function<void(const QMimeData& pasteboard, Completion<> done)> save;
    };

    /// Null if another instance is running. Without a bus there is no telling, and the claim succeeds.
    static std::unique_ptr<SingleInstance> claim();

    ~SingleInstance();

    /// To be called before the event loop runs.
    void serve(Handlers handlers);

private:
    class Endpoint;

    SingleInstance();

    std::unique_ptr<Endpoint> endpoint_;
};

/// The other end. It needs an application object but no display. Its requests wait for the answer, and throw
/// `ShownError` with a message for the user, or an error of the bus.
namespace RunningInstance {

bool exists();

/// Starts the program on its own and waits until it takes requests. False if it cannot run or be reached here.
bool start();

void show();

/// True once the contents are on disk. False if the instance has quit, or is quitting, and never saw them.
bool save(const QMimeData& pasteboard);

} // namespace RunningInstance
} // namespace wrenly
