/*
 * Runs some work and pumps the event loop until an event filter has seen the widget's paint event.
 */
#include "bench/Window.h"

#include <QEvent>
#include <QWidget>

namespace wrenly::bench {

void untilPainted(QWidget* widget, const std::function<void()>& work) {
    struct Watcher : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            painted |= event->type() == QEvent::Paint;
            return false;
        }
        bool painted = false;
    } watcher;
    widget->installEventFilter(&watcher);
    work();
    // The work must lead to a paint of this widget, or the loop never ends.
    while (!watcher.painted)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace wrenly::bench
