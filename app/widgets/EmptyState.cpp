/*
 * Stacks a symbol, a title, an optional description and a row of buttons in the middle of a pane.
 * Each resize compares the buttons' total width with the room inside the margins and turns their
 * row into a column if it is too narrow.
 */
#include "app/widgets/EmptyState.h"

#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Symbol.h"

namespace wrenly {

EmptyState::EmptyState(const QString& symbol, const QString& title, QWidget* parent)
    : QWidget(parent), title_(new Label(title, TextStyle::title2, Ink::secondary)),
      description_(new Label({}, TextStyle::body, Ink::secondary)), buttons_(horizontalStack(8)) {
    title_->setWeight(QFont::DemiBold);
    title_->setWrapping(Qt::AlignHCenter);
    description_->setWrapping(Qt::AlignHCenter);
    description_->hide();
    buttons_->setAlignment(Qt::AlignHCenter);

    auto* column = verticalStack(6, this);
    column->setContentsMargins(16, 16, 16, 16);
    // This stretch and the one at the end share the spare height, which centres the content.
    column->addStretch();
    column->addWidget(new IconView(symbol, 40, Ink::tertiary), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(title_);
    column->addWidget(description_);
    column->addSpacing(8);
    column->addLayout(buttons_);
    column->addStretch();
}

void EmptyState::setTitle(const QString& title) {
    title_->setText(title);
}

void EmptyState::setDescription(const QString& description) {
    description_->setText(description);
    // The label was constructed with an empty text, so its spoken name has to be set along with
    // the description.
    description_->setAccessibleName(spokenKeys(description));
    description_->setVisible(!description.isEmpty());
}

PushButton* EmptyState::addButton(const QString& title) {
    auto* button = new PushButton(title);
    buttons_->addWidget(button);
    return button;
}

void EmptyState::resizeEvent(QResizeEvent*) {
    // The buttons go one below the other where they do not fit side by side.
    int rowWidth = -buttons_->spacing();
    for (int i = 0; i < buttons_->count(); ++i)
        rowWidth += buttons_->itemAt(i)->sizeHint().width() + buttons_->spacing();
    // With margins of 16, a pane 200 wide leaves 168, which still fits that row; at 199 it becomes
    // a column.
    const bool fits = rowWidth <= layout()->contentsRect().width();
    buttons_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace wrenly
