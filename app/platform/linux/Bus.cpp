/*
 * Makes D-Bus calls and subscribes to signals without blocking. A reply reaches its handler
 * through a watcher and a signal through a `Listener`; both are children of the caller's context,
 * so destroying the context ends the delivery.
 */
#include "app/platform/linux/Bus.h"

#include <QDBusPendingCallWatcher>

namespace wrenly {
namespace {

/// Qt delivers a bus signal only to a slot that has a name.
class Listener : public QObject {
    Q_OBJECT

public:
    Listener(BusObject::Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

public slots:
    void deliver(const QDBusMessage& message) { handler_(message); }

private:
    BusObject::Handler handler_;
};

} // namespace

QDBusMessage BusObject::message(const QString& method, const QVariantList& arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

void BusObject::call(const QString& method, const QVariantList& arguments, QObject* context, Handler done) const {
    if (!bus.isConnected()) {
        // A watcher would never hear of this.
        const auto fail = [done = std::move(done)] { done(QDBusMessage::createError(QDBusError::Disconnected, {})); };
        // Queued, so that `done` runs only after `call` has returned, as it does with a real
        // reply.
        QMetaObject::invokeMethod(context, fail, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message(method, arguments)), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

void BusObject::listen(const QString& signal, QObject* context, Handler handler) const {
    // `connect` is not const, so this const method calls it on a copy, which stands for the same
    // connection. The listener's parent is `context`, and Qt drops the subscription when the
    // listener is destroyed.
    QDBusConnection(bus).connect(service, path, interface, signal, new Listener(std::move(handler), context),
                                 SLOT(deliver(QDBusMessage)));
}

} // namespace wrenly

#include "Bus.moc"
