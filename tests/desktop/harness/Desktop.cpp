/*
 * Builds a throwaway desktop from real programs: a message bus, Xvfb and openbox, all with a
 * temporary home. Bus and display add their addresses to `environment_`, which later processes
 * receive, so the constructor's order matters. Input, clipboard and window queries run small X
 * tools as commands, while screenshots go straight to the X server. Effects show up with a delay,
 * so methods that need one poll for it with `waitFor`. Teardown goes from the bus client through
 * the processes to the strays, and the home folder goes last.
 */
#include "tests/desktop/harness/Desktop.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

namespace wrenly {
namespace {

namespace fs = std::filesystem;

// Sets both the server's mode, "1280x900x24", and the area that `screenshot` reads.
constexpr QSize screenSize{1280, 900};
constexpr const char* otherProgramTitle = "Another program";

/// It names no service folders, so nothing starts that a test has not asked for.
constexpr const char* busConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:runtime=yes</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)";

// Waits for a line break, so that no half-written line is returned. The death of the process also
// ends the wait, and its errors are then reported at once.
std::string firstLine(ChildProcess& process) {
    waitFor("a server to start", [&] { return process.output().ends_with('\n') || !process.isRunning(); });
    if (!process.isRunning())
        throw std::runtime_error("A server did not start: " + process.errors());
    const std::string output = process.output();
    return output.substr(0, output.find('\n'));
}

std::string withoutLastBreak(std::string text) {
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

} // namespace

Desktop::Home::Home() {
    // Not the usual temporary folder, whose path may be too long for a socket's.
    std::string pattern = "/tmp/wrenly-desktop-XXXXXX";
    // `mkdtemp` writes the chosen name over the X's, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), pattern);
    path = pattern;
}

Desktop::Home::~Home() {
    // Passing an error code keeps `remove_all` from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

Desktop::Desktop() {
    // Besides the search path, only sanitizer settings are carried over from the surrounding
    // environment. Unset ones are left out rather than passed as empty.
    for (const char* name : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name))
            environment_[name] = value;
    }
    environment_["LANG"] = "C.UTF-8";
    // GSettings then keeps its values within the process and stores nothing.
    environment_["GSETTINGS_BACKEND"] = "memory";
    environment_["HOME"] = home();
    for (const auto& [name, folder] : {std::pair{"XDG_RUNTIME_DIR", ".run"}, {"TMPDIR", ".tmp"}}) {
        fs::create_directory(home() / folder);
        // The runtime folder has to be closed to other users, and programs may refuse one that is
        // not.
        fs::permissions(home() / folder, fs::perms::owner_all);
        environment_[name] = home() / folder;
    }
    startBus();
    startDisplay();
}

Desktop::~Desktop() {
    // The client disconnects while its bus is still running.
    bus_.reset();
    // The last started ends first, so the window manager goes before the X server and that before
    // the bus.
    while (!processes_.empty())
        processes_.pop_back();
    // Comes before the home folder is removed, so that no stray can write into it any more.
    endStrays();
}

void Desktop::startBus() {
    const fs::path configuration = home() / ".run/bus.conf";
    std::ofstream(configuration) << busConfiguration;
    // The daemon picks the socket itself and prints its address, which is also the sign that it is
    // ready.
    const std::string address =
        firstLine(start({"dbus-daemon", "--nofork", "--print-address", "--config-file", configuration}));
    environment_["DBUS_SESSION_BUS_ADDRESS"] = address;
    environment_["DBUS_SYSTEM_BUS_ADDRESS"] = address;
    bus_ = std::make_unique<BusClient>(address);
}

void Desktop::startDisplay() {
    const std::string mode = std::to_string(screenSize.width()) + "x" + std::to_string(screenSize.height()) + "x24";
    // With `-displayfd` the server picks a free display number and writes it to standard output,
    // so desktops side by side do not collide. `-noreset` keeps it from resetting when its last
    // client leaves.
    display_ = &start({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-dpi", "96", "-screen", "0", mode});
    // A printed `5` becomes ":5".
    environment_["DISPLAY"] = ":" + firstLine(*display_);
    // openbox runs the startup command once it is up, which gives `firstLine` a line to wait for.
    firstLine(start({"openbox", "--startup", "echo ready"}));
}

/// Processes that have detached themselves are known by the home that they inherited.
void Desktop::endStrays() {
    const std::string mark = "HOME=" + home().string();
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
        // Names in /proc that are not numbers become 0, which the loop's condition rejects.
        const pid_t pid = QByteArray(entry.path().filename().c_str()).toInt();
        std::ifstream variables(entry.path() / "environ");
        // Entries in `environ` end in a null character, not a line break. A process whose file
        // cannot be read yields no entries and is passed over.
        for (std::string variable; pid > 0 && pid != getpid() && std::getline(variables, variable, '\0');) {
            if (variable == mark)
                kill(pid, SIGKILL);
        }
    }
}

ChildProcess& Desktop::start(const Command& command, std::string_view input) {
    // A list does not move its elements, so the references given out, and `display_`, stay good as
    // more processes start.
    return processes_.emplace_back(command, environment_, input);
}

ChildProcess& Desktop::startService(const std::string& name, const Command& command, std::string_view input) {
    ChildProcess& process = start(command, input);
    // Also stops when the process dies, so a failed start is reported without waiting to the end.
    waitFor(name, [&] { return bus_->hasService(name) || !process.isRunning(); });
    if (!process.isRunning())
        throw std::runtime_error(name + " did not start: " + process.errors());
    return process;
}

Desktop::Result Desktop::run(const Command& command, std::string_view input) {
    // Local to this call, so the process is ended even if `wait` throws.
    ChildProcess process(command, environment_, input);
    const int status = process.wait();
    return {status, process.output(), process.errors()};
}

std::string Desktop::check(const Command& command, std::string_view input) {
    const Result result = run(command, input);
    if (result.status != 0)
        throw std::runtime_error(command[0] + " ended with " + std::to_string(result.status) + ": " + result.errors);
    return withoutLastBreak(result.output);
}

void Desktop::press(const std::string& keys) {
    Command command{"xdotool", "key"};
    std::istringstream words(keys);
    // Splits at spaces, as xdotool wants one argument for each key: "Up Up Return" adds three.
    command.insert(command.end(), std::istream_iterator<std::string>(words), {});
    check(command);
}

void Desktop::type(std::string text) {
    // For a line feed xdotool would press a key of that name, not Return.
    std::ranges::replace(text, '\n', '\r');
    // After `--`, a text that begins with a dash is not taken for an option.
    check({"xdotool", "type", "--delay", "2", "--", text});
}

void Desktop::moveMouse(QPoint to) {
    check({"xdotool", "mousemove", std::to_string(to.x()), std::to_string(to.y())});
}

void Desktop::click(QPoint at, int button, int times) {
    moveMouse(at);
    check({"xdotool", "click", "--repeat", std::to_string(times), "--delay", "20", std::to_string(button)});
}

void Desktop::drag(QPoint from, QPoint to) {
    constexpr int steps = 10;
    moveMouse(from);
    check({"xdotool", "mousedown", "1"});
    // Moves in small steps, as programs tend to begin a drag only after some movement. From (0, 0)
    // to (50, 20), the first step is (5, 2) and the tenth lands exactly on the target.
    for (int step = 1; step <= steps; ++step)
        moveMouse(from + (to - from) * step / steps);
    check({"xdotool", "mouseup", "1"});
}

void Desktop::setClipboard(std::string_view contents, const std::string& type) {
    // In X the owner of a selection supplies it on request, so xclip has to keep running; `-quiet`
    // keeps it in the foreground, where this desktop can end it.
    start({"xclip", "-quiet", "-selection", "clipboard", "-target", type}, contents);
    waitFor("the clipboard", [&] { return clipboard(type) == contents; });
}

std::string Desktop::clipboard(const std::string& type, const std::string& selection) {
    // Uses `run` and not `check`, because xclip fails when there is nothing of that type.
    return run({"xclip", "-out", "-selection", selection, "-target", type}).output;
}

std::optional<std::string> Desktop::findWindow(const std::string& title) {
    // The quotes and what follows them make the match exact: "Note" does not match a window named
    // "Note 2". The whole tree is searched because the window manager puts windows inside frames.
    return visibleWindow("-tree", '"' + title + "\": (");
}

bool Desktop::hasOpenMenu() {
    // Any other window of the program is inside a frame or the panel.
    return visibleWindow("-children", R"(("wrenlynotes" )").has_value();
}

std::optional<std::string> Desktop::visibleWindow(const std::string& depth, const std::string& description) {
    // The listing fails if a window goes away meanwhile.
    Result listing;
    waitFor("the list of windows", [&] { return (listing = run({"xwininfo", "-root", depth})).status == 0; });

    std::istringstream lines(listing.output);
    // The first word of a line is the window's id. Heading lines are split the same way, but drop
    // out because they lack the description.
    for (std::string id, rest; lines >> id && std::getline(lines, rest);) {
        // The text is compared first, so a further process runs only for windows that match.
        // Hidden windows, and those gone by now, do not report `IsViewable`.
        if (rest.find(description) != std::string::npos &&
            run({"xwininfo", "-id", id}).output.find("IsViewable") != std::string::npos)
            return id;
    }
    return std::nullopt;
}

std::string Desktop::waitForWindow(const std::string& title) {
    std::string id;
    waitFor("the window " + title, [&] { return !(id = findWindow(title).value_or("")).empty(); });
    return id;
}

std::string Desktop::activeWindowTitle() {
    // xdotool fails when no window is active, and the empty output is then the answer.
    return withoutLastBreak(run({"xdotool", "getactivewindow", "getwindowname"}).output);
}

void Desktop::activate(const std::string& title) {
    check({"xdotool", "windowactivate", waitForWindow(title)});
    // The window manager acts on the request later, and keys pressed before that would go to
    // another window.
    waitFor("the keyboard to go to " + title, [&] { return activeWindowTitle() == title; });
}

void Desktop::closeWindow(const std::string& title) {
    // The keys reach whichever window is active, so this one has to be activated first.
    activate(title);
    press("alt+F4");
    waitFor(title + " to close", [&] { return !findWindow(title); });
}

void Desktop::switchToOtherProgram() {
    // A window left from an earlier call is used again. The geometry puts a new one in the bottom
    // right corner.
    if (!findWindow(otherProgramTitle))
        start({"xev", "-name", otherProgramTitle, "-geometry", "100x60-0-0"});
    activate(otherProgramTitle);
}

QImage Desktop::screenshot() {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(environment_.at("DISPLAY").c_str(), nullptr), &xcb_disconnect);
    // `xcb_connect` returns an object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(connection.get()))
        throw std::runtime_error("The X server is gone.");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const auto request = xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, screenSize.width(),
                                       screenSize.height(), ~0U);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection.get(), request, nullptr);
    if (!reply)
        throw std::runtime_error("The X server sent no picture.");
    // The image uses the pixels inside `reply` without copying them, and frees the whole reply
    // when it goes.
    const QImage image(xcb_get_image_data(reply), screenSize.width(), screenSize.height(), QImage::Format_RGB32,
                       std::free, reply);
    // Converting makes a copy that outlives the reply, and drops the unused fourth byte of each
    // pixel.
    return image.convertToFormat(QImage::Format_RGB888);
}

void Desktop::stopDisplay() {
    display_->signal(SIGTERM);
    // Returns once the server has ended. Its entry stays in the list, where the destructor finds
    // it already stopped.
    display_->wait();
}

} // namespace wrenly
