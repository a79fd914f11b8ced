/*
 * Runs a virtual X server and a session bus as child processes, and watches and drives other
 * programs through the X protocol. The constructor sets the environment that programs started
 * later inherit, so a Screen must exist before them. Callers poll pixels with waitUntil, and must
 * call focusWindowAt before type, since the keys go to the window it stored.
 */
#include "bench/Screen.h"

#include <QDeadlineTimer>

#include <xcb/xcb_keysyms.h>

#include <cstring>
#include <memory>
#include <thread>

namespace wrenly::bench {
namespace {

using namespace std::chrono_literals;

constexpr xcb_keysym_t returnKeysym = 0xff0d;

template <typename Reply>
auto owned(Reply* reply) {
    // A null reply stands for an error. Any other reply was allocated by xcb, which leaves freeing
    // it to the caller.
    if (!reply)
        throw std::runtime_error("The X server refused a request.");
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

} // namespace

Child::Child(const QString& program, const QStringList& arguments) {
    start(program, arguments);
    if (!waitForStarted())
        throw std::runtime_error("Couldn't start " + program.toStdString());
}

Child::~Child() {
    terminate();
    waitForFinished();
}

QByteArray Child::firstLine() {
    while (!canReadLine()) {
        if (!waitForReadyRead())
            throw std::runtime_error(program().toStdString() + " did not come up.");
    }
    return readLine().trimmed();
}

Screen::Screen()
    : server_("Xvfb", {"-displayfd", "1", "-noreset", "-br", "-screen", "0", "1280x800x24"}),
      bus_("dbus-daemon", {"--session", "--nofork", "--print-address"}) {
    // firstLine blocks until the server has printed the display it chose, say 99, which gives :99.
    // This has to come before xcb_connect, which reads DISPLAY when its first argument is null.
    qputenv("DISPLAY", ':' + server_.firstLine());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.firstLine());
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("Couldn't connect to the X server.");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

Screen::~Screen() {
    // The server is still running here, because the members are destroyed after this body.
    xcb_disconnect(connection_);
}

QRgb Screen::pixel(QPoint position) const {
    const auto request =
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(position.x()),
                      static_cast<std::int16_t>(position.y()), 1, 1, RGB_MASK);
    const auto image = owned(xcb_get_image_reply(connection_, request, nullptr));
    QRgb value = 0;
    std::memcpy(&value, xcb_get_image_data(image.get()), sizeof value);
    return value & RGB_MASK;
}

void Screen::waitUntil(const std::function<bool()>& condition) {
    for (const QDeadlineTimer deadline(1min); !condition(); std::this_thread::sleep_for(500us)) {
        if (deadline.hasExpired())
            throw std::runtime_error("The screen never showed what was expected.");
    }
}

QPoint Screen::focusWindowAt(QPoint position) {
    const auto lookUp = xcb_translate_coordinates(connection_, root_, root_, static_cast<std::int16_t>(position.x()),
                                                  static_cast<std::int16_t>(position.y()));
    // The child is the top-level window under the point. With no window there it is XCB_NONE, and
    // the geometry request below then fails and throws.
    focus_ = owned(xcb_translate_coordinates_reply(connection_, lookUp, nullptr))->child;
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, focus_, XCB_CURRENT_TIME);
    const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, focus_), nullptr));
    return {geometry->x, geometry->y};
}

void Screen::type(std::string_view text) const {
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> keyboard(
        xcb_key_symbols_alloc(connection_), &xcb_key_symbols_free);
    for (const char character : text) {
        // For printable ASCII the keysym equals the character's code, but a line feed has to be
        // mapped to Return. The event below carries no Shift state, so 'A' would arrive as 'a'.
        const auto code =
            owned(xcb_key_symbols_get_keycode(keyboard.get(), character == '\n' ? returnKeysym : character));
        for (const std::uint8_t kind : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            const xcb_key_press_event_t event{.response_type = kind, .detail = *code, .root = root_, .event = focus_};
            xcb_send_event(connection_, false, focus_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
    }
    // Until a flush, the events may still sit in xcb's buffer.
    xcb_flush(connection_);
}

} // namespace wrenly::bench
