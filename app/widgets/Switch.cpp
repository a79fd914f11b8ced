/*
 * Turns a check box into a sliding switch while leaving its checked state, keys and signals to
 * QCheckBox. A toggle starts the animation, each new value asks for a repaint, and the painting
 * reads the position back from 0 (off) to 1 (on).
 */
#include "app/widgets/Switch.h"

#include "app/widgets/Surface.h"

#include <QPainter>

namespace wrenly {

Switch::Switch(const QString& name, QWidget* parent) : QCheckBox(parent) {
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    slide_.setDuration(120);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        // A hidden switch does not animate, so a value set before the form appears shows at its
        // final place.
        slide_.stop();
        slide_.setStartValue(on ? 0.0 : 1.0);
        slide_.setEndValue(on ? 1.0 : 0.0);
        if (isVisible())
            slide_.start();
    });
}

QSize Switch::sizeHint() const {
    return {36, 20};
}

QSize Switch::minimumSizeHint() const {
    return sizeHint();
}

bool Switch::hitButton(const QPoint& position) const {
    // The full area takes clicks, not just the parts a check box would have.
    return rect().contains(position);
}

void Switch::paintEvent(QPaintEvent*) {
    const bool sliding = slide_.state() == QAbstractAnimation::Running;
    const double position = sliding ? slide_.currentValue().toDouble() : isChecked();
    const double radius = height() / 2.0;

    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : 0.5);
    drawRoundedBox(painter, rect(), radius, color(Ink::outline));
    drawRoundedBox(painter, rect(), radius, withOpacity(color(Ink::accent), position));
    drawFocusRing(painter, *this, rect(), radius);

    const double knob = height() - 4;
    // At 36 by 20 the knob is 16 wide and its left edge travels from 2 to 18, leaving a margin of
    // 2 at either end.
    drawRoundedBox(painter, QRectF(2 + position * (width() - height()), 2, knob, knob), knob / 2, Qt::white);
}

} // namespace wrenly
