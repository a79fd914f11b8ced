/*
 * Checks fingerprints with fprintd's default device. `refresh` looks up the device and its
 * enrolled fingers and stores the path, which alone decides availability. `evaluate` runs a
 * `FingerprintScan` on that path, and match, failure and cancellation all end in `finish`.
 */
#include "app/platform/linux/FprintBiometrics.h"

#include "app/platform/linux/FingerprintScan.h"
#include "core/support/ShownError.h"

#include <QDBusObjectPath>
#include <QTimer>

#include <utility>

namespace wrenly {
namespace {

BusObject fprintObject(const QString& path, const QString& kind) {
    return {QDBusConnection::systemBus(), "net.reactivated.Fprint", path, "net.reactivated.Fprint." + kind};
}

} // namespace

FprintBiometrics::FprintBiometrics() {
    QTimer::singleShot(0, this, &FprintBiometrics::refresh);
}

void FprintBiometrics::refresh() {
    const BusObject manager = fprintObject("/net/reactivated/Fprint/Manager", "Manager");
    manager.call("GetDefaultDevice", {}, this, [this](const QDBusMessage& device) {
        if (isError(device))
            return setReaderPath({});
        const QString path = argument<QDBusObjectPath>(device).path();
        fprintObject(path, "Device").call("ListEnrolledFingers", {""}, this, [this, path](const QDBusMessage& fingers) {
            // An error and an empty list count alike: the path becomes empty and the reader
            // unavailable.
            const bool isEnrolled = !isError(fingers) && !argument<QStringList>(fingers).isEmpty();
            setReaderPath(isEnrolled ? path : QString());
        });
    });
}

void FprintBiometrics::evaluate(const QString& reason, Completion<Reply> done) {
    // A request still running gets `Reply::cancelled` here, before its `done_` is overwritten.
    cancel();
    done_ = std::move(done);
    scan_ = new FingerprintScan(fprintObject(readerPath_, "Device"));
    scan_->setParent(this);
    connect(scan_, &FingerprintScan::needsAnotherTry, this, &Biometrics::promptAdviceDidChange);
    connect(scan_, &FingerprintScan::didMatch, this, [this] { finish(Reply::matched); });
    connect(scan_, &FingerprintScan::didFail, this, [this](const QString& message) {
        // The failure may mean that the reader or its prints are gone, so availability is looked
        // up again.
        refresh();
        finish(std::make_exception_ptr(ShownError(message.toStdString())));
    });
    emit promptDidBegin(reason);
}

void FprintBiometrics::cancel() {
    if (scan_)
        finish(Reply::cancelled);
}

void FprintBiometrics::setReaderPath(const QString& path) {
    // Only a change between empty and not empty is announced, not one from reader to reader.
    if (std::exchange(readerPath_, path).isEmpty() != path.isEmpty())
        emit availabilityDidChange();
}

void FprintBiometrics::finish(Outcome<Reply> outcome) {
    // The scan may be emitting right now, so it is deleted later and disconnected at once. Both
    // members are cleared before anyone is told, so that a listener can start a new request.
    scan_->disconnect(this);
    std::exchange(scan_, nullptr)->deleteLater();
    const auto done = std::exchange(done_, {});
    emit promptDidEnd();
    done(std::move(outcome));
}

} // namespace wrenly
