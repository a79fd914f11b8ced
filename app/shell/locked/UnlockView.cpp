/*
 * Lets the user pick a vault and open it by password or Touch ID, with AppModel doing the work.
 * Control signals call the model, and the model's change signals call the show methods, which read
 * its state afresh and set the widgets from it. The view itself holds only the typed password and
 * whether the hint is unfolded. Both are dropped by startOver when the vault changes, and the
 * password also goes after each attempt.
 */
#include "app/shell/locked/UnlockView.h"

#include "app/model/AppModel.h"
#include "app/platform/Biometrics.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"
#include "app/shell/forms/ErrorText.h"
#include "app/shell/forms/PasswordField.h"
#include "app/shell/locked/VaultLocationLabel.h"
#include "app/shell/locked/VaultPicker.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"

namespace wrenly {

namespace {

// The text may stay empty at first, as for the inbox notice, whose wording depends on a count that
// showNotices reads.
SymbolLabel* makeNotice(const QString& symbol, const QString& text = {}) {
    return new SymbolLabel(symbol, text, TextStyle::callout, Ink::secondary, Ink::secondary);
}

} // namespace

UnlockView::UnlockView(AppModel& model, QWidget* parent)
    : LockedScreen(parent), model_(model),
      captureNotice_(makeNotice("square.and.pencil", "Your new note is made as soon as you unlock.")),
      inboxNotice_(makeNotice("tray.and.arrow.down")), picker_(new VaultPicker(model)),
      location_(new VaultLocationLabel(model)),
      unreachable_(new Label("This vault isn't reachable. Is the drive connected?", TextStyle::callout, Ink::orange)),
      password_(new PasswordField("Master password", ControlSize::large)),
      hintButton_(new SymbolButton("questionmark.circle", "Show password hint")),
      hint_(new Label({}, TextStyle::callout, Ink::secondary)),
      unlockButton_(new PushButton("Unlock", ControlSize::large)),
      touchIDButton_(new PushButton({}, ControlSize::large)), error_(new ErrorText) {
    layOut();
    connectControls();
    observeModel();

    // The signals report only later changes, so the present state is read once here. showVault
    // also brings the notices up to date.
    showVault();
    showHint();
    showButtons();
    showError();

    // Not from within the change that brought this screen about.
    QMetaObject::invokeMethod(
        this, [this] { model_.autoPromptTouchID(); }, Qt::QueuedConnection);
}

void UnlockView::layOut() {
    addTitle("WrenlyNotes is locked");
    column().addWidget(captureNotice_, 0, Qt::AlignHCenter);
    column().addWidget(inboxNotice_, 0, Qt::AlignHCenter);

    QBoxLayout* vaultBlock = verticalStack(4);
    column().addLayout(vaultBlock);
    picker_->setMaximumWidth(columnWidth);
    vaultBlock->addWidget(picker_, 0, Qt::AlignHCenter);
    // A combo box gives its current text as its name to assistive tools here, so its title reaches them as a label.
    auto* pickerTitle = new Label(picker_->accessibleName());
    pickerTitle->setBuddy(picker_);
    pickerTitle->hide();
    vaultBlock->addWidget(pickerTitle);
    vaultBlock->addWidget(location_);
    unreachable_->setWrapping(Qt::AlignHCenter);
    vaultBlock->addWidget(unreachable_);

    QBoxLayout* passwordBlock = verticalStack(8);
    column().addLayout(passwordBlock);

    QBoxLayout* passwordRow = horizontalStack(6);
    passwordBlock->addLayout(passwordRow);
    passwordRow->addWidget(password_, 1);
    hintButton_->setSymbolSize(17);
    passwordRow->addWidget(hintButton_);

    hint_->setWrapping();
    hint_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    passwordBlock->addWidget(hint_);

    QBoxLayout* buttonRow = horizontalStack(8);
    passwordBlock->addLayout(buttonRow);
    unlockButton_->setDefault(true);
    buttonRow->addWidget(unlockButton_, 1);
    touchIDButton_->setSymbol("touchid");
    setHelp(touchIDButton_, "Unlock with Touch ID");
    buttonRow->addWidget(touchIDButton_);

    passwordBlock->addWidget(error_);
}

QWidget& UnlockView::firstField() const {
    return *password_;
}

void UnlockView::connectControls() {
    // The Unlock button depends on whether the field is empty, so each edit works it out again.
    connect(password_, &QLineEdit::textChanged, this, &UnlockView::showButtons);
    connect(unlockButton_, &PushButton::clicked, this, &UnlockView::unlock);
    connect(touchIDButton_, &PushButton::clicked, &model_, &AppModel::unlockWithTouchID);
    connect(hintButton_, &SymbolButton::clicked, this, [this] {
        showHint_ = !showHint_;
        showHint();
        // Only Tab gives the button the focus. Shown from the keyboard, the hint takes it, and a screen reader reads
        // it out; a click leaves the caret in the password field.
        if (hintButton_->hasFocus() && hint_->isVisible())
            hint_->setFocus(Qt::OtherFocusReason);
    });

    connect(picker_, &VaultPicker::createChosen, this, [this] {
        // The typed password and any old error are gone before the model turns to making a vault.
        startOver();
        model_.clearErrorMessage();
        model_.setCreatingVault(true);
    });
    connect(picker_, &VaultPicker::addExistingChosen, this, [this] {
        startOver();
        model_.addExistingVault();
    });
    connect(picker_, &VaultPicker::removeChosen, this, &UnlockView::confirmRemove);
}

void UnlockView::observeModel() {
    connect(&model_, &AppModel::pendingCaptureDidChange, this, &UnlockView::showNotices);
    connect(&model_, &AppModel::inboxDidChange, this, &UnlockView::showNotices);
    connect(&model_, &AppModel::registryDidChange, this, &UnlockView::showVault);
    connect(&model_, &AppModel::hintDidChange, this, &UnlockView::showHint);
    connect(&model_, &AppModel::isBusyDidChange, this, &UnlockView::busyDidChange);
    connect(&model_, &AppModel::touchIDEnabledDidChange, this, &UnlockView::showButtons);
    connect(&model_, &AppModel::errorMessageDidChange, this, &UnlockView::showError);
    // A password typed for one vault isn't kept for the next, and its hint is folded away again.
    connect(&model_, &AppModel::selectedVaultIDDidChange, this, [this] {
        showVault();
        startOver();
    });

    Platform& platform = model_.platform();
    // Availability can change while the screen is up. The Touch ID button then appears or goes,
    // and the model is asked again for a prompt, as it is after construction and when the
    // application becomes active.
    connect(&platform.biometrics(), &Biometrics::availabilityDidChange, this, [this] {
        showButtons();
        model_.autoPromptTouchID();
    });
    connect(&platform.session(), &SessionMonitor::applicationActiveDidChange, this, [this](bool active) {
        if (active)
            applicationDidBecomeActive();
    });
}

void UnlockView::showNotices() {
    captureNotice_->setVisible(model_.pendingCapture().has_value());

    const int waiting = model_.pendingInboxCount();
    // Zero also gets the plural wording, but the notice is hidden then.
    inboxNotice_->label().setText(waiting == 1 ? QString("1 shared item waits in the inbox.")
                                               : QString("%1 shared items wait in the inbox.").arg(waiting));
    inboxNotice_->setVisible(waiting > 0);
}

void UnlockView::showVault() {
    const auto entry = model_.selectedVault();
    if (entry)
        location_->setEntry(*entry);
    location_->setVisible(entry.has_value());
    // Shown only for a selected vault whose folder isn't found. With no selection there is no
    // place to report on, and the location line is hidden too.
    unreachable_->setVisible(entry && !Vault::exists(model_.registry().resolvedURL(*entry)));
    showNotices();
}

void UnlockView::showHint() {
    // No hint and an empty hint are treated alike: the button and the text both stay hidden,
    // whatever showHint_ says.
    const QString hint = model_.hint().value_or(QString());
    hintButton_->setVisible(!hint.isEmpty());
    hintButton_->setSymbol(showHint_ ? "questionmark.circle.fill" : "questionmark.circle");
    setHelp(hintButton_, showHint_ ? "Hide password hint" : "Show password hint");
    hint_->setText("Hint: " + hint);
    hint_->setVisible(showHint_ && !hint.isEmpty());
}

// Derives the state of all the controls from the model and the field, so it can be called at any
// time and in any order. Idle with an empty field, Unlock is disabled while Touch ID can still be
// used; when busy, the field and both buttons are disabled.
void UnlockView::showButtons() {
    const bool busy = model_.isBusy();
    password_->setEnabled(!busy);
    unlockButton_->setBusy(busy);
    unlockButton_->setEnabled(!busy && !password_->text().isEmpty());
    touchIDButton_->setEnabled(!busy);
    // Needs both the setting in the model and a device that is ready now.
    touchIDButton_->setVisible(model_.touchIDEnabled() && model_.platform().biometrics().isAvailable());
}

void UnlockView::showError() {
    error_->setMessage(model_.errorMessage());
    // Harmless when the message was cleared, since reveal scrolls only if the element is visible
    // once its delay is over.
    reveal(error_);
}

void UnlockView::unlock() {
    // Return arrives here through performDefaultAction without a click, so the button's state is
    // what stops an empty password or a second attempt during the first.
    if (!unlockButton_->isEnabled())
        return;
    model_.unlock(password_->text());
    // When the model isn't busy after the call, the attempt is already over and the password is
    // dropped here. Otherwise the field keeps it until busyDidChange sees the work end.
    if (!model_.isBusy())
        password_->forget();
}

void UnlockView::busyDidChange() {
    if (model_.isBusy()) {
        // A control that is disabled would pass its focus on to the next. The focus comes back, or goes on to the
        // notes, and a screen reader hears only where it lands.
        if (QWidget* focused = focusWidget())
            clearFocusUntold(*focused);
        showButtons();
    } else {
        // Runs after success and failure alike, so a failed attempt leaves an empty field to type
        // in.
        password_->forget();
        // Has to come before setFocus, because Qt gives no focus to a disabled field.
        showButtons();
        showVault();
        if (isVisible())
            password_->setFocus();
    }
}

/// A drive may have been connected, or an item shared, while the user was away.
void UnlockView::applicationDidBecomeActive() {
    // The checks on disk aren't driven by any signal, so a vault that came or went meanwhile is
    // noticed only when the hint, the list and the location are read again here.
    model_.refreshHint();
    picker_->refresh();
    showVault();
    model_.autoPromptTouchID();
}

void UnlockView::startOver() {
    password_->forget();
    // Reset before showHint, which reads it to choose the symbol, the help text and whether the
    // hint is visible.
    showHint_ = false;
    showHint();
    // The vault can also change while the screen is hidden, and then the focus is left alone.
    if (isVisible())
        password_->setFocus();
}

void UnlockView::confirmRemove() {
    const auto entry = model_.selectedVault();
    if (!entry)
        return;
    auto* alert =
        new Alert("Remove “" + entry->name + "” from the list?",
                  "The vault's files stay where they are. You can add it back with “Add existing vault…”.", this);
    alert->addButton("Cancel", Alert::Role::cancel);
    // The identifier is copied when the question is asked. If the selection changes before the
    // answer, the vault named in the alert is still the one removed.
    alert->addButton("Remove from List", Alert::Role::destructive, [this, id = entry->id] { model_.removeVault(id); });
    alert->open();
}

} // namespace wrenly
