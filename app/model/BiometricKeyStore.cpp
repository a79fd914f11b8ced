/*
 * Guards one keychain item with a finger prompt and keeps the touchIDEnabled setting in step with
 * it. Loading and storing go through authenticate first, and only a match leads on to readKey or
 * writeKey. Keychain calls run as scheduler jobs that hold the keychain and not the store, and
 * their completions change the setting. Errors travel as exception pointers, with keychain errors
 * turned into Failure so that they carry a message for the user.
 */
#include "app/model/BiometricKeyStore.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Biometrics.h"
#include "app/platform/Keychain.h"
#include "app/platform/Platform.h"
#include "app/platform/Scheduler.h"
#include "app/platform/UserDefaults.h"

namespace wrenly {
namespace {

using Failure = BiometricKeyStore::Failure;

// Reading, adding and removing all have to name the same item. As the names are fixed, there is
// one key, whichever vault it belongs to.
Keychain::Item keyItem() {
    return {.service = "example.ardlow.WrenlyNotes", .account = "vault-key"};
}

std::string message(Failure::Kind kind, int status) {
    switch (kind) {
    case Failure::keychain:
        return "Keychain error " + std::to_string(status) + ".";
    case Failure::unavailable:
        return "Touch ID isn't available on this Mac.";
    case Failure::cancelled:
        return "Cancelled.";
    case Failure::notFound:
        return "No Touch ID key is stored. Unlock with the master password, then turn on Touch ID in Settings.";
    }
    return {};
}

std::exception_ptr failure(Failure::Kind kind) {
    return std::make_exception_ptr(Failure(kind));
}

/// Runs `work`, giving the keychain's errors their message.
template <typename Work>
auto reportingStatus(const Work& work) {
    // Only the keychain's own errors are translated; others pass through unchanged.
    try {
        return work();
    } catch (const Keychain::Error& error) {
        throw Failure(Failure::keychain, error.status);
    }
}

} // namespace

Failure::Failure(Kind kind, int status) : ShownError(message(kind, status)), kind_(kind) {}

// The pointer must not be null, because rethrowing a null one is undefined.
bool BiometricKeyStore::isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Failure& failure) {
        return failure.kind() == Failure::cancelled;
    } catch (const std::exception&) {
        return false;
    }
}

void BiometricKeyStore::authenticate(const QString& reason, Completion<> done) {
    if (!platform_.biometrics().isAvailable())
        return done(failure(Failure::unavailable));

    // The reply may come after the store is gone, so the store is held weakly and `done` is then
    // dropped. A reply other than a match counts as cancelled, which keeps it off the screen.
    platform_.biometrics().evaluate(reason,
                                    [self = QPointer(this), done = std::move(done)](Outcome<Biometrics::Reply> reply) {
                                        if (!self)
                                            return;
                                        if (!reply)
                                            done(reply.error());
                                        else if (reply.value() == Biometrics::Reply::matched)
                                            done({});
                                        else
                                            done(failure(Failure::cancelled));
                                    });
}

void BiometricKeyStore::loadKey(const QString& reason, Completion<SecretBytes> done) {
    if (!platform_.defaults().boolean(DefaultsKeys::touchIDEnabled, false))
        return done(failure(Failure::notFound));

    // Capturing `this` is enough here, because authenticate does not call back once the store is
    // destroyed.
    authenticate(reason, [this, done = std::move(done)](const Outcome<>& match) {
        if (match)
            readKey(done);
        else
            done(match.error());
    });
}

// The key waits inside the callback until the finger has been read, and is not written without a
// match.
void BiometricKeyStore::storeKey(SecretBytes key, Completion<> done) {
    authenticate("turn on Touch ID unlock",
                 [this, key = std::move(key), done = std::move(done)](const Outcome<>& match) {
                     if (match)
                         writeKey(key, done);
                     else
                         done(match);
                 });
}

void BiometricKeyStore::deleteKey(Completion<> done) {
    // The keychain may wait for its password, or hang, and the main thread has to stay free to lock.
    const auto remove = [&keychain = platform_.keychain()] { reportingStatus([&] { keychain.remove(keyItem()); }); };
    platform_.scheduler().run(this, remove, std::move(done));
}

void BiometricKeyStore::readKey(Completion<SecretBytes> done) {
    using StoredKey = std::optional<SecretBytes>;
    const auto read = [&keychain = platform_.keychain()] {
        return reportingStatus([&] { return keychain.read(keyItem()); });
    };
    platform_.scheduler().run<StoredKey>(this, read, [this, done = std::move(done)](Outcome<StoredKey> stored) {
        if (!stored)
            return done(stored.error());
        // An empty result is no error of the keychain: the item is simply not there.
        if (StoredKey& key = stored.value())
            return done(std::move(*key));
        // With the setting off, the next loadKey fails at once instead of asking for a finger to
        // find nothing.
        platform_.defaults().setValue(DefaultsKeys::touchIDEnabled, false);
        done(failure(Failure::notFound));
    });
}

void BiometricKeyStore::writeKey(SecretBytes key, Completion<> done) {
    const auto write = [&keychain = platform_.keychain(), key = std::move(key)] {
        reportingStatus([&] {
            // The keychain refuses a second item with the same service and account, so the old one
            // goes first. If adding then fails, no key is left, and the next loadKey that gets as
            // far as reading switches the setting off.
            keychain.remove(keyItem());
            keychain.add(keyItem(), "WrenlyNotes Touch ID key", key);
        });
    };
    platform_.scheduler().run(this, write, [this, done = std::move(done)](const Outcome<>& written) {
        if (written)
            platform_.defaults().setValue(DefaultsKeys::touchIDEnabled, true);
        // Called after the setting is stored, because AppModel::enableTouchID reads it back in its
        // completion.
        done(written);
    });
}

} // namespace wrenly
