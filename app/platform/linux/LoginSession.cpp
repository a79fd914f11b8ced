/*
 * Finds the user's session at logind and reports when it is locked, left for another or about to
 * sleep. attach looks the session up, watchSession listens to it, and delaySleep takes a lock that
 * lasts as long as the descriptor in sleepDelay_ is open. All this is repeated when logind
 * registers on the bus anew.
 */
#include "app/platform/linux/LoginSession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusServiceWatcher>

namespace wrenly {

using Absence = SessionMonitor::Absence;

LoginSession::LoginSession(Report report, QObject* parent)
    : QObject(parent),
      report_(std::move(report)), manager_{QDBusConnection::systemBus(), "org.freedesktop.login1",
                                           "/org/freedesktop/login1", "org.freedesktop.login1.Manager"} {
    auto* watcher =
        new QDBusServiceWatcher(manager_.service, manager_.bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &LoginSession::attach);
    manager_.listen("PrepareForSleep", this,
                    [this](const QDBusMessage& signal) { prepareForSleep(argument<bool>(signal)); });
    attach();
}

void LoginSession::attach() {
    const auto watch = [this](const QDBusMessage& reply) {
        if (!isError(reply))
            watchSession(argument<QDBusObjectPath>(reply).path());
        // Sleep concerns the whole machine, so it is delayed even if no session was found.
        delaySleep();
    };
    const auto pid = static_cast<uint>(QCoreApplication::applicationPid());
    manager_.call("GetSessionByPID", {pid}, this, [this, watch](const QDBusMessage& reply) {
        // A program that the user's service manager started is in no session; "auto" is then their graphical one.
        if (isError(reply))
            manager_.call("GetSession", {"auto"}, this, watch);
        else
            watch(reply);
    });
}

void LoginSession::watchSession(const QString& path) {
    // Replacing the object ends the connections of an earlier attach, which would report
    // everything twice.
    sessionListeners_ = std::make_unique<QObject>();

    const BusObject session{manager_.bus, manager_.service, path, "org.freedesktop.login1.Session"};
    session.listen("Lock", sessionListeners_.get(), [this](const QDBusMessage&) { report_(Absence::screenLock); });

    const BusObject properties{manager_.bus, manager_.service, path, "org.freedesktop.DBus.Properties"};
    properties.listen("PropertiesChanged", sessionListeners_.get(), [this](const QDBusMessage& signal) {
        // The signal carries only what has changed, so the defaults stand for "nothing to report":
        // a map with just "Active" as false reports a user switch and no lock.
        const auto changed = qdbus_cast<QVariantMap>(signal.arguments().value(1));
        if (changed.value("LockedHint", false).toBool())
            report_(Absence::screenLock);
        if (!changed.value("Active", true).toBool())
            report_(Absence::userSwitch);
    });
}

void LoginSession::delaySleep() {
    manager_.call("Inhibit", {"sleep", "WrenlyNotes", "Locking the vault", "delay"}, this,
                  [this](const QDBusMessage& reply) { sleepDelay_ = argument<QDBusUnixFileDescriptor>(reply); });
}

void LoginSession::prepareForSleep(bool sleeping) {
    if (sleeping) {
        report_(Absence::sleep);
        // Closing the descriptor lets the machine sleep, so it must come after the report.
        sleepDelay_ = {};
    } else {
        // The lock was given up before sleep, and the next sleep needs a new one.
        delaySleep();
    }
}

} // namespace wrenly
