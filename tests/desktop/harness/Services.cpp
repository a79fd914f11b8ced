/*
 * Starts the system services that the program talks to, some real and some imitated by
 * python-dbusmock, and steers them from the test. Arguments for the bus are written as GVariant
 * text, which is why types and quotes appear inside the strings. Each constructor starts its
 * process and then asks it for something or waits for a sign of life, so the methods can rely on a
 * service that answers. The fingerprint reader is driven over two channels: D-Bus for its state,
 * and a Unix socket for the pretended finger.
 */
#include "tests/desktop/harness/Services.h"

#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>

namespace wrenly {
namespace {

const BusClient::Object loginManager{"org.freedesktop.login1", "/org/freedesktop/login1"};
const BusClient::Object secretService{"org.freedesktop.secrets", "/org/freedesktop/secrets"};
// The collection that the alias "default" has to lead to before the keyring counts as ready.
const std::string loginKeyring = "/org/freedesktop/secrets/collection/login";

void startMock(Desktop& desktop, const std::string& service, const std::string& name) {
    desktop.startService(service, {"/usr/bin/python3", "-m", "dbusmock", "--template", name});
}

std::string toText(bool value) {
    return value ? "true" : "false";
}

// Makes a new connection for each command. False means that nobody listened or that the text did
// not go out whole, so the caller may try again.
bool sendToSocket(const std::string& path, const std::string& text) {
    sockaddr_un address{.sun_family = AF_UNIX};
    // The rest of the address is zero, and copying at most one byte less than fits keeps a zero at
    // the end.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Without MSG_NOSIGNAL, a peer that has hung up would end the test process with SIGPIPE
    // instead of making `send` fail.
    const bool sent = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      send(client, text.data(), text.size(), MSG_NOSIGNAL) == std::ssize(text);

    // The other side hangs up once it has taken the command.
    char ignored = 0;
    while (sent && read(client, &ignored, 1) > 0) {
    }
    close(client);
    return sent;
}

} // namespace

LoginManager::LoginManager(Desktop& desktop, Membership membership) : bus_(desktop.bus()) {
    startMock(desktop, loginManager.service, "logind");
    const BusValue added =
        bus_.call(loginManager, "org.freedesktop.DBus.Mock.AddSession", "('c1', 'seat0', uint32 1000, 'wren', true)");
    session_ = {loginManager.service, added[0].text};

    // Adds the one lookup that fits the membership: by process id, or by session id for a program
    // outside. The mock runs the text after 'o' as Python, and its `ret` becomes the reply, the
    // path of the session just added.
    const std::string lookUp = membership == Membership::inSession ? "'GetSessionByPID', 'u'" : "'GetSession', 's'";
    bus_.call(loginManager, "org.freedesktop.DBus.Mock.AddMethod",
              "('org.freedesktop.login1.Manager', " + lookUp + ", 'o', 'ret = \"" + session_.path + "\"')");
}

bool LoginManager::isSleepDelayed() {
    const BusValue inhibitors = bus_.call(loginManager, "org.freedesktop.login1.Manager.ListInhibitors")[0];
    // An entry holds what, who, why and mode, then user and process ids, hence the 0 and 3. The
    // match is exact, so a lock on "shutdown:sleep" would not count.
    return std::ranges::any_of(inhibitors.items, [](const BusValue& inhibitor) {
        return inhibitor[0].text == "sleep" && inhibitor[3].text == "delay";
    });
}

// True announces that sleep is coming, false that the system has woken.
void LoginManager::prepareForSleep(bool sleeping) {
    bus_.call(loginManager, "org.freedesktop.DBus.Mock.EmitSignal",
              "('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [<" + toText(sleeping) + ">])");
}

// The signal has no arguments. An empty array does not show its type, so `@av` states it.
void LoginManager::requestLock() {
    bus_.call(session_, "org.freedesktop.DBus.Mock.EmitSignal",
              "('org.freedesktop.login1.Session', 'Lock', '', @av [])");
}

// UpdateProperties also sends PropertiesChanged, so a program that watches the session hears of
// the new value.
void LoginManager::setSessionProperty(const std::string& name, bool value) {
    bus_.call(session_, "org.freedesktop.DBus.Mock.UpdateProperties",
              "('org.freedesktop.login1.Session', {'" + name + "': <" + toText(value) + ">})");
}

// The mock of polkit comes first, since fprintd asks it for leave. AllowUnknown makes it grant
// actions that nobody has listed.
FingerprintReader::FingerprintReader(Desktop& desktop) : bus_(desktop.bus()), socket_(desktop.home() / ".run/reader") {
    const BusClient::Object authority{"org.freedesktop.PolicyKit1", "/org/freedesktop/PolicyKit1/Authority"};
    startMock(desktop, authority.service, "polkitd");
    bus_.call(authority, "org.freedesktop.DBus.Mock.AllowUnknown", "(true,)");

    const std::string prints = desktop.home() / ".run/prints";
    // The prints are stored under the desktop's home. `--no-timeout` keeps the daemon from ending
    // when it is idle.
    process_ =
        &desktop.startService(service, {"env", "FP_VIRTUAL_DEVICE=" + socket_, "STATE_DIRECTORY=" + prints,
                                        "FP_DRIVERS_WHITELIST=virtual_device", "/usr/libexec/fprintd", "--no-timeout"});
    const BusValue device =
        bus_.call({service, "/net/reactivated/Fprint/Manager"}, "net.reactivated.Fprint.Manager.GetDefaultDevice");
    device_ = {service, device[0].text};
}

// `finger` names the pretended fingertip that later scans are compared with. The slot is the right
// index finger whatever the name.
void FingerprintReader::enroll(const std::string& finger) {
    constexpr int stages = 5;
    bus_.call(device_, "net.reactivated.Fprint.Device.Claim", "('',)");
    bus_.call(device_, "net.reactivated.Fprint.Device.EnrollStart", "('right-index-finger',)");
    // Each scan waits until the reader wants a finger again, so the stages cannot run into each
    // other.
    for (int stage = 0; stage < stages; ++stage)
        scan(finger);
    waitFor("the finger to be enrolled", [this] {
        try {
            // Fails as long as no print is stored, so the first answer without an error means that
            // the enrolment is complete.
            bus_.call(device_, "net.reactivated.Fprint.Device.ListEnrolledFingers", "('',)");
            return true;
        } catch (const BusClient::Error&) {
            return false;
        }
    });
    bus_.call(device_, "net.reactivated.Fprint.Device.EnrollStop");
    // A claim is exclusive: until it is released, the program could not use the reader.
    bus_.call(device_, "net.reactivated.Fprint.Device.Release");
}

bool FingerprintReader::isWaitingForFinger() {
    return bus_.property(device_, "net.reactivated.Fprint.Device.finger-needed").number != 0;
}

void FingerprintReader::send(const std::string& command) {
    // Nothing is sent before the reader wants a finger. A failed send is tried again, and a
    // successful one ends the wait, so the command is delivered once.
    waitFor("the reader to be asked for a finger",
            [&] { return isWaitingForFinger() && sendToSocket(socket_, command); });
}

Keyring::Keyring(Desktop& desktop) : desktop_(desktop) {
    start();
}

void Keyring::start() {
    // `--unlock` takes the password from standard input. After a restart `process_` points to the
    // new daemon, so a reference from an earlier `process()` means the one that ended.
    process_ = &desktop_.startService(secretService.service,
                                      {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                                      "keyring password");
    waitFor("the default keyring", [this] {
        return desktop_.bus().call(secretService, "org.freedesktop.Secret.Service.ReadAlias", "('default',)")[0].text ==
               loginKeyring;
    });
}

void Keyring::restart() {
    process_->signal(SIGTERM);
    process_->wait();
    // The old name has to be off the bus before the next start; otherwise the wait there could be
    // answered by the old owner.
    waitFor("the keyring to go", [this] { return !desktop_.bus().hasService(secretService.service); });
    start();
}

void Keyring::lock() {
    // `objectpath` gives the array its type; without it the path would be sent as a plain string.
    desktop_.bus().call(secretService, "org.freedesktop.Secret.Service.Lock", "([objectpath '" + loginKeyring + "'],)");
}

std::vector<BusClient::Object> Keyring::items() {
    const BusValue paths =
        desktop_.bus().property({secretService.service, loginKeyring}, "org.freedesktop.Secret.Collection.Items");
    std::vector<BusClient::Object> items;
    items.reserve(paths.items.size());
    for (const BusValue& path : paths.items)
        items.push_back({secretService.service, path.text});
    return items;
}

std::vector<std::string> Keyring::labels() {
    std::vector<std::string> labels;
    for (const BusClient::Object& item : items())
        labels.push_back(desktop_.bus().property(item, "org.freedesktop.Secret.Item.Label").text);
    return labels;
}

void Keyring::deleteItems() {
    // The loop runs over a list fetched beforehand, so deleting does not disturb it.
    for (const BusClient::Object& item : items())
        desktop_.bus().call(item, "org.freedesktop.Secret.Item.Delete");
}

TrayPanel::TrayPanel(Desktop& desktop) : desktop_(desktop) {
    // NO_AT_BRIDGE keeps the panel off the accessibility bus, so its own widgets do not turn up
    // among the elements that a screen reader finds.
    desktop_.start({"env", "NO_AT_BRIDGE=1", "trayer", "--edge", "top", "--align", "left", "--height", "28"});
    desktop_.waitForWindow("panel");
}

std::optional<QPoint> TrayPanel::icon() {
    // The icon is the one window of the program inside the panel; its line ends with its size and two positions.
    static const QRegularExpression line(R"(\("wrenlynotes".*\s(\d+)x(\d+)\S+\s+\+(\d+)\+(\d+))");
    const std::string tree = desktop_.check({"xwininfo", "-tree", "-id", desktop_.waitForWindow("panel")});
    const QRegularExpressionMatch match = line.match(QString::fromStdString(tree));
    // No icon is an ordinary answer, so a caller can ask again until one appears.
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    // For a line ending in `24x24+0+0  +2+2`, the last pair is the position on the screen: the
    // rectangle spans 2 to 25 each way, and its centre is (13, 13).
    return QRect(number(3), number(4), number(1), number(2)).center();
}

} // namespace wrenly
