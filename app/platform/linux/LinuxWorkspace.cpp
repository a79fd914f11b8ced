/*
 * Looks up folders through Qt and the file system, and leaves showing and opening them to the
 * desktop. reveal and awaitTray send a bus call and return at once, and their replies arrive
 * through the event loop. The watchers of reveal belong to pendingCalls_, so none of them outlives
 * the workspace that it calls back.
 */
#include "app/platform/linux/LinuxWorkspace.h"

#include "app/platform/Conversions.h"
#include "app/platform/linux/Bus.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

namespace wrenly {
namespace {

bool isFolder(const Path& path) {
    // With an error code the check does not throw, and a path that cannot be reached counts as no
    // folder.
    std::error_code unreachable;
    return std::filesystem::is_directory(path, unreachable);
}

QUrl fileUrl(const Path& path) {
    return QUrl::fromLocalFile(pathToQString(path));
}

} // namespace

Path LinuxWorkspace::homeFolder() const {
    return toPath(QDir::homePath());
}

Path LinuxWorkspace::applicationSupportFolder() const {
    return toPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

std::optional<QString> LinuxWorkspace::hostName() const {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// Resolving links needs the path to exist, so a missing folder gives no bookmark. If /home/notes
// links to /data/notes, the bookmark is "/data/notes".
std::optional<QByteArray> LinuxWorkspace::makeBookmark(const Path& folder) const {
    std::error_code error;
    const Path canonical = std::filesystem::canonical(folder, error);
    return error ? std::nullopt : std::optional(QByteArray::fromStdString(canonical.native()));
}

// A relative path would depend on the working directory, so it is turned down, and an empty
// bookmark with it.
std::optional<Path> LinuxWorkspace::resolveBookmark(const QByteArray& bookmark) const {
    const Path folder = bookmark.toStdString();
    return folder.is_absolute() && isFolder(folder) ? std::optional(folder) : std::nullopt;
}

void LinuxWorkspace::reveal(const Path& item) {
    // What is opened if no file manager answers: for /data/a.txt that is /data, for a folder the
    // folder itself.
    const QUrl folder = fileUrl(isFolder(item) ? item : item.parent_path());
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open(folder);
        return;
    }
    const QString fileManager = "org.freedesktop.FileManager1";
    auto request =
        QDBusMessage::createMethodCall(fileManager, "/org/freedesktop/FileManager1", fileManager, "ShowItems");
    // Encoded, "a b.txt" is sent as "a%20b.txt".
    request << QStringList{fileUrl(item).toString(QUrl::FullyEncoded)} << QString();

    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(request), &pendingCalls_);
    QObject::connect(call, &QDBusPendingCallWatcher::finished, &pendingCalls_, [this, call, folder] {
        if (call->isError())
            open(folder);
        call->deleteLater();
    });
}

void LinuxWorkspace::open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

// Only a call that got no reply is repeated. Any other error, such as a missing watcher, also ends
// the wait, so `ready` does not prove that there is a tray.
void LinuxWorkspace::awaitTray(QObject* context, std::function<void()> ready) {
    const BusObject watcher{QDBusConnection::sessionBus(), "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                            "org.freedesktop.DBus.Properties"};
    watcher.call("GetAll", {watcher.service}, context,
                 [this, context, ready = std::move(ready)](const QDBusMessage& reply) {
                     if (QDBusError(reply).type() == QDBusError::NoReply)
                         awaitTray(context, ready);
                     else
                         ready();
                 });
}

} // namespace wrenly
