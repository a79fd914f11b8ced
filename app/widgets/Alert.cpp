/*
 * Builds a dialog of fixed width whose height follows its text: an icon beside the heading,
 * message and added content, with a row of buttons below. Long texts lose their middle until they
 * fit a set height. Content and buttons are added before the alert is shown, since setVisible then
 * measures it, puts the controls in Tab order and settles the default button and the focus. A
 * click hides the alert, runs the button's action and finishes the dialog if it still exists.
 */
#include "app/widgets/Alert.h"

#include "app/widgets/Accessibility.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/FocusChain.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

#include <QPointer>

namespace wrenly {
namespace {

constexpr int alertWidth = 420;
constexpr int margin = 20;
constexpr int iconSize = 48;
constexpr int iconSpacing = 16;
// What the margins, the icon and its gap leave for text: 420 - 40 - 48 - 16 = 316.
constexpr int textWidth = alertWidth - 2 * margin - iconSize - iconSpacing;

// Keeps about half of `kept` at either end. With 10 kept of 100 units, the first 5 and the last 6
// stay around the ellipsis.
QString withoutMiddle(const QString& text, qsizetype kept) {
    if (text.size() <= kept)
        return text;
    // Moves a cut that falls inside a surrogate pair to the pair's start, so that no half
    // character remains.
    const auto characterStart = [&](qsizetype at) { return text.at(at).isLowSurrogate() ? at - 1 : at; };
    return text.left(characterStart(kept / 2)) + QChar(u'…') + text.mid(characterStart(text.size() - 1 - kept / 2));
}

/// Shows as much of the text as fits in this height. Names come from outside too, and must not push the buttons off
/// the screen.
void showWithin(int height, Label& label, const QString& text) {
    // Tries 1500, 1350, 1215 and so on. Integer division brings 1 down to 0, so the loop ends even
    // if nothing fits, leaving the shortest attempt in place.
    for (qsizetype kept = 1500; kept > 0; kept = kept * 9 / 10) {
        label.setText(withoutMiddle(text, kept));
        if (label.heightForWidth(textWidth) <= height)
            return;
    }
}

} // namespace

Alert::Alert(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent), message_(new Label({}, TextStyle::callout, Ink::secondary)), content_(verticalStack(6)),
      buttons_(horizontalStack(8)) {
    setAttribute(Qt::WA_DeleteOnClose);

    // Other programs can read a window's title, and the alert's may quote a note.
    setWindowTitle("WrenlyNotes");
    setAccessibleName(title);
    setAccessibleRole(*this, QAccessible::AlertMessage);
    auto* heading = new Label({}, TextStyle::headline);
    // Comes before showWithin, since Label breaks lines to a given width only when it wraps.
    heading->setWrapping();
    showWithin(110, *heading, title);
    message_->setWrapping();
    content_->addWidget(heading);
    content_->addWidget(message_, 1);
    // The stretch takes index 0 and pushes the buttons to the right; addButton counts on it.
    buttons_->addStretch();

    auto* row = horizontalStack(iconSpacing);
    row->addWidget(new IconView(applicationIcon(), iconSize), 0, Qt::AlignTop);
    row->addLayout(content_, 1);

    auto* column = verticalStack(18, this);
    column->setContentsMargins(margin, margin, margin, 16);
    column->addLayout(row);
    column->addLayout(buttons_);

    setMessage(message);
}

void Alert::setMessage(const QString& message) {
    showWithin(320, *message_, message);
    message_->setVisible(!message.isEmpty());
    setAccessibleDescription(message);
    // A hidden alert needs no resizing here, because setVisible measures it anyway.
    if (isVisible()) {
        fitContents();
        announceAlert(*this);
    }
}

void Alert::addContent(QWidget* content) {
    content_->addSpacing(4);
    content_->addWidget(content);
    // Focus given before the alert is shown makes setVisible leave it here and not move it to the
    // default button.
    content->setFocus();
}

PushButton* Alert::addButton(const QString& title, Role role, std::function<void()> action) {
    auto* button = new PushButton(title);
    button->setMinimumWidth(std::max(80, button->sizeHint().width()));
    button->setDestructive(role == Role::destructive);
    // Index 1 is just after the stretch and -1 appends: confirm added first and cancel second
    // still stand as cancel, confirm.
    buttons_->insertWidget(role == Role::cancel ? 1 : -1, button);

    // Return confirms; where there is nothing harmless to confirm, it cancels.
    if (role == Role::confirm || (role == Role::cancel && !defaultButton_))
        defaultButton_ = button;

    connect(button, &QPushButton::clicked, this, [this, role, action = std::move(action)] {
        hide();
        // Taken before the action runs, because the action may delete this alert along with its
        // parent.
        const QPointer<Alert> alive(this);
        if (action)
            action();
        if (alive)
            alive->done(role == Role::cancel ? Rejected : Accepted);
    });
    return button;
}

void Alert::setVisible(bool visible) {
    if (visible) {
        // Sizing comes before the base class shows the dialog, so it appears at its final height.
        fitContents();
        chainInLayoutOrder();
        if (defaultButton_) {
            defaultButton_->setDefault(true);
            if (!focusWidget())
                defaultButton_->setFocus();
        }
    }
    QDialog::setVisible(visible);
}

/// The cancel button stands before the others, which were added before it.
void Alert::chainInLayoutOrder() {
    QList<QWidget*> controls;
    for (const QBoxLayout* layout : {content_, buttons_}) {
        for (int index = 0; index < layout->count(); ++index) {
            // Spacers, stretches and nested layouts have no widget and are skipped.
            if (QWidget* control = layout->itemAt(index)->widget())
                controls << control;
        }
    }
    chainFocus(controls);
}

void Alert::fitContents() {
    // Drops cached sizes, which may stem from an earlier message.
    layout()->invalidate();
    setFixedSize(alertWidth, layout()->totalHeightForWidth(alertWidth));
}

} // namespace wrenly
