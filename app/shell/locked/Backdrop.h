#pragma once

class QWidget;

namespace wrenly {

/// Starts to render the picture on another thread, so that it is ready by the time the window is first painted.
void prepareBackdrop(const QWidget& window);

/// Paints `screen` in the window's colour, with the theme's picture in its bottom right corner.
void drawBackdrop(QWidget& screen);

} // namespace wrenly
