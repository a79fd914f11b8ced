#pragma once

#include <QRect>

class QPainter;

namespace wrenly {

/// Fills `area` with the window's colour, and lays the theme's picture into its bottom right corner.
void drawBackdrop(QPainter& painter, const QRect& area);

} // namespace wrenly
