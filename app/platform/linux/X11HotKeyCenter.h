#pragma once

#include "app/platform/HotKeyCenter.h"
#include "app/platform/linux/X11.h"

#include <QAbstractNativeEventFilter>

#include <map>

namespace wrenly {

/// Hot keys as key grabs on the root window. Without an X server every combination is refused.
class X11HotKeyCenter : public HotKeyCenter, public QAbstractNativeEventFilter {
public:
    X11HotKeyCenter();
    ~X11HotKeyCenter() override;

    bool grab(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) override;
    void release(std::uint32_t id) override;
    std::optional<std::uint32_t> keyCode(const QKeyEvent& event) const override;

    bool nativeEventFilter(const QByteArray& kind, void* event, qintptr* result) override;

private:
    /// A combination as the server knows it.
    struct Stroke {
        xcb_keycode_t key;
        std::uint16_t mask;

        bool operator==(const Stroke&) const = default;
    };

    struct Grab {
        xcb_keysym_t keysym;
        Stroke stroke;
    };

    /// Where the current layout has the symbol.
    std::optional<xcb_keycode_t> findKey(xcb_keysym_t keysym) const;
    std::optional<std::uint32_t> idOf(Stroke stroke) const;
    bool grabStroke(Stroke stroke);
    void releaseStroke(Stroke stroke);
    void followLayout();
    void handlePress(const xcb_key_press_event_t& press);

    std::optional<X11Display> display_ = X11Display::current();
    int keyboardEvent_ = -1;
    std::map<std::uint32_t, Grab> grabs_;
    xcb_key_release_event_t lastRelease_{};
};

} // namespace wrenly
