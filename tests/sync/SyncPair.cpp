/*
 * Runs two sync clients as child processes and steers them through their REST interface on
 * loopback. An `Instance` generates a configuration, rewrites it, starts the client and waits
 * until it answers; `SyncPair` then introduces the two to each other and shares the folder.
 * Pausing and resuming the peer on the first instance parts and rejoins them. Neither client
 * watches its folder, so `waitUntilInStep` asks for the scans itself and must be called for a
 * change to travel promptly.
 */
#include "tests/sync/SyncPair.h"

#include "tests/desktop/harness/Waiting.h"
#include "tests/support/Fixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>

namespace wrenly {
namespace {

using Json = nlohmann::json;

constexpr std::string_view folderID = "vault";

/// A socket that closes when it goes out of scope.
struct Socket {
    int descriptor = socket(AF_INET, SOCK_STREAM, 0);

    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(descriptor); }
};

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A port that nothing listens on just now.
int freePort() {
    const Socket probe;
    // Binding to port 0 lets the kernel choose, and `getsockname` reads the choice back. The probe
    // closes on return, which leaves the port for the client to bind.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (bind(probe.descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(probe.descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("No free port on loopback.");
    return ntohs(address.sin_port);
}

/// What stands in `text` between the first `open` and the `close` after it.
std::string between(const std::string& text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    // A missing `open` makes `end` npos as well, so the one check below covers both markers. In
    // "<apikey>k1</apikey>" `start` is 0 and `end` is 10, and with 8 characters of `open` the
    // result is the 2 characters from position 8.
    const std::size_t end = start == std::string::npos ? start : text.find(close, start + open.size());
    if (end == std::string::npos)
        throw std::runtime_error("Not found: " + std::string(open));
    return text.substr(start + open.size(), end - start - open.size());
}

/// The files of a synced folder, less the sync client's own.
std::map<std::string, std::string> syncedFiles(const Path& folder) {
    std::map<std::string, std::string> files = filesUnder(folder);
    // The first test is on the relative path and so matches at the top of the folder alone, where
    // the client keeps its marker. The second is on the file name, because its temporary files
    // appear beside the files they will become, at any depth.
    std::erase_if(files, [](const auto& file) {
        return file.first.starts_with(".st") || Path(file.first).filename().string().starts_with(".syncthing.");
    });
    return files;
}

} // namespace

// One client with its home, its copy of the folder and its two ports. The ports are chosen while
// the members are initialised, before the constructor's body writes them into the configuration
// and the command line. `process` is declared last and so is destroyed first.
struct SyncPair::Instance {
    Path home;
    Path folder;
    int guiPort = freePort();
    int listenPort = freePort();
    std::string apiKey;
    std::string deviceID;
    std::unique_ptr<ChildProcess> process;

    Instance(Path home_, Path folder_) : home(std::move(home_)), folder(std::move(folder_)) {
        createFolders(folder);
        // Creates the keys and `config.xml` without starting the service, so that the file can be
        // edited before the client first goes on the network.
        ChildProcess generate(
            {"syncthing", "generate", "--home", home.string(), "--no-default-folder", "--skip-port-probing"},
            environment());
        if (generate.wait() != 0)
            throw std::runtime_error("The sync client made no configuration: " + generate.errors());
        std::string config = contentsOf(home / "config.xml");
        apiKey = between(config, "<apikey>", "</apikey>");
        // Takes the first device in the file, which is this client itself as long as the
        // configuration is fresh. Once `meet` has added a peer, that would no longer be a sound
        // way to find it.
        deviceID = between(config, "<device id=\"", "\"");
        // Set before it starts, so that it never reaches beyond loopback: no discovery, relays, port mapping, STUN,
        // reports or upgrades.
        for (const auto& [option, value] : std::initializer_list<std::pair<std::string, std::string>>{
                 {"listenAddress", "tcp://127.0.0.1:" + std::to_string(listenPort)},
                 {"globalAnnounceServer", ""},
                 {"globalAnnounceEnabled", "false"},
                 {"localAnnounceEnabled", "false"},
                 {"relaysEnabled", "false"},
                 {"natEnabled", "false"},
                 {"stunServer", ""},
                 {"stunKeepaliveStartS", "0"},
                 {"urAccepted", "-1"},
                 {"crashReportingEnabled", "false"},
                 {"autoUpgradeIntervalH", "0"},
                 {"startBrowser", "false"},
                 {"reconnectionIntervalS", "1"}}) {
            // Swaps the text between the tags and leaves the rest alone: in
            // "<natEnabled>true</natEnabled>" the 4 characters after the opening tag become
            // "false". An option that is absent throws, since passing over it could leave the
            // client free to reach the network.
            const std::string open = "<" + option + ">";
            const std::size_t start = config.find(open);
            if (start == std::string::npos)
                throw std::runtime_error("The sync client's configuration has no " + option + ".");
            const std::size_t end = config.find("</" + option + ">", start);
            config.replace(start + open.size(), end - start - open.size(), value);
        }
        putFile(home / "config.xml", config);
        process = std::make_unique<ChildProcess>(Command{"syncthing", "serve", "--home", home.string(), "--no-browser",
                                                         "--no-restart", "--gui-address",
                                                         "127.0.0.1:" + std::to_string(guiPort)},
                                                 environment());
        waitFor("the sync client to answer", [&] {
            try {
                request("GET", "/rest/system/ping");
                return true;
            } catch (const std::runtime_error&) {
                // While the client starts, a refused connection is normal and means another try.
                // Once the process has ended no try can succeed, so its own error output is
                // reported instead of a timeout.
                if (!process->isRunning())
                    throw std::runtime_error("The sync client ended: " + process->errors());
                return false;
            }
        });
    }

    Environment environment() const {
        return {{"HOME", home.string()}, {"PATH", "/usr/bin:/bin"}, {"STNOUPGRADE", "1"}};
    }

    // Tells this client the peer's id and address. With discovery off it has no other way to find
    // the peer. It works one way, so both ends have to do it.
    void meet(const Instance& peer) const {
        request("POST", "/rest/config/devices",
                Json{{"deviceID", peer.deviceID},
                     {"name", peer.home.filename().string()},
                     {"addresses", {"tcp://127.0.0.1:" + std::to_string(peer.listenPort)}}});
    }

    // Both ends use the same folder id, by which the clients know that the two paths are copies of
    // one folder. With the watcher off and an hour between rescans, a local change is picked up
    // when a scan is requested, which keeps the moment of syncing in the test's hands.
    void share(const Instance& peer) const {
        request("POST", "/rest/config/folders",
                Json{{"id", folderID},
                     {"label", folderID},
                     {"path", folder.string()},
                     {"type", "sendreceive"},
                     {"rescanIntervalS", 3600},
                     {"fsWatcherEnabled", false},
                     {"devices", {{{"deviceID", deviceID}}, {{"deviceID", peer.deviceID}}}}});
    }

    // A peer that the client does not list counts as not connected.
    bool isConnectedTo(const std::string& peer) const {
        const Json connections = Json::parse(request("GET", "/rest/system/connections")).at("connections");
        return connections.contains(peer) && connections.at(peer).value("connected", false);
    }

    // True when the client is neither scanning nor syncing and knows of nothing it still has to
    // fetch. An end that has not yet heard of the other's change passes too, so this alone does
    // not show that the copies agree.
    bool isIdle() const {
        const Json status = Json::parse(request("GET", "/rest/db/status?folder=" + std::string(folderID)));
        return status.at("state") == "idle" && status.at("needTotalItems") == 0;
    }

    /// The body of the answer. Throws unless it is a success.
    std::string request(const std::string& method, const std::string& target, const Json& body = nullptr) const {
        const Socket connection;
        const sockaddr_in address = loopback(guiPort);
        if (connect(connection.descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("The sync client does not listen.");
        const std::string content = body.is_null() ? std::string() : body.dump();
        // HTTP/1.0 has the server close the connection after its answer, so reading until `recv`
        // returns 0 yields all of it, with no chunked encoding to undo.
        const std::string text = method + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(guiPort) +
                                 "\r\nX-API-Key: " + apiKey + "\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(content.size()) + "\r\n\r\n" + content;
        for (std::size_t sent = 0; sent < text.size();) {
            // `send` may take part of the text, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error here, where SIGPIPE would end the whole test program.
            const ssize_t count = send(connection.descriptor, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                throw std::runtime_error("The sync client hung up.");
            sent += static_cast<std::size_t>(count);
        }
        std::string answer;
        std::array<char, 4096> buffer{};
        for (ssize_t count = 0; (count = recv(connection.descriptor, buffer.data(), buffer.size(), 0)) > 0;)
            answer.append(buffer.data(), static_cast<std::size_t>(count));
        const std::size_t headerEnd = answer.find("\r\n\r\n");
        // The status has to stand in the first line: in "HTTP/1.0 200 OK" it is found at 8, before
        // the line's end at 15. If " 200 " is absent, npos is greater than any position and the
        // request counts as failed.
        if (headerEnd == std::string::npos || answer.find(" 200 ") > answer.find("\r\n"))
            throw std::runtime_error(method + " " + target + " failed: " + answer.substr(0, 200));
        return answer.substr(headerEnd + 4);
    }
};

SyncPair::SyncPair(const Path& home, const Path& first, const Path& second)
    : first_(std::make_unique<Instance>(home / "first", first)),
      second_(std::make_unique<Instance>(home / "second", second)) {
    // Both ends know each other before either shares, because the folder's device list names the
    // peer by its id.
    first_->meet(*second_);
    second_->meet(*first_);
    first_->share(*second_);
    second_->share(*first_);
}

// Defined here because `unique_ptr` needs the complete `Instance` to delete it, and the header
// merely declares that type.
SyncPair::~SyncPair() = default;

void SyncPair::goOffline() {
    // One end is enough to part them. The other keeps calling, which brings them together soon after.
    first_->request("POST", "/rest/system/pause?device=" + second_->deviceID);
    // Until the connection has closed, either side may still send what it has, which a busy machine makes likely.
    waitFor("the two copies to part",
            [&] { return !first_->isConnectedTo(second_->deviceID) && !second_->isConnectedTo(first_->deviceID); });
}

void SyncPair::goOnline() {
    // Returns without waiting for the connection. A `waitUntilInStep` after it covers that time,
    // as copies that differ keep it waiting.
    first_->request("POST", "/rest/system/resume?device=" + second_->deviceID);
}

void SyncPair::waitUntilInStep() {
    const std::string scan = "/rest/db/scan?folder=" + std::string(folderID);
    // Scans come first, since without them neither end would notice new local files. Comparing the
    // contents catches what `isIdle` misses, and `isIdle` catches work still under way when the
    // files happen to match.
    const auto inStep = [&] {
        first_->request("POST", scan);
        second_->request("POST", scan);
        return first_->isIdle() && second_->isIdle() && syncedFiles(first_->folder) == syncedFiles(second_->folder);
    };
    waitFor("the two copies to agree", [&] {
        if (!inStep())
            return false;
        // Still so a moment later, so that nothing was on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return inStep();
    });
}

} // namespace wrenly
