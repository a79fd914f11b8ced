/*
 * Runs one fingerprint check as a chain of asynchronous calls to fprintd: `Claim`, then
 * `VerifyStart`, then `VerifyStatus` signals until `didMatch` or `didFail`. A busy reader is
 * claimed again on a timer, and a mismatch stops and restarts the verification. The scan does not
 * give the reader back when it reports a result; that happens on destruction.
 */
#include "app/platform/linux/FingerprintScan.h"

#include <QCoreApplication>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QTimer>

namespace wrenly {
namespace {

constexpr int maxMismatches = 3;

// The lock screen, or our own last request, may still be letting go of the reader.
constexpr int maxRefusedClaims = 20;
constexpr std::chrono::milliseconds claimInterval{250};

constexpr QLatin1String readerFailed("The fingerprint reader stopped working.");

bool isBusy(const QDBusMessage& reply) {
    return reply.errorName() == "net.reactivated.Fprint.Error.AlreadyInUse";
}

QString describeError(const QDBusMessage& reply) {
    if (isBusy(reply))
        return "Another program is using the fingerprint reader.";
    if (reply.errorName() == "net.reactivated.Fprint.Error.NoEnrolledPrints")
        return "No fingerprint is enrolled.";
    return "Couldn't use the fingerprint reader: " + reply.errorMessage();
}

QString adviceFor(const QString& status) {
    if (status == "verify-swipe-too-short")
        return "The swipe was too short. Try again.";
    if (status == "verify-finger-not-centered")
        return "Center your finger on the reader and try again.";
    return "Lift your finger and try again.";
}

void release(const BusObject& reader) {
    reader.bus.send(reader.message("Release"));
}

} // namespace

FingerprintScan::FingerprintScan(BusObject reader) : reader_(std::move(reader)) {
    claim();
}

FingerprintScan::~FingerprintScan() {
    // The release waits for the reply to `VerifyStop`, even an error. By then this object is gone,
    // hence qApp as the context and a copy of `reader_`.
    if (isClaimed_)
        reader_.call("VerifyStop", {}, qApp, [reader = reader_](const QDBusMessage&) { release(reader); });
}

// With qApp as the context, the reply is heard even if the scan has been destroyed meanwhile. A
// claim granted that late is released at once; otherwise the reader would stay taken.
void FingerprintScan::claim() {
    // No name means the user who is calling.
    reader_.call("Claim", {""}, qApp, [self = QPointer(this), reader = reader_](const QDBusMessage& reply) {
        if (self)
            self->handleClaim(reply);
        else if (!isError(reply))
            release(reader);
    });
}

void FingerprintScan::handleClaim(const QDBusMessage& reply) {
    // The first 19 busy replies each lead to a new try after 250 ms, about 4.75 s of waiting in
    // all. The 20th is reported as a failure.
    if (isBusy(reply) && ++refusedClaims_ < maxRefusedClaims) {
        QTimer::singleShot(claimInterval, this, &FingerprintScan::claim);
        return;
    }
    if (isError(reply)) {
        emit didFail(describeError(reply));
        return;
    }
    isClaimed_ = true;

    // From here on, deal only with the very process that granted the claim.
    reader_.service = reply.service();
    // A process that has gone sends no more statuses, so without this watcher the scan would wait
    // forever.
    auto* watcher =
        new QDBusServiceWatcher(reader_.service, reader_.bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { emit didFail(readerFailed); });
    reader_.listen("VerifyStatus", this, [this](const QDBusMessage& signal) {
        handleStatus(argument<QString>(signal, 0), argument<bool>(signal, 1));
    });
    verify();
}

void FingerprintScan::verify() {
    reader_.call("VerifyStart", {"any"}, this, [this](const QDBusMessage& reply) {
        if (isError(reply))
            emit didFail(describeError(reply));
    });
}

void FingerprintScan::handleStatus(const QString& status, bool isFinal) {
    if (!isFinal) {
        emit needsAnotherTry(adviceFor(status));
    } else if (status == "verify-match") {
        emit didMatch();
    } else if (status != "verify-no-match") {
        // A final status other than a match or a mismatch ends the scan, whatever the count of
        // mismatches.
        emit didFail(readerFailed);
    } else if (++mismatches_ == maxMismatches) {
        // With a limit of 3, two mismatches ask for another try and the third fails.
        emit didFail("The fingerprint wasn't recognized.");
    } else {
        emit needsAnotherTry("Not recognized. Try again.");
        // fprintd wants a finished verification stopped before the next one starts, so `verify`
        // waits for this reply.
        reader_.call("VerifyStop", {}, this, [this](const QDBusMessage&) { verify(); });
    }
}

} // namespace wrenly
