/*
 * Converts text, paths, bytes and times between the core's types and Qt's, and wipes buffers that
 * held secrets before letting go of them.
 */
#include "app/platform/Conversions.h"

#include "core/support/Secret.h"

#include <QFile>
#include <QStringDecoder>

namespace wrenly {

QString toQString(std::string_view utf8) {
    // Stateless, so a sequence cut off at the end becomes a replacement character instead of
    // waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), std::ssize(utf8)));
}

QString toQString(const Uuid& id) {
    return QString::fromStdString(id.upper());
}

QString pathToQString(const Path& path) {
    return QFile::decodeName(path.c_str());
}

Path toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QByteArray toQByteArray(ByteView bytes) {
    return {asText(bytes).data(), std::ssize(bytes)};
}

QByteArray takeSecret(Bytes& plain) {
    QByteArray bytes = toQByteArray(plain);
    // Has to come before the assignment, which can give up the memory with its contents still in
    // it.
    wipe(plain.data(), plain.size());
    plain = {};
    return bytes;
}

void releaseSecret(QByteArray& bytes) {
    // Copies share one buffer, so wiping it while another holder exists would destroy that
    // holder's bytes too.
    if (bytes.isDetached())
        wipe(const_cast<char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    bytes = QByteArray();
}

void releaseSecret(QImage& image) {
    if (image.isDetached())
        wipe(const_cast<uchar*>(image.constBits()), static_cast<std::size_t>(image.sizeInBytes()));
    image = QImage();
}

ByteView asBytes(const QByteArray& bytes) {
    return asBytes(std::string_view(bytes.constData(), bytes.size()));
}

QDateTime toQDateTime(Date date) {
    // Rounds towards the past, also before 1970: -0.5 ms becomes -1, where a plain cast would give
    // 0.
    return QDateTime::fromMSecsSinceEpoch(floor<std::chrono::milliseconds>(date).time_since_epoch().count());
}

} // namespace wrenly
