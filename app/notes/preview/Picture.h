#pragma once

#include <QImage>

namespace wrenly {

/// Decodes an image file, upright and no larger than `bounds`. Null if it is damaged, of an unknown format or absurdly
/// large. Nothing that the file refers to is loaded. Safe on any thread.
QImage decodePicture(const QByteArray& bytes, QSize bounds);

} // namespace wrenly
