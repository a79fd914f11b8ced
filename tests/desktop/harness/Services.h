#pragma once

#include "tests/desktop/harness/Desktop.h"

// The services that a desktop may have. Each is ready when its constructor returns.
namespace wrenly {

/// A stand-in for logind, which needs a whole system under it, with one session.
class LoginManager {
public:
    /// A program that the user's service manager started is in no session, and has to ask for the user's.
    enum class Membership { inSession, outsideSession };

    explicit LoginManager(Desktop& desktop, Membership membership = Membership::inSession);

    /// Whether a program is holding off sleep. The program does so once it is listening.
    bool isSleepDelayed();

    void prepareForSleep(bool sleeping);
    void requestLock();
    void setSessionProperty(const std::string& name, bool value);

private:
    BusClient& bus_;
    BusClient::Object session_;
};

/// The real fprintd, with its virtual reader.
class FingerprintReader {
public:
    static constexpr const char* service = "net.reactivated.Fprint";

    explicit FingerprintReader(Desktop& desktop);

    const std::string& devicePath() const { return device_.path; }
    ChildProcess& process() { return *process_; }

    void enroll(const std::string& finger);

    /// Each waits until a program asks for a finger.
    void scan(const std::string& finger) { send("SCAN " + finger); }
    void scanBadly() { send("RETRY 0"); }
    void breakDown() { send("ERROR 0"); }

    bool isWaitingForFinger();

private:
    void send(const std::string& command);

    BusClient& bus_;
    std::string socket_;
    ChildProcess* process_;
    BusClient::Object device_;
};

/// The real GNOME keyring, unlocked, with nobody to ask for its password.
class Keyring {
public:
    explicit Keyring(Desktop& desktop);

    /// Ends the service and starts it again from its files.
    void restart();
    void lock();

    std::vector<BusClient::Object> items();
    std::vector<std::string> labels();
    void deleteItems();

    ChildProcess& process() { return *process_; }

private:
    void start();

    Desktop& desktop_;
    ChildProcess* process_ = nullptr;
};

/// A panel with a system tray.
class TrayPanel {
public:
    explicit TrayPanel(Desktop& desktop);

    /// The middle of the first icon, if there is one.
    std::optional<QPoint> icon();

private:
    Desktop& desktop_;
};

} // namespace wrenly
