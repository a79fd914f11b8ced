/*
 * Builds a text field whose focus shows as a fading outline, and can turn it into a search field.
 * The outline is a child widget that watches the field's events and so needs no help from its
 * painting. In search style, the button and Escape share one way of clearing, which reports the
 * change as an edit by the user.
 */
#include "app/widgets/TextField.h"

#include "app/widgets/Layouts.h"
#include "app/widgets/Style.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace wrenly {

ThinFocusBorder::ThinFocusBorder(QWidget* field) : QWidget(field) {
    // The border covers the whole field, so without this it would catch the clicks meant for the
    // text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(field->rect());
    field->setProperty(Style::ownFocusProperty, true);
    field->installEventFilter(this);

    fade_.setDuration(120);
    fade_.setEasingCurve(QEasingCurve::OutQuad);
    connect(&fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// A popup, such as the context menu, takes the focus only for a while, so the border stays.
// Returning false lets the field handle the event as well.
bool ThinFocusBorder::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (event->type() == QEvent::FocusIn)
        fadeTo(1);
    else if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        fadeTo(0);
    return false;
}

void ThinFocusBorder::fadeTo(double opacity) {
    fade_.stop();
    // Starting from the present value avoids a jump: a fade in stopped at 0.4 goes back from 0.4
    // to 0. Before the first fade the value is empty and reads as 0.
    fade_.setStartValue(fade_.currentValue().toDouble());
    fade_.setEndValue(opacity);
    fade_.start();
}

void ThinFocusBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawRoundedBox(painter, rect(), Style::cornerRadius, Qt::transparent,
                   withOpacity(color(Ink::accent), fade_.currentValue().toDouble()));
}

ThinFocusField::ThinFocusField(const QString& title, ControlSize size, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(title);
    setAccessibleName(title);
    setFixedHeight(controlHeight(size));
    setTextMargins(4, 0, 4, 0);
    new ThinFocusBorder(this);
}

// Call it while the field is empty: the button starts hidden and is shown or hidden when the text
// changes.
void ThinFocusField::setSearchStyle() {
    isSearch_ = true;
    auto* clearButton = new SymbolButton("xmark.circle.fill", "Clear");
    clearButton->setSymbolSize(12);
    clearButton->setCursor(Qt::ArrowCursor);
    clearButton->hide();
    connect(this, &QLineEdit::textChanged, clearButton,
            [clearButton](const QString& text) { clearButton->setVisible(!text.isEmpty()); });
    connect(clearButton, &QAbstractButton::clicked, this, [this] {
        clearAsTheUser();
        setFocus(); // The button that had it has gone.
    });

    auto* row = horizontalStack(0, this);
    row->setContentsMargins(9, 0, 4, 0);
    row->addWidget(new IconView("magnifyingglass", 12, Ink::secondary));
    row->addStretch();
    row->addWidget(clearButton);
    // The magnifier ends at 9 + 12 = 21, so the text begins clear of it; the right margin leaves
    // room for the button.
    setTextMargins(23, 0, 22, 0);
}

// An empty field leaves Escape alone, so the key can still reach a command of the window.
bool ThinFocusField::clearsOnEscape(const QKeyEvent& event) const {
    return isSearch_ && event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && !text().isEmpty();
}

/// Like the clear button of Qt's own, this is an edit by the user.
void ThinFocusField::clearAsTheUser() {
    // clear() emits textChanged but not textEdited, so listeners for the user's edits need the
    // second signal.
    clear();
    emit textEdited(text());
}

bool ThinFocusField::event(QEvent* event) {
    // Before a command of the same key, such as closing the note, takes it.
    if (event->type() == QEvent::ShortcutOverride && clearsOnEscape(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as an ordinary press, and keyPressEvent
        // then does the clearing.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void ThinFocusField::keyPressEvent(QKeyEvent* event) {
    if (clearsOnEscape(*event))
        clearAsTheUser();
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace wrenly
