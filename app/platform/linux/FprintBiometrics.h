#pragma once

#include "app/platform/Biometrics.h"

namespace wrenly {

class FingerprintScan;

/// The default reader of fprintd.
class FprintBiometrics : public Biometrics {
public:
    FprintBiometrics();

    bool isAvailable() const override { return !readerPath_.isEmpty(); }
    void evaluate(const QString& reason, Completion<Reply> done) override;
    void cancel() override;

    /// Looks again for a reader with an enrolled finger.
    void refresh();

private:
    void setReaderPath(const QString& path);
    void finish(Outcome<Reply> outcome);

    QString readerPath_;
    FingerprintScan* scan_ = nullptr;
    Completion<Reply> done_;
};

} // namespace wrenly
