#include "app/notes/preview/Picture.h"

#include "app/platform/WipingFrees.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>

namespace wrenly {
namespace {

constexpr std::int64_t maximumPixels = 256'000'000;

thread_local bool isDecoding = false;

/// The decoders' warnings quote the file, and a desktop keeps a program's output in a log on disk.
void muteDecoders() {
    static const QtMessageHandler next =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!isDecoding && next)
                next(type, context, message);
        });
}

/// Other image plug-ins may be installed, some of which follow references or hand the bytes to another program.
bool isSelfContained(const QByteArray& format) {
    static const QByteArrayList formats{"avif", "bmp", "gif", "heic", "heif", "icns", "ico",  "jp2", "jpeg",
                                        "jxl",  "pbm", "pgm", "png",  "ppm",  "tga",  "tiff", "webp"};
    return formats.contains(format);
}

QSize fitted(QSize size, QSize bounds) {
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo({1, 1});
}

QImage decodeRaster(QImageReader& reader, QSize bounds) {
    const QSize size = reader.size();
    if (std::int64_t{size.width()} * size.height() > maximumPixels)
        return {};
    reader.setAutoTransform(true);
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        bounds.transpose();
    if (size.width() > bounds.width() || size.height() > bounds.height())
        reader.setScaledSize(fitted(size, bounds));
    return reader.read();
}

bool isOutsideReference(const QXmlStreamAttribute& attribute) {
    static const QRegularExpression embedded(R"(\Adata:image/\w+;base64,(iVBORw0KGg|/9j/)[\w+/=\s]*+\z)");
    return attribute.qualifiedName().endsWith(u"href") && !embedded.match(attribute.value().toString()).hasMatch();
}

/// Qt's renderer reads the files that `image` elements and style-sheet instructions name. This copy has neither, but
/// keeps embedded PNG and JPEG pictures.
QByteArray withoutOutsideReferences(const QByteArray& svg) {
    QByteArray result;
    QXmlStreamWriter writer(&result);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.qualifiedName().endsWith(u"image") && std::ranges::any_of(attributes, isOutsideReference)) {
                reader.skipCurrentElement();
                continue;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : attributes)
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        } else if (reader.isEndElement()) {
            writer.writeEndElement();
        } else if (reader.isCharacters()) {
            writer.writeCharacters(reader.text().toString());
        }
    }
    return reader.hasError() ? QByteArray() : result;
}

QImage decodeSvg(const QByteArray& bytes, QSize bounds) {
    QSvgRenderer renderer(withoutOutsideReferences(bytes));
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    QImage image(fitted(renderer.defaultSize(), bounds), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

QImage decodePicture(const QByteArray& bytes, QSize bounds) {
    muteDecoders();
    const QScopedValueRollback decoding(isDecoding, true);
    // The decoders free unwiped what they read and unpack: the file's bytes, its rows and zlib's window.
    const WipingFrees wiping;

    QBuffer buffer;
    buffer.setData(bytes);
    // A buffered device would keep a copy of its own, which it would not wipe.
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&buffer);
    return isSelfContained(reader.format()) ? decodeRaster(reader, bounds) : decodeSvg(bytes, bounds);
}

} // namespace wrenly
