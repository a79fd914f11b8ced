#include "app/notes/Blur.h"

#include <QTransform>

#include <algorithm>

namespace wrenly {

namespace {

/// The radius of the blur, in pixels of the reduced picture.
constexpr int reducedRadius = 6;

/// Three box filters in a row come close to a Gaussian one.
constexpr int boxPasses = 3;
constexpr int boxReach = reducedRadius / 2;

void boxFilterRows(QImage& image) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::vector<QRgb> source(row, row + width);
        for (int x = 0; x < width; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int near = x - boxReach; near <= x + boxReach; ++near) {
                const QRgb pixel = source[std::clamp(near, 0, width - 1)];
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
            }
            const auto mean = [](int sum) { return (sum + boxReach) / (2 * boxReach + 1); };
            row[x] = qRgb(mean(red), mean(green), mean(blue));
        }
    }
}

} // namespace

QImage blurred(const QImage& picture, int radius) {
    const QSize reduced = (picture.deviceIndependentSize() * reducedRadius / radius).toSize().expandedTo({1, 1});
    QImage image =
        picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    for (const int turn : {90, -90}) {
        for (int pass = 0; pass < boxPasses; ++pass)
            boxFilterRows(image);
        image = image.transformed(QTransform().rotate(turn));
    }
    return image;
}

} // namespace wrenly
