/*
 * Turns encoded pictures into pixels and pixels into PNG data, entirely in memory.
 */
#include "app/platform/Images.h"

#include <QBuffer>
#include <QImageReader>

namespace wrenly {

QImage decodeImage(const QByteArray& bytes) {
    for (const char* format : {"png", "jpeg", "gif", "webp", "tiff", "bmp", "heic", "avif", "ico"}) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, format);
        // Otherwise the reader could fall back on formats outside the list when the named one does
        // not match.
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        if (reader.canRead())
            return reader.read();
    }
    return {};
}

std::optional<QByteArray> pngData(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !image.save(&buffer, "png"))
        return std::nullopt;
    return png;
}

} // namespace wrenly
