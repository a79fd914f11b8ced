#include "app/widgets/Alert.h"

#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

#include <QPointer>

namespace wrenly {
namespace {

/// Names come from outside too, and must not push the buttons off the screen.
QString shortened(const QString& text, qsizetype limit) {
    return text.size() <= limit ? text : text.left(limit / 2) + QChar(u'…') + text.right(limit / 2);
}

} // namespace

Alert::Alert(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent), message_(new Label({}, TextStyle::callout, Ink::secondary)), content_(verticalStack(6)),
      buttons_(horizontalStack(8)) {
    setAttribute(Qt::WA_DeleteOnClose);

    // Other programs can read a window's title, and the alert's may quote a note.
    setWindowTitle("WrenlyNotes");
    setAccessibleName(title);
    auto* heading = new Label(shortened(title, 300), TextStyle::headline);
    heading->setWrapping();
    message_->setWrapping();
    content_->addWidget(heading);
    content_->addWidget(message_);
    content_->setAlignment(Qt::AlignTop);
    buttons_->addStretch();

    auto* row = horizontalStack(16);
    row->addWidget(new IconView(applicationIcon(), 48), 0, Qt::AlignTop);
    row->addLayout(content_, 1);

    auto* column = verticalStack(18, this);
    column->setContentsMargins(20, 20, 20, 16);
    column->addLayout(row);
    column->addLayout(buttons_);

    setMessage(message);
}

void Alert::setMessage(const QString& message) {
    message_->setText(shortened(message, 1000));
    message_->setVisible(!message.isEmpty());
    setAccessibleDescription(message);
    if (isVisible())
        fitContents();
}

void Alert::addContent(QWidget* content) {
    content_->addSpacing(4);
    content_->addWidget(content);
    content->setFocus();
}

PushButton* Alert::addButton(const QString& title, Role role, std::function<void()> action) {
    auto* button = new PushButton(title);
    button->setMinimumWidth(std::max(80, button->sizeHint().width()));
    button->setDestructive(role == Role::destructive);
    buttons_->insertWidget(role == Role::cancel ? 1 : -1, button);

    // Return confirms; where there is nothing harmless to confirm, it cancels.
    if (role == Role::confirm || (role == Role::cancel && !defaultButton_))
        defaultButton_ = button;

    connect(button, &QPushButton::clicked, this, [this, role, action = std::move(action)] {
        const QPointer<Alert> alive(this);
        hide();
        if (action)
            action();
        if (alive)
            done(role == Role::cancel ? Rejected : Accepted);
    });
    return button;
}

void Alert::setVisible(bool visible) {
    if (visible) {
        fitContents();
        if (defaultButton_) {
            defaultButton_->setDefault(true);
            if (!focusWidget())
                defaultButton_->setFocus();
        }
    }
    QDialog::setVisible(visible);
}

void Alert::fitContents() {
    constexpr int width = 420;
    layout()->invalidate();
    setFixedSize(width, layout()->totalHeightForWidth(width));
}

} // namespace wrenly
