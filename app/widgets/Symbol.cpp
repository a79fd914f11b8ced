/*
 * Turns SVG resources into pictures at the exact pixel size needed, tinted or in their own
 * colours. Direct drawing and icons both end in rendered, which keeps its results in Qt's pixmap
 * cache. Icons hold a function for the tint instead of finished pixmaps, so the colour is worked
 * out when they are drawn.
 */
#include "app/widgets/Symbol.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace wrenly {
namespace {

/// A picture of the resources, `side` device pixels square, in one colour if `tint` is valid.
QPixmap rendered(const QString& resource, int side, const QColor& tint) {
    // Size and tint belong to the key, so a change of theme or of screen scale finds or makes
    // another picture instead of reusing the wrong one.
    const QString key = resource + QString(" %1 %2").arg(side).arg(tint.isValid() ? tint.rgba() : 0);
    QPixmap pixmap;
    // A size of zero or less returns the null pixmap, as there is no image to paint on.
    if (side <= 0 || QPixmapCache::find(key, &pixmap))
        return pixmap;

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(resource).render(&painter);
    if (tint.isValid()) {
        // SourceIn keeps the alpha of what was drawn and replaces its colour, so soft edges
        // survive the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    // The painter must let go of the image before the image is moved from.
    painter.end();

    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

/// Draws on whole device pixels, which keeps thin strokes sharp.
void drawPicture(QPainter& painter, const QRectF& bounds, const QString& resource, const QColor& tint) {
    const double scale = painter.device()->devicePixelRatioF();
    // At a scale of 1.5, bounds 13 wide starting at x = 11 give 19.5, rounded to a side of 20. The
    // centre 17.5 becomes 26.25 in device pixels, the corner 16.25, snapped to 16 and divided by
    // the scale again for the painter.
    const QPixmap pixmap = rendered(resource, qRound(std::min(bounds.width(), bounds.height()) * scale), tint);
    const QPointF corner = bounds.center() * scale - QPointF(pixmap.width(), pixmap.height()) / 2;
    const QPointF snapped(std::floor(corner.x()), std::floor(corner.y()));
    painter.drawPixmap(QRectF(snapped / scale, QSizeF(pixmap.size()) / scale), pixmap, pixmap.rect());
}

QString symbolResource(const QString& name) {
    return ":/symbols/" + name + ".svg";
}

class PictureEngine : public QIconEngine {
public:
    /// Asked at each drawing, since the theme may have changed.
    using Tint = std::function<QColor(QIcon::Mode)>;

    PictureEngine(QString resource, Tint tint) : resource_(std::move(resource)), tint_(std::move(tint)) {}

    QIconEngine* clone() const override { return new PictureEngine(resource_, tint_); }

    /// What a window manager or a tray is offered.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {64, 64}, {128, 128}};
    }

    void paint(QPainter* painter, const QRect& bounds, QIcon::Mode mode, QIcon::State) override {
        drawPicture(*painter, bounds, resource_, tint_(mode));
    }

    // The size counts as device pixels here, with no scale applied. A request for 24 by 16 gives a
    // square of 16.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return rendered(resource_, std::min(size.width(), size.height()), tint_(mode));
    }

private:
    QString resource_;
    Tint tint_;
};

} // namespace

void drawSymbol(QPainter& painter, const QRectF& bounds, const QString& name, const QColor& color) {
    drawPicture(painter, bounds, symbolResource(name), color);
}

QIcon symbolIcon(const QString& name, Ink ink) {
    // The ink is captured, not its colour, which lets the same icon change with the theme. QIcon
    // takes ownership of the engine.
    return QIcon(new PictureEngine(symbolResource(name), [ink](QIcon::Mode mode) {
        return color(mode == QIcon::Disabled ? Ink::tertiary : ink);
    }));
}

QIcon symbolIcon(const QString& name, const QColor& color) {
    return QIcon(new PictureEngine(symbolResource(name), [color](QIcon::Mode) { return color; }));
}

QIcon applicationIcon() {
    // An invalid colour means no tint, so the artwork keeps its own colours.
    return QIcon(new PictureEngine(":/art/AppIcon.svg", [](QIcon::Mode) { return QColor(); }));
}

IconView::IconView(QIcon icon, int size, QWidget* parent) : QWidget(parent), icon_(std::move(icon)), size_(size) {
    setFixedSize(size, size);
}

IconView::IconView(const QString& symbol, int size, Ink ink, QWidget* parent)
    : IconView(symbolIcon(symbol, ink), size, parent) {}

void IconView::setIcon(QIcon icon) {
    icon_ = std::move(icon);
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The icon stays centred at its own size even if the widget is later given another one.
    icon_.paint(&painter, QRect((width() - size_) / 2, (height() - size_) / 2, size_, size_));
}

} // namespace wrenly
