#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;

namespace wrenly {

class Label;
class PasswordField;
class PushButton;
class StrengthBar;
class SymbolButton;
class ThinFocusField;

/// Asks for a new master password, its confirmation and a hint, and lets them through only when every rule holds.
class NewPasswordForm : public QWidget {
    Q_OBJECT

public:
    using Submit = std::function<void(const QString& password, const QString& hint)>;

    NewPasswordForm(const QString& submitTitle, Submit submit, QWidget* parent = nullptr);

    /// While the parent's operation runs, the button shows a spinner and nothing can be submitted.
    void setBusy(bool busy);

    bool canSubmit() const;
    void suggestPassword();

    /// Does what the button does, if it is enabled. Return in any of the form's controls calls it.
    void submit();

    /// Where the focus goes first. Given to the field, and not to the form, it is told to assistive tools once.
    QWidget& firstField() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// The focus that the form is given goes to its first field.
    void focusInEvent(QFocusEvent* event) override;

private:
    bool isTooShort() const;
    bool isConfirmed() const;
    bool mismatch() const;
    bool hintContainsPassword() const;

    void layOut();
    void setRevealed(bool revealed);
    void showRules();

    Submit submit_;
    bool busy_ = false;

    PasswordField* password_;
    SymbolButton* reveal_;
    StrengthBar* strength_;
    PasswordField* confirm_;
    Label* mismatchMessage_;
    ThinFocusField* hint_;
    Label* hintMessage_;
    QCheckBox* acknowledged_;
    PushButton* submitButton_;
};

} // namespace wrenly
