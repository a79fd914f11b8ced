/*
 * Paints the plain shapes that other controls are built from: filled boxes, hairlines and focus
 * rings. The rings and the rounded or outlined surfaces go through drawRoundedBox, which restores
 * the painter afterwards, so callers keep their own pen and brush. Colours are looked up at each
 * painting, so a repaint is enough to follow the theme.
 */
#include "app/widgets/Surface.h"

#include <QPainter>

namespace wrenly {

Surface::Surface(Ink fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void Surface::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void Surface::setOutlined(bool outlined) {
    outlined_ = outlined;
    update();
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (cornerRadius_ == 0 && !outlined_)
        painter.fillRect(rect(), color(fill_));
    else
        drawRoundedBox(painter, rect(), cornerRadius_, color(fill_),
                       outlined_ ? color(Ink::separator) : Qt::transparent);
}

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : Surface(Ink::separator, parent) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void drawRoundedBox(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill, const QColor& outline) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(bounds, radius, radius);
    }
    if (outline.alpha() > 0) {
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        // A pen of one pixel is centred on its path, so the path moves in by half a pixel. For
        // bounds from 0 to 20 it runs from 0.5 to 19.5, and the line covers 0 to 1 and 19 to 20.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
    painter.restore();
}

bool showsFocus(const QWidget& control) {
    // Qt keeps this attribute on the window, not on the control that has the focus.
    return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QPainter& painter, const QWidget& control, const QRectF& bounds, double radius) {
    if (showsFocus(control))
        drawFocusRing(painter, bounds, radius);
}

void drawFocusRing(QPainter& painter, const QRectF& bounds, double radius) {
    // Two lines, so that the ring shows on the accent colour as well.
    drawRoundedBox(painter, bounds, radius, Qt::transparent, color(Ink::accent));
    drawRoundedBox(painter, bounds.adjusted(1, 1, -1, -1), radius - 1, Qt::transparent, color(Ink::selection));
}

} // namespace wrenly
