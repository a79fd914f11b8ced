#include "app/shell/locked/LockedScreen.h"

#include "app/shell/forms/ReturnKey.h"
#include "app/shell/locked/Backdrop.h"
#include "app/widgets/Appearance.h"
#include "app/widgets/Credits.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace wrenly {

namespace {

constexpr int iconSize = 72;
constexpr int elementSpacing = 18;
constexpr int cornerInset = 14;

} // namespace

LockedScreen::LockedScreen(QWidget* parent) : QWidget(parent), scroller_(new QScrollArea) {
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* elements = new QWidget;
    elements->setFixedWidth(columnWidth);
    column_ = verticalStack(elementSpacing, elements);
    column_->addWidget(new IconView(applicationIcon(), iconSize), 0, Qt::AlignHCenter);

    auto* page = new QWidget;
    auto* centred = new QGridLayout(page);
    centred->setContentsMargins(0, cornerInset, 0, cornerInset);
    centred->setSpacing(0);
    centred->addWidget(elements, 1, 1);
    for (const int side : {0, 2}) {
        centred->setRowStretch(side, 1);
        centred->setColumnStretch(side, 1);
    }

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(page);
    scroller_->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);

    auto* layers = new QGridLayout(this);
    layers->setContentsMargins({});
    layers->addWidget(scroller_, 0, 0);
    auto* corners = new QGridLayout;
    layers->addLayout(corners, 0, 0);
    corners->setContentsMargins(cornerInset, cornerInset, cornerInset, cornerInset);
    corners->addWidget(new ThemeToggle, 0, 0, Qt::AlignTop | Qt::AlignRight);
    corners->addWidget(new ArdlowCredit(true), 0, 0, Qt::AlignBottom | Qt::AlignLeft);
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

void LockedScreen::keyPressEvent(QKeyEvent* event) {
    if (isReturnKey(*event))
        performDefaultAction();
    else
        QWidget::keyPressEvent(event);
}

void LockedScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBackdrop(painter, rect());
}

} // namespace wrenly
