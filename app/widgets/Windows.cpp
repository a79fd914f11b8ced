/*
 * Brings windows to the front, centres them, and keeps Qt's active window in step with the
 * keyboard. The last of these rests on an event filter on the application, which sees a pop-up
 * hide, waits for the event loop to come round, and then looks among the top-level widgets for the
 * one that holds the focus.
 */
#include "app/widgets/Windows.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace wrenly {
namespace {

QWidget* focusWindowWidget() {
    const QWindow* focused = QGuiApplication::focusWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A widget without a native window has a null handle, so a null focus must not reach the
        // comparison.
        if (focused && window->windowHandle() == focused)
            return window;
    }
    return nullptr;
}

/// Looks again at which window has the keyboard once the last pop-up has closed.
class PopupWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The zero timer lets the hiding finish first. If another pop-up is still open by then,
        // the work is left to that one's own hide event.
        if (event->type() == QEvent::Hide && object->isWidgetType() &&
            static_cast<QWidget*>(object)->windowType() == Qt::Popup)
            QTimer::singleShot(0, this, [] {
                if (QApplication::activePopupWidget() || QApplication::activeWindow())
                    return;
                if (QWidget* window = focusWindowWidget())
                    QApplication::setActiveWindow(window);
            });
        return false;
    }
};

} // namespace

void bringForward(QWidget& window) {
    // Clears just the minimised bit, so a maximised window comes back maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void activateFocusWindowAfterPopups() {
    static auto* const watcher = new PopupWatcher(qApp);
    qApp->installEventFilter(watcher);
}

void centerOnScreen(QWidget& window) {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : window.screen();
    // The size has to be settled first, as the move takes half of it off the screen's centre.
    window.adjustSize();
    window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace wrenly
