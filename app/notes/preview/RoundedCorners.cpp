/*
 * Tracks the parent's size through an event filter and, on each paint, fills only what lies
 * between the full rectangle and a rounded one, then strokes the outline.
 */
#include "app/notes/preview/RoundedCorners.h"

#include "app/widgets/Surface.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace wrenly {
namespace {

constexpr double radius = 6;

} // namespace

RoundedCorners::RoundedCorners(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent is used at once, so it must not be null.
    parent->installEventFilter(this);
}

bool RoundedCorners::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void RoundedCorners::paintEvent(QPaintEvent*) {
    QPainterPath corners;
    corners.addRect(rect());
    // A path fills by the odd-even rule by default, so the area inside both shapes counts twice
    // and stays unpainted.
    corners.addRoundedRect(rect(), radius, radius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(corners, color(Ink::content));
    drawRoundedBox(painter, rect(), radius, Qt::transparent, color(Ink::separator));
}

} // namespace wrenly
