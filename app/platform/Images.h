#pragma once

#include <QImage>

#include <optional>

namespace wrenly {

/// Upright by its orientation tag; null for bytes that are no picture. Only formats of plain pixels are tried, since a
/// drawing can name files for its renderer to read.
QImage decodeImage(const QByteArray& bytes);

/// None for a null image.
std::optional<QByteArray> pngData(const QImage& image);

} // namespace wrenly
