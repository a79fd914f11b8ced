#pragma once

#include "app/platform/Workspace.h"

#include <QObject>

namespace wrenly {

/// A bookmark here is the folder's canonical path, and resolves while there is a folder at it.
class LinuxWorkspace : public Workspace {
public:
    Path homeFolder() const override;
    Path applicationSupportFolder() const override;
    std::optional<QString> hostName() const override;
    std::optional<QByteArray> makeBookmark(const Path& folder) const override;
    std::optional<Path> resolveBookmark(const QByteArray& bookmark) const override;
    void reveal(const Path& item) override;
    void open(const QUrl& url) override;
    void awaitTray(QObject* context, std::function<void()> ready) override;

private:
    QObject pendingCalls_;
};

} // namespace wrenly
