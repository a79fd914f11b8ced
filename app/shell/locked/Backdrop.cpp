#include "app/shell/locked/Backdrop.h"

#include "app/widgets/Theme.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <future>

namespace wrenly {

namespace {

constexpr double widthShare = 0.51;
constexpr double largestWidth = 545;
constexpr double tiltDegrees = 12;
constexpr QPointF shiftByWidth(0.06, 0.21);

/// Each mask is applied only where it takes something away, and there also to what the drawing has outside its frame.
void fadeOut(QPainter& painter, const QRectF& picture) {
    const QRectF everything = painter.transform().inverted().mapRect(QRectF(painter.window()));
    const QRectF top(everything.topLeft(), QPointF(everything.right(), picture.top() + 0.55 * picture.height()));
    const QRectF side(everything.topLeft(), QPointF(picture.left() + 0.2 * picture.width(), everything.bottom()));

    QLinearGradient downwards(picture.topLeft(), picture.bottomLeft());
    downwards.setStops({{0, Qt::transparent}, {0.22, withOpacity(Qt::black, 0.35)}, {0.55, Qt::black}});
    QLinearGradient across(picture.topLeft(), picture.topRight());
    across.setStops({{0, Qt::transparent}, {0.2, Qt::black}});

    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(top, downwards);
    painter.fillRect(side, across);
}

/// As much of the tilted picture as lies inside the window, in device pixels.
QImage renderPicture(double width, bool dark) {
    QSvgRenderer drawing(QString(dark ? ":/art/BackdropDark.svg" : ":/art/Backdrop.svg"));
    const double height = width * drawing.viewBoxF().height() / drawing.viewBoxF().width();

    // The origin is the picture's bottom right corner, and once it is placed, the window's.
    const QRectF picture(-width, -height, width, height);
    QTransform placement = QTransform::fromTranslate(shiftByWidth.x() * width, shiftByWidth.y() * width);
    placement.rotate(tiltDegrees);
    const QPoint extent = -placement.mapRect(picture).toAlignedRect().topLeft();

    QImage image(extent.x(), extent.y(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(placement * QTransform::fromTranslate(extent.x(), extent.y()));
    drawing.render(&painter, picture);
    fadeOut(painter, picture);
    return image;
}

/// The picture for a window of this width in the current theme. The last one is kept.
const std::shared_future<QImage>& pictureFor(int windowWidth, double scale) {
    static std::pair<int, bool> kept;
    static std::shared_future<QImage> picture;

    const std::pair wanted(qRound(std::min(widthShare * windowWidth, largestWidth) * scale), Theme::isDark());
    if (std::exchange(kept, wanted) != wanted)
        picture = std::async(std::launch::async, renderPicture, wanted.first, wanted.second);
    return picture;
}

} // namespace

void prepareBackdrop(const QWidget& window) {
    pictureFor(window.width(), window.devicePixelRatioF());
}

void drawBackdrop(QWidget& screen) {
    const double scale = screen.devicePixelRatioF();
    const QImage& picture = pictureFor(screen.width(), scale).get();
    QRectF target(QPointF(), QSizeF(picture.size()) / scale);
    target.moveBottomRight(QRectF(screen.rect()).bottomRight());

    QPainter painter(&screen);
    painter.fillRect(screen.rect(), color(Ink::window));
    painter.setOpacity(Theme::isDark() ? 0.85 : 1.0);
    painter.setCompositionMode(Theme::isDark() ? QPainter::CompositionMode_SourceOver
                                               : QPainter::CompositionMode_Multiply);
    painter.drawImage(target, picture);
}

} // namespace wrenly
