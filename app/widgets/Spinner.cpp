/*
 * Turns a ring of eight fading spokes by one spoke every 100 ms, a full turn in 0.8 s, with a
 * timer that runs only while the widget is shown.
 */
#include "app/widgets/Spinner.h"

#include <QPainter>

namespace wrenly {
namespace {

constexpr int spokes = 8;

} // namespace

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent), size_(size) {
    setAccessibleName("In progress");
    setMinimumSize(size, size);
}

QSize Spinner::sizeHint() const {
    return {size_, size_};
}

void Spinner::showEvent(QShowEvent*) {
    timer_.start(100, this);
}

void Spinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void Spinner::timerEvent(QTimerEvent*) {
    step_ = (step_ + 1) % spokes;
    update();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.rotate(360.0 * step_ / spokes);
    // The last spoke has full strength and stands at 45 degrees times step_, clockwise from the
    // top; those behind it fade to one eighth. At step 2 it points right.
    for (int spoke = 1; spoke <= spokes; ++spoke) {
        const QColor ink = withOpacity(color(Ink::secondary), static_cast<double>(spoke) / spokes);
        painter.setPen(QPen(ink, size_ / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.rotate(360.0 / spokes);
        painter.drawLine(QLineF(0, -0.24 * size_, 0, -0.43 * size_));
    }
}

} // namespace wrenly
