#pragma once

#include <QDialog>

namespace wrenly {

class AppModel;
class ErrorText;
class NewPasswordForm;
class PasswordField;
class PushButton;

/// Changes the open vault's master password. It is deleted when it closes; a change under way then finishes unseen.
class ChangePasswordSheet : public QDialog {
    Q_OBJECT

public:
    ChangePasswordSheet(AppModel& model, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void submitPasswordChange(const QString& password, const QString& hint);
    void fitContents();

    AppModel& model_;
    PasswordField* current_;
    NewPasswordForm* form_;
    ErrorText* error_;
    PushButton* cancel_;
};

} // namespace wrenly
