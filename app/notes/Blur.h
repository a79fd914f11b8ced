#pragma once

#include <QImage>

namespace wrenly {

/// A blur of an opaque picture by `radius` points. The result is far smaller than the picture, so the detail is gone
/// and not just spread out; draw it smoothly scaled.
QImage blurred(const QImage& picture, int radius);

} // namespace wrenly
