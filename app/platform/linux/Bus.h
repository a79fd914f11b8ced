#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace wrenly {

/// One interface of an object on a message bus. Nothing here waits for the other side.
struct BusObject {
    using Handler = std::function<void(const QDBusMessage&)>;

    QDBusConnection bus;
    QString service;
    QString path;
    QString interface;

    QDBusMessage message(const QString& method, const QVariantList& arguments = {}) const;

    /// Hands `done` the reply, which may be an error, if `context` still exists.
    void call(const QString& method, const QVariantList& arguments, QObject* context, Handler done) const;

    /// Calls `handler` for as long as `context` exists. An empty service or path stands for any; otherwise a signal
    /// counts only if the service's owner sent it.
    void listen(const QString& signal, QObject* context, Handler handler) const;
};

inline bool isError(const QDBusMessage& reply) {
    return reply.type() != QDBusMessage::ReplyMessage;
}

/// The argument as a `T`, or an empty `T` if it is missing or something else.
template <typename T>
T argument(const QDBusMessage& message, qsizetype index = 0) {
    return message.arguments().value(index).value<T>();
}

} // namespace wrenly
