/*
 * Mirrors AppModel in the controls of the unlock screen: the show methods copy its state into the
 * widgets, and the others pass the user's actions on to it.
 */
#pragma once

#include "app/shell/locked/LockedScreen.h"

namespace wrenly {

class AppModel;
class ErrorText;
class PasswordField;
class PushButton;
class SymbolButton;
class VaultLocationLabel;
class VaultPicker;

/// The screen on which a registered vault is chosen and opened.
class UnlockView : public LockedScreen {
    Q_OBJECT

public:
    explicit UnlockView(AppModel& model, QWidget* parent = nullptr);

protected:
    void performDefaultAction() override { unlock(); }
    QWidget& firstField() const override;

private:
    void layOut();
    void connectControls();
    void observeModel();

    void showNotices();
    void showVault();
    void showHint();
    void showButtons();
    void showError();

    void unlock();
    void busyDidChange();
    void applicationDidBecomeActive();
    // Drops the typed password and folds the hint, for a fresh start with another vault.
    void startOver();
    void confirmRemove();

    AppModel& model_;
    // The user's wish only: without a hint in the model, hint_ stays hidden even when this is
    // true.
    bool showHint_ = false;

    SymbolLabel* captureNotice_;
    SymbolLabel* inboxNotice_;
    VaultPicker* picker_;
    VaultLocationLabel* location_;
    Label* unreachable_;
    PasswordField* password_;
    SymbolButton* hintButton_;
    Label* hint_;
    PushButton* unlockButton_;
    PushButton* touchIDButton_;
    ErrorText* error_;
};

} // namespace wrenly
