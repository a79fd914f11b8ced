#pragma once

#include "app/platform/SessionMonitor.h"
#include "app/platform/linux/X11.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

namespace wrenly {

/// What the X server knows of the user: their last input, the screensaver and the display's power.
class X11Screen : public QAbstractNativeEventFilter {
public:
    using Report = std::function<void(SessionMonitor::Absence)>;

    /// Null without an X server that has the screensaver extension.
    static std::unique_ptr<X11Screen> open(Report report);

    X11Screen(X11Display display, int screensaverEvent, Report report);

    std::chrono::milliseconds idleTime() const;

    bool nativeEventFilter(const QByteArray& kind, void* event, qintptr* result) override;

private:
    void checkPower();

    X11Display display_;
    int screensaverEvent_;
    Report report_;
    QTimer powerCheck_;
    bool isAsleep_ = false;
};

} // namespace wrenly
