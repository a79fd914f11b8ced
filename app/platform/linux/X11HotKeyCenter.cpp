#include "app/platform/linux/X11HotKeyCenter.h"

#include "app/platform/linux/KeyCodes.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#include <array>
#include <utility>

namespace wrenly {
namespace {

constexpr std::uint16_t capsLock = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t numLock = XCB_MOD_MASK_2;

/// The server takes the lock keys for modifiers, so a combination is grabbed once for each of their states.
constexpr std::array<std::uint16_t, 4> lockStates{0, capsLock, numLock, capsLock | numLock};

std::uint16_t maskOf(std::uint32_t modifiers) {
    return (modifiers & HotKeyCenter::command ? XCB_MOD_MASK_CONTROL : 0) |
           (modifiers & HotKeyCenter::shift ? XCB_MOD_MASK_SHIFT : 0) |
           (modifiers & HotKeyCenter::option ? XCB_MOD_MASK_1 : 0) |
           (modifiers & HotKeyCenter::control ? XCB_MOD_MASK_4 : 0);
}

auto readLayout(const X11Display& display) {
    return std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>(
        xcb_key_symbols_alloc(display.connection), &xcb_key_symbols_free);
}

/// Whether an event of the keyboard extension announces a new keyboard or a new map.
bool isLayoutChange(const void* event) {
    constexpr std::uint8_t mapNotify = 1;
    return static_cast<const xcb_generic_event_t*>(event)->pad0 <= mapNotify;
}

} // namespace

X11HotKeyCenter::X11HotKeyCenter() {
    if (!display_)
        return;
    constexpr std::string_view name = "XKEYBOARD";
    const auto request = xcb_query_extension(display_->connection, name.size(), name.data());
    if (const auto extension = owned(xcb_query_extension_reply(display_->connection, request, nullptr));
        extension && extension->present)
        keyboardEvent_ = extension->first_event;
    qApp->installNativeEventFilter(this);
}

X11HotKeyCenter::~X11HotKeyCenter() {
    for (const auto& [id, grab] : grabs_)
        releaseStroke(grab.stroke);
}

bool X11HotKeyCenter::grab(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) {
    release(id);
    const auto keysym = keysymForKeyCode(keyCode);
    if (!display_ || !keysym)
        return false;
    const auto key = findKey(*keysym);
    if (!key || !grabStroke({*key, maskOf(modifiers)}))
        return false;
    grabs_[id] = {*keysym, {*key, maskOf(modifiers)}};
    return true;
}

void X11HotKeyCenter::release(std::uint32_t id) {
    if (const auto grab = grabs_.extract(id))
        releaseStroke(grab.mapped().stroke);
}

std::optional<std::uint32_t> X11HotKeyCenter::keyCode(const QKeyEvent& event) const {
    if (!display_)
        return keyCodeForKeysym(event.nativeVirtualKey());

    // The event's own symbol depends on Shift and on the active layout, so look at all that the key bears.
    constexpr int symbolsPerKey = 4;
    const auto layout = readLayout(*display_);
    const auto key = static_cast<xcb_keycode_t>(event.nativeScanCode());
    for (int column = 0; column < symbolsPerKey; ++column) {
        if (const auto code = keyCodeForKeysym(xcb_key_symbols_get_keysym(layout.get(), key, column)))
            return code;
    }
    return keyCodeForOtherCharacter(xcb_key_symbols_get_keysym(layout.get(), key, 0));
}

bool X11HotKeyCenter::nativeEventFilter(const QByteArray&, void* event, qintptr*) {
    const int type = eventType(event);
    if (type == XCB_KEY_PRESS)
        handlePress(*static_cast<xcb_key_press_event_t*>(event));
    else if (type == XCB_KEY_RELEASE)
        lastRelease_ = *static_cast<xcb_key_release_event_t*>(event);
    else if (type == keyboardEvent_ && isLayoutChange(event))
        followLayout();

    // Qt has to see the press too: its time is what entitles a window to come forward.
    return false;
}

std::optional<xcb_keycode_t> X11HotKeyCenter::findKey(xcb_keysym_t keysym) const {
    const auto layout = readLayout(*display_);
    const auto keys = owned(xcb_key_symbols_get_keycode(layout.get(), keysym));
    if (!keys || *keys == XCB_NO_SYMBOL)
        return std::nullopt;

    // Another key may have the same symbol under Shift or AltGr.
    for (const xcb_keycode_t* key = keys.get(); *key != XCB_NO_SYMBOL; ++key) {
        if (xcb_key_symbols_get_keysym(layout.get(), *key, 0) == keysym)
            return *key;
    }
    return *keys;
}

std::optional<std::uint32_t> X11HotKeyCenter::idOf(Stroke stroke) const {
    for (const auto& [id, grab] : grabs_) {
        if (grab.stroke == stroke)
            return id;
    }
    return std::nullopt;
}

bool X11HotKeyCenter::grabStroke(Stroke stroke) {
    // The server would let us take our own combination a second time.
    if (idOf(stroke))
        return false;

    for (const std::uint16_t locks : lockStates) {
        const auto request = xcb_grab_key_checked(display_->connection, false, display_->root, stroke.mask | locks,
                                                  stroke.key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (owned(xcb_request_check(display_->connection, request))) {
            releaseStroke(stroke);
            return false;
        }
    }
    return true;
}

void X11HotKeyCenter::releaseStroke(Stroke stroke) {
    for (const std::uint16_t locks : lockStates)
        xcb_ungrab_key(display_->connection, stroke.key, display_->root, stroke.mask | locks);
    xcb_flush(display_->connection);
}

void X11HotKeyCenter::followLayout() {
    for (auto& [id, grab] : grabs_) {
        const Stroke moved{findKey(grab.keysym).value_or(grab.stroke.key), grab.stroke.mask};
        if (grabStroke(moved))
            releaseStroke(std::exchange(grab.stroke, moved));
    }
}

void X11HotKeyCenter::handlePress(const xcb_key_press_event_t& press) {
    // A key that is held down repeats as a release and a press at the same instant.
    const bool isRepeat = press.detail == lastRelease_.detail && press.time == lastRelease_.time;
    if (press.event != display_->root || isRepeat)
        return;
    const auto held = static_cast<std::uint16_t>(press.state & maskOf(command | shift | option | control));
    if (const auto id = idOf({press.detail, held}))
        emit pressed(*id);
}

} // namespace wrenly
