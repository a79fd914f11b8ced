/*
 * Paints a picture from a scaled copy that is kept until the size in device pixels changes.
 * heightForWidth and paintEvent both rely on shownSize, so the room asked for matches what is
 * painted.
 */
#include "app/notes/preview/PictureView.h"

#include "app/platform/Conversions.h"
#include "app/platform/WipingFrees.h"

#include <QPainter>

namespace wrenly {

PictureView::PictureView(QImage picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {}

PictureView::~PictureView() {
    releaseSecret(scaled_);
    releaseSecret(picture_);
}

int PictureView::heightForWidth(int width) const {
    return shownSize(width).height();
}

QSize PictureView::shownSize(int width) const {
    const QSize bounds = largestSize.boundedTo({width, largestSize.height()});
    // Small pictures grow too: 100×50 at a width of 400 becomes 400×200. A very flat one keeps a
    // height of 1.
    return picture_.size().scaled(bounds, Qt::KeepAspectRatio).expandedTo({1, 1});
}

void PictureView::paintEvent(QPaintEvent*) {
    const QSize size = shownSize(width());
    const QSize pixels = size * devicePixelRatio();
    if (scaled_.size() != pixels) {
        releaseSecret(scaled_);
        const WipingFrees wiping; // Scaling first converts a picture of some formats, and frees the copy.
        scaled_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Without the ratio, the brush would paint the picture twice too large on a screen with a
        // ratio of 2.
        scaled_.setDevicePixelRatio(devicePixelRatio());
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scaled_);
    painter.drawRoundedRect(QRect({}, size), 6, 6);
}

} // namespace wrenly
