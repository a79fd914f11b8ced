/*
 * Hands out Qt's own XCB connection, which remains Qt's to close, and the root window of the
 * server's first screen.
 */
#include "app/platform/linux/X11.h"

#include <QGuiApplication>

namespace wrenly {

std::optional<X11Display> X11Display::current() {
    if (QGuiApplication::platformName() != "xcb")
        return std::nullopt;
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    return X11Display{connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
}

} // namespace wrenly
