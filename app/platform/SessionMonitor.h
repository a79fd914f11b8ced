#pragma once

#include <QObject>

#include <chrono>

namespace wrenly {

/// Tells whether the user is there, and whether they are in this program.
class SessionMonitor : public QObject {
    Q_OBJECT

public:
    enum class Absence { sleep, displaySleep, userSwitch, screenLock, screensaver };

    virtual std::chrono::milliseconds idleTime() const = 0;

    /// Whether one of the program's windows, menus or dialogs has the keyboard.
    virtual bool isApplicationActive() const = 0;

signals:
    /// The machine does not go to sleep before the handlers have returned.
    void userDidLeave(wrenly::SessionMonitor::Absence reason);

    void applicationActiveDidChange(bool active);
};

} // namespace wrenly
