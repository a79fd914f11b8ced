/*
 * Merges the X screen, the screensavers' signals and a LoginSession into the one signal
 * userDidLeave. Idle time comes from the X screen, or, if none could be opened, from the last
 * input that eventFilter saw.
 */
#include "app/platform/linux/LinuxSessionMonitor.h"

#include "app/platform/linux/LoginSession.h"
#include "app/platform/linux/X11Screen.h"

#include <QGuiApplication>

namespace wrenly {

LinuxSessionMonitor::LinuxSessionMonitor()
    : screen_(X11Screen::open([this](Absence reason) { emit userDidLeave(reason); })) {
    if (!screen_)
        qApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this] { emit applicationActiveDidChange(isApplicationActive()); });
    // Put off until the event loop runs, so that whoever makes this object can connect to its
    // signals before the buses report anything.
    QTimer::singleShot(0, this, &LinuxSessionMonitor::watchBuses);
}

LinuxSessionMonitor::~LinuxSessionMonitor() = default;

std::chrono::milliseconds LinuxSessionMonitor::idleTime() const {
    if (screen_)
        return screen_->idleTime();
    return floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastInput_);
}

bool LinuxSessionMonitor::isApplicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Spontaneous events come from the window system; those the program sends itself must not make the
// user seem present. False lets every event go on to its receiver.
bool LinuxSessionMonitor::eventFilter(QObject*, QEvent* event) {
    // Text that is composed with an input method comes without key events.
    if ((event->isInputEvent() && event->spontaneous()) || event->type() == QEvent::InputMethod)
        lastInput_ = std::chrono::steady_clock::now();
    return false;
}

void LinuxSessionMonitor::watchBuses() {
    // The screensavers differ in their service names and paths, and a false report does no more than lock.
    for (const char* interface : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver", "org.xfce.ScreenSaver"}) {
        const BusObject screensaver{QDBusConnection::sessionBus(), {}, {}, interface};
        screensaver.listen("ActiveChanged", this, [this](const QDBusMessage& signal) {
            if (argument<bool>(signal))
                emit userDidLeave(Absence::screensaver);
        });
    }
    // Owned by this object, whose signal its callback emits.
    new LoginSession([this](Absence reason) { emit userDidLeave(reason); }, this);
}

} // namespace wrenly
