#pragma once

#include "core/support/Files.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace wrenly {

/// The machine and the other programs on it.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual Path homeFolder() const = 0;

    /// Where programs keep the user's data, each in a folder of its own.
    virtual Path applicationSupportFolder() const = 0;

    virtual std::optional<QString> hostName() const = 0;

    /// Opaque bytes by which a folder is found again in a later run. Both are safe on any thread.
    virtual std::optional<QByteArray> makeBookmark(const Path& folder) const = 0;
    virtual std::optional<Path> resolveBookmark(const QByteArray& bookmark) const = 0;

    /// Shows the item, selected, in the file manager.
    virtual void reveal(const Path& item) = 0;

    /// Hands an address to the browser or the mail program.
    virtual void open(const QUrl& url) = 0;

    /// Calls `ready` once the tray has answered or is known to be absent, if `context` still exists. Qt waits for the
    /// tray when it makes an icon, so one that hangs would freeze the program.
    virtual void awaitTray(QObject* context, std::function<void()> ready) = 0;
};

} // namespace wrenly
