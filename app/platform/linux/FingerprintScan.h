#pragma once

#include "app/platform/linux/Bus.h"

namespace wrenly {

/// One request for a finger, from claiming the reader to giving it back. Destroying it abandons the request.
class FingerprintScan : public QObject {
    Q_OBJECT

public:
    /// `reader` is a device of fprintd.
    explicit FingerprintScan(BusObject reader);
    ~FingerprintScan() override;

signals:
    void needsAnotherTry(const QString& advice);
    void didMatch();
    void didFail(const QString& message);

private:
    void claim();
    void handleClaim(const QDBusMessage& reply);
    void verify();
    void handleStatus(const QString& status, bool isFinal);

    BusObject reader_;
    bool isClaimed_ = false;
    int refusedClaims_ = 0;
    int mismatches_ = 0;
};

} // namespace wrenly
