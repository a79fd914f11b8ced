/*
 * Asks for the current password and a new one, and has the model change them. The form calls
 * submitPasswordChange, the model answers through a callback, and the sheet then closes or shows
 * the error and stays open. Its height follows its contents through layout requests.
 */
#include "app/shell/settings/ChangePasswordSheet.h"

#include "app/model/AppModel.h"
#include "app/shell/forms/ErrorText.h"
#include "app/shell/forms/NewPasswordForm.h"
#include "app/shell/forms/PasswordField.h"
#include "app/shell/forms/ReturnKey.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Surface.h"

namespace wrenly {

ChangePasswordSheet::ChangePasswordSheet(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), current_(new PasswordField("Current password")),
      form_(new NewPasswordForm("Change Password", std::bind_front(&ChangePasswordSheet::submitPasswordChange, this))),
      error_(new ErrorText), cancel_(new PushButton("Cancel")) {
    // The sheet deletes itself once closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Change Master Password");

    auto* title = new Label(windowTitle(), TextStyle::title3);
    title->setWeight(QFont::DemiBold);
    auto* note = new Label("Your notes aren't touched: only the key that protects them changes.", TextStyle::callout,
                           Ink::secondary);
    note->setWrapping();
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = verticalStack(14, this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(title);
    column->addWidget(note);
    column->addWidget(current_);
    column->addWidget(new Divider);
    column->addWidget(form_);
    column->addWidget(error_);
    column->addWidget(cancel_, 0, Qt::AlignRight);

    current_->setFocus();
    fitContents();
}

bool ChangePasswordSheet::event(QEvent* event) {
    // The form grows and shrinks with its messages.
    if (event->type() == QEvent::LayoutRequest)
        fitContents();
    return QDialog::event(event);
}

void ChangePasswordSheet::keyPressEvent(QKeyEvent* event) {
    // As on the locked screens, and not through the dialog's default button, which Qt moves about with the focus.
    if (isReturnKey(*event)) {
        // A focused button, such as Cancel, is pressed first; otherwise Return submits the form
        // from any field.
        if (!pressFocusedButton(*this))
            form_->submit();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void ChangePasswordSheet::submitPasswordChange(const QString& password, const QString& hint) {
    form_->setBusy(true);
    // The sheet may be closed and deleted before the answer comes. The guarded pointer is then
    // null and the answer is dropped.
    model_.changePassword(current_->text(), password, hint, [sheet = QPointer(this)](const Outcome<>& outcome) {
        if (!sheet)
            return;
        // Ends on failure too, so the user can correct the entry and submit again.
        sheet->form_->setBusy(false);
        if (outcome)
            sheet->accept();
        else
            sheet->error_->setMessage(outcome.errorMessage());
    });
}

void ChangePasswordSheet::fitContents() {
    constexpr int width = 400;
    // Wrapped text makes the height depend on the width, so the width is fixed first. Setting an
    // unchanged size does nothing, which lets the layout requests come to rest.
    setFixedSize(width, layout()->totalHeightForWidth(width));
}

} // namespace wrenly
