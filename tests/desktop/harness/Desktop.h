#pragma once

#include "tests/desktop/harness/BusClient.h"
#include "tests/desktop/harness/ChildProcess.h"
#include "tests/desktop/harness/Waiting.h"

#include <QImage>

#include <filesystem>
#include <list>

namespace wrenly {

/// A whole desktop of its own: a home folder, an X server with a window manager, and one bus that stands for both the
/// session's and the system's. Any number can run side by side, and each takes its processes and files with it.
/// Whatever fails here throws.
class Desktop {
public:
    struct Result {
        int status;
        std::string output;
        std::string errors;
    };

    Desktop();
    ~Desktop();

    const std::filesystem::path& home() const { return home_.path; }
    BusClient& bus() { return *bus_; }

    /// What the processes started from now on are given.
    Environment& environment() { return environment_; }

    // Processes

    /// Runs for as long as the desktop does.
    ChildProcess& start(const Command& command, std::string_view input = {});

    /// Starts a service, and waits until it has its name on the bus.
    ChildProcess& startService(const std::string& name, const Command& command, std::string_view input = {});

    Result run(const Command& command, std::string_view input = {});

    /// Runs a command that has to succeed, and returns its output without the last line break.
    std::string check(const Command& command, std::string_view input = {});

    // Input

    /// Such as "ctrl+n" or "Return", in the spelling of xdotool. Several are separated by spaces.
    void press(const std::string& keys);
    void type(std::string text);
    void moveMouse(QPoint to);
    void click(QPoint at, int button = 1, int times = 1);
    void drag(QPoint from, QPoint to);

    void setClipboard(std::string_view contents, const std::string& type = "UTF8_STRING");

    /// Empty if there is nothing of that type. The selection is "clipboard" or "primary".
    std::string clipboard(const std::string& type = "UTF8_STRING", const std::string& selection = "clipboard");

    // Windows

    /// The id of a visible window that has exactly this title.
    std::optional<std::string> findWindow(const std::string& title);
    std::string waitForWindow(const std::string& title);
    bool hasOpenMenu();

    /// Empty if no window has the keyboard.
    std::string activeWindowTitle();
    void activate(const std::string& title);

    /// As the close button of its frame would.
    void closeWindow(const std::string& title);

    /// Opens a window of another program and gives it the keyboard.
    void switchToOtherProgram();

    QImage screenshot();

    /// Ends the X server, as logging out does.
    void stopDisplay();

private:
    struct Home {
        Home();
        ~Home();
        std::filesystem::path path;
    };

    void startBus();
    void startDisplay();
    void endStrays();
    std::optional<std::string> visibleWindow(const std::string& depth, const std::string& description);

    Home home_;
    Environment environment_;
    std::list<ChildProcess> processes_;
    ChildProcess* display_ = nullptr;
    std::unique_ptr<BusClient> bus_;
};

} // namespace wrenly
