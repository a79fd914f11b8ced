#include "app/widgets/Windows.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace wrenly {

void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void centerOnScreen(QWidget& window) {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : window.screen();
    window.adjustSize();
    window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace wrenly
