#pragma once

#include <QDialog>
#include <QPointer>

namespace wrenly {

class Biometrics;

/// Tells the user what a finger is wanted for, and lets them cancel. It has no say in whether the finger matched.
class FingerprintPrompt : public QDialog {
public:
    /// While `context` exists, a prompt is shown over the active window whenever the reader waits for a finger.
    static void install(Biometrics& biometrics, QObject* context);

    ~FingerprintPrompt() override;

private:
    FingerprintPrompt(Biometrics& biometrics, const QString& reason, QWidget* parent);

    QPointer<Biometrics> waiting_; ///< Null once the request has ended.
};

} // namespace wrenly
