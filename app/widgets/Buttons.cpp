/*
 * Draws three kinds of button, each of which works out its size from the same title width and
 * symbol size that its painting uses. PushButton lets the style draw its panel and then adds a
 * title, a symbol or, while busy, a child spinner. SymbolButton and LinkButton paint themselves
 * entirely, and change their look with hover, press and focus. Setters that affect the size call
 * updateGeometry as well as update, so that layouts ask for the new hint.
 */
#include "app/widgets/Buttons.h"

#include "app/widgets/PlainText.h"
#include "app/widgets/Spinner.h"
#include "app/widgets/Style.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace wrenly {
namespace {

int titleWidth(const QAbstractButton& button) {
    // The flag leaves a marking ampersand out of the width, as the painting code hides it too.
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
}

} // namespace

int controlHeight(ControlSize size) {
    return size == ControlSize::small ? 22 : size == ControlSize::regular ? 26 : 32;
}

PushButton::PushButton(const QString& title, ControlSize size, QWidget* parent)
    : QPushButton(plainTitle(title), parent), size_(size) {
    setFont(textFont(size == ControlSize::small ? TextStyle::subheadline : TextStyle::body));
}

void PushButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

void PushButton::setDestructive(bool destructive) {
    destructive_ = destructive;
    update();
}

void PushButton::setBusy(bool busy) {
    // The spinner's existence is the busy state, so a repeated call neither adds a second one nor
    // deletes twice.
    if (busy == (spinner_ != nullptr))
        return;
    if (busy) {
        spinner_ = new Spinner(16, this);
        // resizeEvent places the spinner only at a later change of size, so it needs its first
        // geometry here.
        spinner_->setGeometry(rect());
        spinner_->show();
    } else {
        // Clears the member before the deletion, so that it never points at a deleted spinner.
        delete std::exchange(spinner_, nullptr);
    }
    update();
}

QSize PushButton::sizeHint() const {
    const int padding = size_ == ControlSize::small ? 9 : 13;
    // A symbol replaces the title and counts as 18 wide. At regular size, a title of 60 gives 60 +
    // 2 * 13 = 86 by 26.
    return {(symbol_.isEmpty() ? titleWidth(*this) : 18) + 2 * padding, controlHeight(size_)};
}

QSize PushButton::minimumSizeHint() const {
    // Keeps layouts from squeezing the button until its title is cut.
    return sizeHint();
}

void PushButton::resizeEvent(QResizeEvent*) {
    if (spinner_)
        spinner_->setGeometry(rect());
}

void PushButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Takes effect before the panel is drawn, so a destructive button lacks the look of a default
    // one even when Return would press it.
    if (destructive_)
        option.features.setFlag(QStyleOptionButton::DefaultButton, false);

    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    // A busy button shows its bare panel, over which the child spinner paints.
    if (spinner_)
        return;

    // A disabled destructive button gets the style's ink, so that red does not suggest it can be
    // pressed.
    const QColor ink = color(destructive_ && isEnabled() ? Ink::red : Style::titleInk(option));
    painter.setPen(ink);
    if (symbol_.isEmpty())
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextHideMnemonic, text());
    else
        drawSymbol(painter, rect().adjusted(0, 7, 0, -7), symbol_, ink);
}

SymbolButton::SymbolButton(QString symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setHelp(this, help);
    setFocusPolicy(Qt::TabFocus);
    // Asks for a repaint when the pointer enters or leaves; paintEvent reads underMouse.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void SymbolButton::setSymbolSize(int size) {
    symbolSize_ = size;
    updateGeometry();
    update();
}

void SymbolButton::setMenu(QMenu* menu) {
    // With the menu as context, the connection ends when the menu is destroyed.
    connect(this, &QAbstractButton::clicked, menu, [this, menu] {
        menu->popup(mapToGlobal(QPoint(0, height() + 2)));
        // Only Tab gives this button the focus. Opened from the keyboard, the menu starts at its first item, which
        // also tells a screen reader where the keyboard went.
        if (!hasFocus())
            return;
        // popup returns at once, so this runs while the menu is open. Separators and hidden or
        // disabled items are passed over, and a menu without a usable item gets no active one.
        const QList<QAction*> actions = menu->actions();
        const auto first = std::ranges::find_if(actions, [](const QAction* action) {
            return !action->isSeparator() && action->isVisible() && action->isEnabled();
        });
        if (first != actions.end())
            menu->setActiveAction(*first);
    });
}

QSize SymbolButton::sizeHint() const {
    // For a symbol of 16 this is 24 by 22 alone. A title of 40 makes it 70 wide: 4 before the
    // symbol, 4 between, and 6 after the title.
    return {symbolSize_ + 8 + (text().isEmpty() ? 0 : titleWidth(*this) + 6), symbolSize_ + 6};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool lit = isEnabled() && (underMouse() || isDown());
    if (lit)
        drawRoundedBox(painter, rect(), 5, color(isDown() ? Ink::quaternary : Ink::hover));
    drawFocusRing(painter, *this, rect(), 5);

    const QColor ink =
        isEnabled() ? color(lit ? Ink::primary : Ink::secondary) : withOpacity(color(Ink::tertiary), 0.6);
    // A lone symbol is centred; with a title it starts at 4, which matches the text offset of
    // symbolSize_ + 8 below.
    const double left = text().isEmpty() ? (width() - symbolSize_) / 2.0 : 4;
    drawSymbol(painter, QRectF(left, (height() - symbolSize_) / 2.0, symbolSize_, symbolSize_), symbol_, ink);
    painter.setPen(ink);
    painter.drawText(rect().adjusted(symbolSize_ + 8, 0, 0, 0), Qt::AlignVCenter | Qt::TextHideMnemonic, text());
}

LinkButton::LinkButton(const QString& title, TextStyle style, QWidget* parent) : QAbstractButton(parent) {
    setText(plainTitle(title));
    setFont(textFont(style));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const {
    return {titleWidth(*this), fontMetrics().height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (showsFocus(*this))
        drawRoundedBox(painter, rect(), 3, color(Ink::selection));

    // The underline goes on a copy, because setting the widget's own font while painting would ask
    // for another layout and repaint.
    QFont title = font();
    title.setUnderline(isEnabled() && (underMouse() || showsFocus(*this)));
    painter.setFont(title);
    painter.setPen(isEnabled() ? withOpacity(color(Ink::accent), isDown() ? 0.7 : 1) : color(Ink::tertiary));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::TextHideMnemonic, text());
}

} // namespace wrenly
