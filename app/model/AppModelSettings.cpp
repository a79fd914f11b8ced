#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"

namespace wrenly {

bool AppModel::isSharedVault() const {
    return vault_ && vault_->storage() == VaultStorage::shared;
}

bool AppModel::stripsMetadata() const {
    return vault_ && vault_->header().stripMetadata.value_or(false);
}

void AppModel::changePassword(const QString& current, const QString& newPassword, const QString& hint,
                              Completion<> done) {
    if (!vault_) {
        platform_.scheduler().post([done = std::move(done)] { done({}); });
        return;
    }
    const Update update(*this);
    save();
    const auto change = [vault = vault_, current, newPassword, hint] {
        vault->changePassword(current.toStdString(), newPassword.toStdString(), hint.toStdString(),
                              KDFParams::moderate());
    };
    platform_.scheduler().run(this, change, [this, done = std::move(done)](Outcome<> outcome) {
        // The vault may have locked in the meantime, and the locked screen would go on showing the old hint.
        if (vault_)
            headerWasWritten();
        else
            refreshHint();
        done(std::move(outcome));
    });
}

void AppModel::setShared(bool shared) {
    if (!vault_)
        return;
    const Update update(*this);
    // Turned on here, the vault is polled from the lists: the first poll decrypts only what has changed since they
    // were read.
    if (attempt({}, [&] { vault_->setStorage(shared ? VaultStorage::shared : VaultStorage::local); }) && shared &&
        !pollTimer_)
        startPollingFromNow();
    headerWasWritten();
}

void AppModel::setStripMetadata(bool strip) {
    if (!vault_)
        return;
    const Update update(*this);
    attempt({}, [&] { vault_->setStripMetadata(strip); });
    headerWasWritten();
}

void AppModel::headerWasWritten() {
    // Made shared by another machine, which may have written while this one did not look: the first poll compares
    // every file with the lists.
    if (isSharedVault() != (pollTimer_ != nullptr))
        startPolling({});
    // Also after a failure, so that a switch springs back.
    announce(&AppModel::vaultSettingsDidChange);
}

void AppModel::enableTouchID() {
    if (!vault_)
        return;
    keyStore_.storeKey(vault_->exportKey(), [this](const Outcome<>& outcome) {
        const Update update(*this);
        touchIDEnabled_ = platform_.defaults().boolean(DefaultsKeys::touchIDEnabled, false);
        announce(&AppModel::touchIDEnabledDidChange);
        if (!outcome)
            reportUnlessCancelled(outcome.error());
    });
}

void AppModel::disableTouchID() {
    keyStore_.deleteKey([this](const Outcome<>& outcome) {
        if (!outcome)
            report("Touch ID is off, but its key is still in the keychain. " + outcome.errorMessage());
    });
    platform_.defaults().setValue(DefaultsKeys::touchIDEnabled, false);
    assign(touchIDEnabled_, false, &AppModel::touchIDEnabledDidChange);
}

} // namespace wrenly
