/*
 * Builds the frame shared by the locked screens: a scrolling column of fixed width over a painted
 * backdrop, with a theme toggle and a credit laid over two corners. Derived screens fill the
 * column after this constructor has run. Each layout request from the column and each resize leads
 * to fitColumn, which sets the gaps and margins anew. Return and focus are handed on to the
 * derived screen through performDefaultAction and firstField.
 */
#include "app/shell/locked/LockedScreen.h"

#include "app/shell/forms/ReturnKey.h"
#include "app/shell/locked/Backdrop.h"
#include "app/widgets/Appearance.h"
#include "app/widgets/Credits.h"
#include "app/widgets/FocusChain.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

#include <QFocusEvent>
#include <QScrollArea>
#include <QTimer>

namespace wrenly {

namespace {

constexpr int iconSize = 72;
constexpr int elementSpacing = 18;
constexpr int tightestSpacing = 10;
constexpr int cornerInset = 14;

} // namespace

LockedScreen::LockedScreen(QWidget* parent)
    : QWidget(parent), scroller_(new QScrollArea), elements_(new QWidget), themeToggle_(new ThemeToggle),
      credit_(new ArdlowCredit(true)) {
    // Qt then doesn't erase the widget before painting, so paintEvent has to cover the whole of
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    QWidget* elements = elements_;
    elements->setFixedWidth(columnWidth);
    column_ = verticalStack(elementSpacing, elements);
    column_->addWidget(new IconView(applicationIcon(), iconSize), 0, Qt::AlignHCenter);
    elements->installEventFilter(this);

    auto* page = new QWidget;
    QBoxLayout* centred = verticalStack(0, page);
    centred->addStretch(1);
    QBoxLayout* row = horizontalStack(0);
    centred->addLayout(row);
    row->addWidget(elements);
    row->addStretch();
    centred->addStretch(1);

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(page);
    scroller_->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns this property on for the widget it is given; the page
    // would then hide the backdrop.
    page->setAutoFillBackground(false);

    auto* layers = new QGridLayout(this);
    layers->setContentsMargins({});
    layers->addWidget(scroller_, 0, 0);
    auto* corners = new QGridLayout;
    // Both layers share cell 0, 0. The scroller joins the window first, so the corner widgets
    // stack above it.
    layers->addLayout(corners, 0, 0);
    corners->setContentsMargins(cornerInset, cornerInset, cornerInset, cornerInset);
    corners->addWidget(themeToggle_, 0, 0, Qt::AlignTop | Qt::AlignRight);
    corners->addWidget(credit_, 0, 0, Qt::AlignBottom | Qt::AlignLeft);
}

Label* LockedScreen::addTitle(const QString& title) {
    auto* label = new Label(title, TextStyle::title2);
    label->setWeight(QFont::DemiBold);
    column_->addWidget(label, 0, Qt::AlignHCenter);
    return label;
}

void LockedScreen::reveal(QWidget* element) {
    // The nested layouts take a few turns of the event loop to make room for it.
    constexpr std::chrono::milliseconds layoutDelay(50);
    QTimer::singleShot(layoutDelay, element, [this, element] {
        if (element->isVisible())
            scroller_->ensureWidgetVisible(element);
    });
}

/// The gaps give a little before a scroll bar appears, and the column stays in the middle when one does.
void LockedScreen::fitColumn() {
    // Starts at -1 because n elements have n - 1 gaps between them. Hidden elements count as empty
    // and add none.
    int gaps = -1;
    for (int index = 0; index < column_->count(); ++index)
        gaps += column_->itemAt(index)->isEmpty() ? 0 : 1;
    const int elementsHeight = column_->totalHeightForWidth(columnWidth) - gaps * column_->spacing();
    const int room = height() - 2 * cornerInset - elementsHeight;
    // With 600 of height, insets of 28 and elements of 500, 72 is left; over five gaps that gives
    // 14. When less than 10 a gap is left, the gaps stay at 10 and the column scrolls.
    const int spacing = std::clamp(room / std::max(gaps, 1), tightestSpacing, elementSpacing);
    // Setting the spacing posts another layout request, which comes back here through eventFilter.
    // Skipping an unchanged value ends that loop.
    if (spacing != column_->spacing())
        column_->setSpacing(spacing);
    // Measured from the screen's width and not the viewport's, so a scroll bar doesn't shift the
    // column.
    scroller_->widget()->layout()->setContentsMargins((width() - columnWidth) / 2, cornerInset, 0, cornerInset);
}

bool LockedScreen::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        fitColumn();
    return false;
}

void LockedScreen::resizeEvent(QResizeEvent*) {
    fitColumn();
}

void LockedScreen::keyPressEvent(QKeyEvent* event) {
    if (isReturnKey(*event)) {
        if (!pressFocusedButton(*this))
            performDefaultAction();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void LockedScreen::paintEvent(QPaintEvent*) {
    drawBackdrop(*this);
}

/// By then the screen has put its elements in the column. The field takes the focus itself: focused, the screen
/// would pass it on, and assistive tools would hear the screen as a nameless stop after the field.
void LockedScreen::showEvent(QShowEvent* event) {
    if (!std::exchange(isChained_, true))
        chainFocus({themeToggle_, elements_, credit_});
    // A spontaneous show comes from the window system, as when a minimised window returns, and
    // leaves the focus where it was.
    if (!event->spontaneous())
        firstField().setFocus();
}

void LockedScreen::focusInEvent(QFocusEvent* event) {
    firstField().setFocus(event->reason());
}

} // namespace wrenly
