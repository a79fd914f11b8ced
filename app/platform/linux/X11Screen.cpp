/*
 * Reports when the screensaver starts or the display goes to sleep, and tells how long the user
 * has been idle. open() needs the screensaver extension and computes its event number; the
 * constructor subscribes to its events and, if the power extension is present, starts a timer that
 * polls it. Both paths end in the same callback, and neither reports the user's return.
 */
#include "app/platform/linux/X11Screen.h"

#include <QCoreApplication>

#include <xcb/dpms.h>
#include <xcb/screensaver.h>

namespace wrenly {
namespace {

/// The power extension sends no events.
constexpr std::chrono::seconds powerCheckInterval{5};

// The reply belongs to the connection's cache, so it must not be freed or given to owned().
const xcb_query_extension_reply_t* findExtension(const X11Display& display, xcb_extension_t& id) {
    const auto* extension = xcb_get_extension_data(display.connection, &id);
    return extension && extension->present ? extension : nullptr;
}

} // namespace

std::unique_ptr<X11Screen> X11Screen::open(Report report) {
    const auto display = X11Display::current();
    const auto* extension = display ? findExtension(*display, xcb_screensaver_id) : nullptr;
    if (!extension)
        return nullptr;
    return std::make_unique<X11Screen>(*display, extension->first_event + XCB_SCREENSAVER_NOTIFY, std::move(report));
}

X11Screen::X11Screen(X11Display display, int screensaverEvent, Report report)
    : display_(display), screensaverEvent_(screensaverEvent), report_(std::move(report)) {
    xcb_screensaver_select_input(display_.connection, display_.root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    // XCB queues requests, so the subscription might otherwise wait for some later flush.
    xcb_flush(display_.connection);
    qApp->installNativeEventFilter(this);

    if (findExtension(display_, xcb_dpms_id)) {
        powerCheck_.callOnTimeout([this] { checkPower(); });
        powerCheck_.start(powerCheckInterval);
    }
}

std::chrono::milliseconds X11Screen::idleTime() const {
    const auto request = xcb_screensaver_query_info(display_.connection, display_.root);
    const auto info = owned(xcb_screensaver_query_info_reply(display_.connection, request, nullptr));
    // Without a reply the user counts as active just now.
    return std::chrono::milliseconds(info ? info->ms_since_user_input : 0);
}

bool X11Screen::nativeEventFilter(const QByteArray&, void* event, qintptr*) {
    if (eventType(event) == screensaverEvent_ &&
        static_cast<xcb_screensaver_notify_event_t*>(event)->state == XCB_SCREENSAVER_STATE_ON)
        report_(SessionMonitor::Absence::screensaver);
    return false;
}

void X11Screen::checkPower() {
    const auto info = owned(xcb_dpms_info_reply(display_.connection, xcb_dpms_info(display_.connection), nullptr));
    const bool wasAsleep = isAsleep_;
    // Standby, suspend and off all count as asleep. A failed query or disabled power management
    // counts as awake.
    isAsleep_ = info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
    // Only the change is reported: on, off, off at three checks gives one report, at the second.
    if (isAsleep_ && !wasAsleep)
        report_(SessionMonitor::Absence::displaySleep);
}

} // namespace wrenly
