/*
 * Builds the form for a new master password and keeps what it shows in step with its rules. Edits
 * to the three fields, the check box and the busy state all lead to `showRules`, which works
 * everything out again from the widgets, so no result of a rule is stored. The button, the Return
 * key and the owner's call meet in `submit`, which checks the rules once more before it hands the
 * password and the hint to the callback.
 */
#include "app/shell/forms/NewPasswordForm.h"

#include "app/platform/Conversions.h"
#include "app/shell/forms/PasswordField.h"
#include "app/shell/forms/ReturnKey.h"
#include "app/shell/forms/StrengthBar.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "core/support/Unicode.h"

#include <QCheckBox>
#include <QTextDocumentFragment>

namespace wrenly {

namespace {

/// The title of a check box, for one that has to wrap or has emphasis. A click on it is a click on the box.
class CheckBoxTitle : public QLabel {
public:
    // The box itself has no text, so it takes the title as its accessible name, with the markup
    // stripped: `<b>` would otherwise be part of the name.
    CheckBoxTitle(const QString& html, QCheckBox* box) : QLabel(html), box_(box) {
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFont(textFont(TextStyle::callout));
        setWordWrap(true);
        box->setAccessibleName(QTextDocumentFragment::fromHtml(html).toPlainText());
    }

protected:
    // Qt sends the release to the widget that accepted the press. Left to QLabel, the press would
    // be ignored and go on to the parent, and the release with it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    // As with a real button, a press that is dragged off the title and let go there does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
            box_->click();
    }

private:
    QCheckBox* box_;
};

} // namespace

NewPasswordForm::NewPasswordForm(const QString& submitTitle, Submit submit, QWidget* parent)
    : QWidget(parent), submit_(std::move(submit)), password_(new PasswordField("Master password")),
      reveal_(new SymbolButton("eye", "Show password")), strength_(new StrengthBar),
      confirm_(new PasswordField("Confirm password")),
      mismatchMessage_(new Label("Passwords don't match.", TextStyle::caption, Ink::red)),
      hint_(new ThinFocusField("Hint (optional, stored unencrypted)")),
      hintMessage_(new Label("The hint must not contain the password.", TextStyle::caption, Ink::red)),
      acknowledged_(new QCheckBox), submitButton_(new PushButton(plainTitle(submitTitle), ControlSize::large)) {
    // This comes before `showRules`, because the widgets made above have no parent until a layout
    // takes them in, and showing one without a parent would open it as a window.
    layOut();
    // In a dialog Qt would make whichever button has the focus the default, and leave none once the focus moves on.
    submitButton_->setAutoDefault(false);
    submitButton_->setDefault(true);

    // `textChanged` is also sent for text set from code, so a suggested password goes through the
    // same rules as a typed one.
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{password_, confirm_, hint_})
        connect(field, &QLineEdit::textChanged, this, &NewPasswordForm::showRules);
    connect(acknowledged_, &QCheckBox::toggled, this, &NewPasswordForm::showRules);
    connect(reveal_, &SymbolButton::clicked, this, [this] { setRevealed(!password_->isRevealed()); });
    connect(submitButton_, &PushButton::clicked, this, &NewPasswordForm::submit);
    showRules();
}

void NewPasswordForm::layOut() {
    QBoxLayout* column = verticalStack(10, this);

    QBoxLayout* passwordRow = horizontalStack(8);
    column->addLayout(passwordRow);
    passwordRow->addWidget(password_, 1);
    passwordRow->addWidget(reveal_);
    column->addWidget(strength_);

    auto* suggest = new LinkButton("Suggest a strong password");
    connect(suggest, &LinkButton::clicked, this, &NewPasswordForm::suggestPassword);
    column->addWidget(suggest, 0, Qt::AlignLeft);

    column->addWidget(confirm_);
    column->addWidget(mismatchMessage_);
    column->addWidget(hint_);
    column->addWidget(hintMessage_);

    QBoxLayout* acknowledgement = horizontalStack(6);
    column->addLayout(acknowledgement);
    acknowledgement->addWidget(acknowledged_, 0, Qt::AlignTop);
    acknowledgement->addWidget(new CheckBoxTitle("I understand there is <b>no way to recover</b> a forgotten password. "
                                                 "Lose it and the notes are gone.",
                                                 acknowledged_),
                               1);
    column->addWidget(submitButton_);
}

// `busy_` has to be set before `showRules`, which reads it through `canSubmit`.
void NewPasswordForm::setBusy(bool busy) {
    busy_ = busy;
    submitButton_->setBusy(busy);
    showRules();
}

// Counts characters and not the UTF-16 units of a QString, in which one emoji can take two. A
// password of exactly the minimum length passes.
bool NewPasswordForm::isTooShort() const {
    return std::cmp_less(unicode::characterCount(password_->text().toStdString()), PasswordTools::minimumLength);
}

bool NewPasswordForm::isConfirmed() const {
    return unicode::equivalent(password_->text().toStdString(), confirm_->text().toStdString());
}

// Decides only whether the message shows. With "abc" above and nothing typed here yet there is no
// complaint, but `isConfirmed` is false and the button stays disabled.
bool NewPasswordForm::mismatch() const {
    return !confirm_->text().isEmpty() && !isConfirmed();
}

// With no password there is nothing to find, so an empty form shows no complaint about the hint.
bool NewPasswordForm::hintContainsPassword() const {
    return !password_->text().isEmpty() &&
           unicode::TextSearch(password_->text().toStdString()).occursIn(hint_->text().toStdString());
}

bool NewPasswordForm::canSubmit() const {
    return !isTooShort() && isConfirmed() && !hintContainsPassword() && acknowledged_->isChecked() && !busy_;
}

// Fills both fields, so the confirmation matches without being typed, and reveals the first so
// that the suggestion can be read and written down. The check box is left for the user to tick.
void NewPasswordForm::suggestPassword() {
    const QString suggestion = toQString(PasswordTools::suggest(4, 5));
    password_->setText(suggestion);
    confirm_->setText(suggestion);
    setRevealed(true);
}

// Return and the owner's call get here without the button, so its disabled state alone would not
// hold them back.
void NewPasswordForm::submit() {
    if (canSubmit())
        submit_(password_->text(), hint_->text());
}

void NewPasswordForm::keyPressEvent(QKeyEvent* event) {
    if (isReturnKey(*event)) {
        if (!pressFocusedButton(*this))
            submit();
    } else {
        QWidget::keyPressEvent(event);
    }
}

QWidget& NewPasswordForm::firstField() const {
    return *password_;
}

void NewPasswordForm::focusInEvent(QFocusEvent* event) {
    password_->setFocus(event->reason());
}

// Only the first field is revealed; the confirmation stays masked. The symbol and the help name
// what the next click does, and are set here because `suggestPassword` reveals the field too.
void NewPasswordForm::setRevealed(bool revealed) {
    password_->setRevealed(revealed);
    reveal_->setSymbol(revealed ? "eye.slash" : "eye");
    setHelp(reveal_, revealed ? "Hide password" : "Show password");
}

void NewPasswordForm::showRules() {
    strength_->setStrength(PasswordTools::strength(password_->text().toStdString()), isTooShort());
    strength_->setVisible(!password_->text().isEmpty());
    mismatchMessage_->setVisible(mismatch());
    hintMessage_->setVisible(hintContainsPassword());

    // A button that is disabled would pass its focus on to whatever follows the form.
    const bool enabled = canSubmit();
    if (!enabled && submitButton_->hasFocus())
        password_->setFocus();
    submitButton_->setEnabled(enabled);
}

} // namespace wrenly
