#pragma once

#include "app/platform/SessionMonitor.h"
#include "app/platform/linux/Bus.h"

#include <QDBusUnixFileDescriptor>

namespace wrenly {

/// Hears from logind of sleep, of the screen lock and of the switch to another user.
class LoginSession : public QObject {
public:
    using Report = std::function<void(SessionMonitor::Absence)>;

    /// Sleep is held off until `report` has returned.
    LoginSession(Report report, QObject* parent);

private:
    void attach();
    void delaySleep();
    void prepareForSleep(bool sleeping);
    void watchSession(const QString& path);

    Report report_;
    BusObject manager_;
    QDBusUnixFileDescriptor sleepDelay_;
    std::unique_ptr<QObject> sessionListeners_;
};

} // namespace wrenly
