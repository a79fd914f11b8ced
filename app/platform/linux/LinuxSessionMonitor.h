#pragma once

#include "app/platform/SessionMonitor.h"

#include <memory>

namespace wrenly {

class X11Screen;

/// Gathers what logind, the desktop's screensaver and the X server tell. Without an X server, only input to this
/// program counts against the idle time.
class LinuxSessionMonitor : public SessionMonitor {
public:
    LinuxSessionMonitor();
    ~LinuxSessionMonitor() override;

    std::chrono::milliseconds idleTime() const override;
    bool isApplicationActive() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchBuses();

    std::unique_ptr<X11Screen> screen_;
    std::chrono::steady_clock::time_point lastInput_ = std::chrono::steady_clock::now();
};

} // namespace wrenly
