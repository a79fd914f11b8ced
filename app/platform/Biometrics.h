#pragma once

#include "app/platform/Outcome.h"

#include <QObject>

namespace wrenly {

/// The fingerprint reader.
class Biometrics : public QObject {
    Q_OBJECT

public:
    enum class Reply { matched, cancelled };

    /// Whether there is a reader and a finger is enrolled. Never blocks.
    virtual bool isAvailable() const = 0;

    /// Asks for a finger. Anything but a match or a cancellation arrives as an error.
    virtual void evaluate(const QString& reason, Completion<Reply> done) = 0;
    virtual void cancel() = 0;

signals:
    void availabilityDidChange();

    // For the prompt, which is the program's own to show. They tell nothing about the outcome.
    void promptDidBegin(const QString& reason);
    void promptAdviceDidChange(const QString& advice);
    void promptDidEnd();
};

} // namespace wrenly
