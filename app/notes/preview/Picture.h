#pragma once

#include <QImage>

namespace wrenly {

/// Decodes an image file, upright and no larger than `bounds`. Null if it is damaged, of an unknown format or absurdly
/// large. Nothing that the file refers to is loaded, and nothing of the file is left in the memory that decoding frees.
/// Safe on any thread.
QImage decodePicture(const QByteArray& bytes, QSize bounds);

} // namespace wrenly
