#pragma once

#include "app/platform/Outcome.h"
#include "core/support/Secret.h"
#include "core/support/ShownError.h"

#include <QObject>

namespace wrenly {

class Platform;

/// Keeps the key of one vault in the keychain, and hands it out only after a finger has matched. It also keeps the
/// setting that says whether there is such a key. Completions are dropped if the store is destroyed first.
class BiometricKeyStore : public QObject {
public:
    /// `what()` is the message for the user.
    class Failure : public ShownError {
    public:
        enum Kind { keychain, unavailable, cancelled, notFound };

        /// Only `keychain` has a status.
        explicit Failure(Kind kind, int status = 0);

        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    /// Whether the error is `Failure::cancelled`, which is never shown.
    static bool isCancellation(const std::exception_ptr& error);

    explicit BiometricKeyStore(Platform& platform) : platform_(platform) {}

    /// `reason` ends the sentence "WrenlyNotes is trying to ...". The reader's own errors pass through.
    void authenticate(const QString& reason, Completion<> done);

    /// Fails with `notFound`, without a prompt, while the setting is off; finding no key switches it off.
    void loadKey(const QString& reason, Completion<SecretBytes> done);

    /// Replaces the stored key and switches the setting on.
    void storeKey(SecretBytes key, Completion<> done);

    /// Asks for no finger, and leaves the setting as it is.
    void deleteKey(Completion<> done);

private:
    void readKey(Completion<SecretBytes> done);
    void writeKey(SecretBytes key, Completion<> done);

    Platform& platform_;
};

} // namespace wrenly
