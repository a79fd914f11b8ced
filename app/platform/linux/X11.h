#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace wrenly {

/// The X server on which the program shows its windows.
struct X11Display {
    xcb_connection_t* connection;
    xcb_window_t root;

    /// None on any other window system.
    static std::optional<X11Display> current();
};

/// Takes over a reply or an error, which may be null.
template <typename T>
auto owned(T* reply) {
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}

/// The type of the event that a native event filter was given.
inline int eventType(const void* event) {
    constexpr int sentByClient = 0x80;
    return static_cast<const xcb_generic_event_t*>(event)->response_type & ~sentByClient;
}

} // namespace wrenly
